// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_system.h"

#include <algorithm>
#include <limits>

SoundSystem::SoundSystem(SoundRequest& requests, WarningSink& warnings, PlayEventList& events, QString sounds_folder,
                         const Clock& clock, SoundOutput::Device device)
    : requests_(requests),
      events_(events),
      sounds_folder_(std::move(sounds_folder)),
      output_(clock, device),
      music_player_(output_, SoundLane::music),
      effects_player_(output_, SoundLane::effects),
      engine_(music_player_, effects_player_, requests, warnings, events, clock)
{
    BackgroundMusicTimer.setInterval(SoundEngine::kTimerIntervalMs);
    QObject::connect(&BackgroundMusicTimer, &QTimer::timeout, &BackgroundMusicTimer,
                     [this] { BackgroundMusicTimerTimer(); });
    events_.Subscribe(this);
    requests_.WakeOnRequest(this);
    output_.SetListener(this);
}

SoundSystem::~SoundSystem()
{
    output_.SetListener(nullptr);
    requests_.WakeOnRequest(nullptr);
    events_.Unsubscribe(this);
}

void SoundSystem::Reset()
{
    engine_.ApplyVolumes();
    playing_ = false;
    BackgroundMusicTimer.stop();
}

void SoundSystem::GameStarted()
{
    engine_.StartMusicAndEffects(sounds_folder_);
    playing_ = true;
    PlanNextTick();
}

void SoundSystem::BackgroundMusicTimerTimer()
{
    engine_.BackgroundMusicTimerTimer();
    if (playing_)
        PlanNextTick();
}

void SoundSystem::SoundRequested()
{
    // A zero timer runs once the event loop is back: after the handler that asked.
    if (playing_ && !(BackgroundMusicTimer.isActive() && BackgroundMusicTimer.interval() == 0))
        BackgroundMusicTimer.start(0);
}

void SoundSystem::PlayersMovedOn()
{
    // A tick on the game's thread, once its event loop is back.
    QMetaObject::invokeMethod(
        &BackgroundMusicTimer,
        [this] {
            if (playing_)
                BackgroundMusicTimerTimer();
        },
        Qt::QueuedConnection);
}

void SoundSystem::PlanNextTick()
{
    const qint64 next = engine_.NextTickInMs();
    if (next > SoundEngine::kTimerIntervalMs && output_.HasDevice()) {
        // Only the music plays, handed to the device seconds ahead of the
        // speaker: the output says when the last of it went (or the device
        // went), and the tick that starts it again runs then.
        BackgroundMusicTimer.stop();
        return;
    }
    // A long sleep must end on time (a coarse timer may be 5 % late); the
    // short beat may be coarse, so the system can join it with other wake-ups.
    const auto type = next > SoundEngine::kTimerIntervalMs ? Qt::PreciseTimer : Qt::CoarseTimer;
    const int interval = int(std::min<qint64>(next, std::numeric_limits<int>::max()));
    if (BackgroundMusicTimer.isActive() && BackgroundMusicTimer.interval() == interval &&
        BackgroundMusicTimer.timerType() == type)
        return;  // keep the beat
    BackgroundMusicTimer.setTimerType(type);
    BackgroundMusicTimer.start(interval);
}
