// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"
#include "sound/sound_mixer.h"

#include <QObject>

#include <atomic>
#include <memory>
#include <mutex>

class PulseOutput;

// The game's one audio output: the mixer, played on the sound server's
// default device from the server's thread (PulseOutput). When there is no
// device (no server, it fails to open, or it goes away) the mixer's channels
// are moved on by the clock instead, so the game runs the same, silently. A
// server that appears later is taken up again.
class SoundOutput final : public QObject {
    Q_OBJECT
public:
    enum class Device { Default, None };
    // While there is no device, how often to look for one.
    static constexpr int kDevicePollMs = 2000;
    // A server that has not answered a connection by then is given up and looked for again.
    static constexpr int kConnectTimeoutMs = 5000;

    explicit SoundOutput(const Clock& clock = SteadyClock::Instance(), Device device = Device::Default,
                         QObject* parent = nullptr);
    ~SoundOutput() override;

    SoundMixer& Mixer() { return mixer_; }
    // Brings the silent players' time up to now. Players call it before they
    // read or change their channel; it does nothing while a device plays.
    void CatchUp();
    bool HasDevice() const { return device_active_.load(); }

private:
    friend class PulseOutput;
    // From the audio thread: the device is there, or it is gone.
    void SetDeviceActive(bool active, const QString& reason);

    const Clock& clock_;
    SoundMixer mixer_;
    std::mutex time_lock_;
    std::atomic<bool> device_active_{false};
    qint64 silent_since_ms_ = 0;
    qint64 silent_frames_done_ = 0;
    bool silence_logged_ = false;
    std::unique_ptr<PulseOutput> pulse_;
};
