// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_system.h"

SoundSystem::SoundSystem(SoundRequest& requests, WarningSink& warnings, PlayEventList& events, QString sounds_folder,
                         const Clock& clock, SoundOutput::Device device)
    : events_(events),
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
}

SoundSystem::~SoundSystem()
{
    events_.Unsubscribe(this);
}

void SoundSystem::Reset()
{
    engine_.ApplyVolumes();
    BackgroundMusicTimer.stop();
}

void SoundSystem::GameStarted()
{
    engine_.StartMusicAndEffects(sounds_folder_);
    BackgroundMusicTimer.start();
}
