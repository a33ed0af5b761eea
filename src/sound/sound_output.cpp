// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_output.h"

#include "sound/pulse_output.h"
#include "sound/sound_log.h"

SoundOutput::SoundOutput(const Clock& clock, Device device, QObject* parent)
    : QObject(parent), clock_(clock), silent_since_ms_(clock.NowMs())
{
    if (device == Device::None) {
        qCInfo(lcSound) << "Sound output switched off; the game keeps time silently.";
        silence_logged_ = true;
        return;
    }
    pulse_ = std::make_unique<PulseOutput>(*this);
}

// The server's thread ends before the mixer it reads goes.
SoundOutput::~SoundOutput() = default;

void SoundOutput::CatchUp()
{
    std::lock_guard guard(time_lock_);
    if (device_active_.load())
        return;
    const qint64 due = (clock_.NowMs() - silent_since_ms_) * DecodedSound::kRate / 1000 - silent_frames_done_;
    if (due > 0) {
        mixer_.Advance(due);
        silent_frames_done_ += due;
    }
}

void SoundOutput::SetListener(SoundOutputListener* listener)
{
    std::lock_guard guard(listener_lock_);
    listener_ = listener;
}

void SoundOutput::TellPlayersMovedOn()
{
    std::lock_guard guard(listener_lock_);
    if (listener_)
        listener_->PlayersMovedOn();
}

void SoundOutput::SetDeviceActive(bool active, const QString& reason)
{
    bool changed = false;
    {
        std::lock_guard guard(time_lock_);
        changed = active != device_active_.load();
        if (changed && active) {
            // Silent time up to now counts before the device takes over.
            const qint64 due = (clock_.NowMs() - silent_since_ms_) * DecodedSound::kRate / 1000 - silent_frames_done_;
            if (due > 0)
                mixer_.Advance(due);
        } else if (changed) {
            silent_since_ms_ = clock_.NowMs();
            silent_frames_done_ = 0;
        }
        device_active_.store(active);
    }
    if (changed)
        TellPlayersMovedOn();
    // The output starts silent, so the first "no device" changes nothing
    // above; it is said all the same, once.
    if (active) {
        if (changed)
            qCInfo(lcSound) << "Sound output on" << reason;
    } else if (!silence_logged_) {
        silence_logged_ = true;
        qCInfo(lcSound) << "no sound device, playing silently";
    }
}
