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

// Told on the sound thread when the players may have moved on without the
// game's asking: a lane handed the device the last of its sound, or the
// device came or went (the players' time then moves with the clock, or with
// the device again).
class SoundOutputListener {
public:
    virtual void PlayersMovedOn() = 0;

protected:
    ~SoundOutputListener() = default;
};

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
    // While a device plays, the end of every sound is told (nullptr: none).
    void SetListener(SoundOutputListener* listener);

private:
    friend class PulseOutput;
    // From the audio thread: the device is there, or it is gone.
    void SetDeviceActive(bool active, const QString& reason);
    // From the audio thread: a lane has handed the device the end of its sound.
    void TellPlayersMovedOn();

    const Clock& clock_;
    SoundMixer mixer_;
    std::mutex time_lock_;
    std::atomic<bool> device_active_{false};
    qint64 silent_since_ms_ = 0;
    qint64 silent_frames_done_ = 0;
    bool silence_logged_ = false;
    std::mutex listener_lock_;
    SoundOutputListener* listener_ = nullptr;
    std::unique_ptr<PulseOutput> pulse_;
};
