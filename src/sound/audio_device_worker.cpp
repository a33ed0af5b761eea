// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/audio_device_worker.h"

#include "sound/sound_output.h"

#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

namespace {

// Small steps keep the device's short buffer full without waiting on it.
constexpr int kFeedIntervalMs = 10;
// Silent feeds before the device rests: by then what was written has played.
constexpr int kQuietFeedsBeforeRest = (SoundOutput::kBufferMs + 2 * kFeedIntervalMs) / kFeedIntervalMs;

}  // namespace

AudioDeviceWorker::AudioDeviceWorker(SoundOutput& output) : output_(output)
{}

void AudioDeviceWorker::Start()
{
    devices_ = new QMediaDevices(this);
    connect(devices_, &QMediaDevices::audioOutputsChanged, this, &AudioDeviceWorker::OutputsChanged);
    feed_timer_ = new QTimer(this);
    feed_timer_->setTimerType(Qt::PreciseTimer);
    feed_timer_->setInterval(kFeedIntervalMs);
    connect(feed_timer_, &QTimer::timeout, this, &AudioDeviceWorker::Feed);
    poll_timer_ = new QTimer(this);
    poll_timer_->setInterval(SoundOutput::kDevicePollMs);
    connect(poll_timer_, &QTimer::timeout, this, [this] {
        if (!sink_) {
            Open();
        } else if (resting_ && ServerGone()) {
            Close();
            Lost(QStringLiteral("the sound device went away"));
        }
    });
    // Queued: the players start channels from the game's thread.
    connect(&output_.Mixer(), &QIODevice::readyRead, this, &AudioDeviceWorker::Wake, Qt::QueuedConnection);
    Open();
}

void AudioDeviceWorker::Finish()
{
    Close(/*at_once=*/true);
    delete feed_timer_;
    feed_timer_ = nullptr;
    delete poll_timer_;
    poll_timer_ = nullptr;
    delete devices_;
    devices_ = nullptr;
}

void AudioDeviceWorker::Open()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        Lost(QStringLiteral("no sound device"));
        return;
    }
    QAudioFormat format;
    format.setSampleRate(DecodedSound::kRate);
    format.setChannelCount(DecodedSound::kChannels);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = new QAudioSink(device, format, this);
    sink_->setBufferSize(qsizetype(DecodedSound::kRate) * SoundMixer::kBytesPerFrame * SoundOutput::kBufferMs / 1000);
    // Our own timer writes into the sink: the sink's pull mode feeds far too
    // slowly with a buffer this short and keeps running dry.
    sink_io_ = sink_->start();
    if (!sink_io_ || sink_->error() != QAudio::NoError || sink_->state() == QAudio::StoppedState) {
        Close();
        Lost(QStringLiteral("the sound device cannot be opened"));
        return;
    }
    poll_timer_->stop();
    device_ = device;
    resting_ = false;
    quiet_feeds_ = 0;
    connect(sink_, &QAudioSink::stateChanged, this, &AudioDeviceWorker::SinkStateChanged);
    output_.SetDeviceActive(true, device.description());
    Feed();
    feed_timer_->start();
}

void AudioDeviceWorker::Close(bool at_once)
{
    if (feed_timer_)
        feed_timer_->stop();
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
        if (at_once)
            delete sink_;
        else
            sink_->deleteLater();  // it may be the sender of the signal we are in
    }
    sink_ = nullptr;
    sink_io_ = nullptr;
    device_ = QAudioDevice();
    resting_ = false;
    quiet_feeds_ = 0;
}

bool AudioDeviceWorker::ServerGone() const
{
    // A stream whose server has died says so only here: it has no room at all
    // (-1), while its state still reads active and no signal comes.
    return sink_->bytesFree() < 0 || sink_->error() == QAudio::FatalError || sink_->error() == QAudio::IOError;
}

void AudioDeviceWorker::Rest()
{
    resting_ = true;
    feed_timer_->stop();
    // Suspended, the stream wakes neither us nor the server; merely starved,
    // Qt's own timer and the server's would still run.
    sink_->suspend();
    poll_timer_->start();
}

void AudioDeviceWorker::Wake()
{
    if (!sink_io_)
        return;
    quiet_feeds_ = 0;
    if (resting_) {
        resting_ = false;
        poll_timer_->stop();
        sink_->resume();
        feed_timer_->start();
    }
    Feed();
}

void AudioDeviceWorker::Feed()
{
    if (!sink_io_ || resting_)
        return;
    if (ServerGone()) {
        Close();
        Lost(QStringLiteral("the sound device went away"));
        return;
    }
    // Nothing to play: what was written plays out, then the device rests.
    if (output_.Mixer().Silent()) {
        if (++quiet_feeds_ >= kQuietFeedsBeforeRest)
            Rest();
        return;
    }
    quiet_feeds_ = 0;
    const qint64 free_bytes = sink_->bytesFree() / SoundMixer::kBytesPerFrame * SoundMixer::kBytesPerFrame;
    if (free_bytes <= 0)
        return;
    block_.resize(free_bytes);
    const qint64 got = output_.Mixer().read(block_.data(), free_bytes);
    if (got > 0)
        sink_io_->write(block_.constData(), got);
}

void AudioDeviceWorker::OutputsChanged()
{
    if (sink_) {
        // Keep playing while our device is still there.
        for (const QAudioDevice& d : QMediaDevices::audioOutputs())
            if (d.id() == device_.id())
                return;
        Close();
    }
    Open();
}

void AudioDeviceWorker::SinkStateChanged()
{
    if (!sink_)
        return;
    const QAudio::Error error = sink_->error();
    if (error == QAudio::FatalError || error == QAudio::IOError || error == QAudio::OpenError
        || sink_->state() == QAudio::StoppedState) {
        Close();
        Lost(QStringLiteral("the sound device went away"));
    }
}

void AudioDeviceWorker::Lost(const QString& reason)
{
    output_.SetDeviceActive(false, reason);
    if (poll_timer_ && !poll_timer_->isActive())
        poll_timer_->start();
}
