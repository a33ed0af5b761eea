// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QAudioDevice>
#include <QByteArray>
#include <QObject>

class QAudioSink;
class QIODevice;
class QMediaDevices;
class QTimer;
class SoundOutput;

// Lives on the audio thread: keeps the sound device's buffer topped up from
// the mixer every few milliseconds, and follows devices coming and going.
class AudioDeviceWorker final : public QObject {
    Q_OBJECT
public:
    explicit AudioDeviceWorker(SoundOutput& output);

    void Start();
    void Finish();

private:
    void Open();
    void Close(bool at_once = false);
    void Feed();
    // A channel started: feed at once, and wake the device if it rests.
    void Wake();
    // While everything is silent the device rests: nothing is written, no
    // timer runs but the slow look at whether the server is still there.
    void Rest();
    bool ServerGone() const;
    void OutputsChanged();
    void SinkStateChanged();
    // The device is gone: silence, and look for one from time to time.
    void Lost(const QString& reason);

    SoundOutput& output_;
    QMediaDevices* devices_ = nullptr;
    QTimer* feed_timer_ = nullptr;
    QTimer* poll_timer_ = nullptr;  // runs only while there is no device, or it rests
    QAudioSink* sink_ = nullptr;
    QIODevice* sink_io_ = nullptr;
    QAudioDevice device_;
    QByteArray block_;
    int quiet_feeds_ = 0;  // feeds in a row with nothing to play
    bool resting_ = false;
};
