// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/decoded_sound.h"

#include <QIODevice>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Mixes the game's players (music and effects) into one 44.1 kHz 16-bit
// stereo stream. The audio side reads it; the players change it from the user
// interface thread. It knows only its own channels: sound, position, volume
// and whether each plays, all behind one short lock.
//
// Without a sound device the same channels are moved on by the clock instead
// (Advance), so the players keep time exactly as if they played.
class SoundMixer final : public QIODevice {
    Q_OBJECT
public:
    static constexpr int kBytesPerFrame = DecodedSound::kChannels * 2;

    explicit SoundMixer(QObject* parent = nullptr);

    int AddChannel();
    void SetSound(int channel, std::shared_ptr<const DecodedSound> sound);
    qint64 Position(int channel) const;  // frames
    void SetPosition(int channel, qint64 frame);
    void SetVolume(int channel, double volume);
    void SetPlaying(int channel, bool playing);
    bool IsPlaying(int channel) const;
    // Nothing plays and no stop is still fading: what it reads is silence.
    bool Silent() const;

    // Moves every playing channel on by `frames` without producing sound;
    // channels that reach their end stop.
    void Advance(qint64 frames);

    // readyRead() says that a channel started playing: the audio side may
    // have let its device rest while everything was silent.

    // Called on the audio side with each block just mixed (for measurements).
    using Tap = std::function<void(const qint16* samples, qint64 frames)>;
    void SetTap(Tap tap);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Channel {
        std::shared_ptr<const DecodedSound> sound;
        qint64 position = 0;
        double volume = 1.0;
        double gain = 1.0;  // the volume as last applied, ramped towards `volume`
        bool playing = false;
        // A stopped sound fades out over a few milliseconds instead of clicking.
        std::shared_ptr<const DecodedSound> tail_sound;
        qint64 tail_position = 0;
        int tail_left = 0;
        double tail_gain = 0;
    };

    static void AdvanceChannel(Channel& c, qint64 frames);

    mutable std::mutex lock_;
    std::vector<Channel> channels_;
    std::vector<float> mix_;
    Tap tap_;
};
