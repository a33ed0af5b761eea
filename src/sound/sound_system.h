// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/media_player.h"
#include "sound/sound_engine.h"
#include "sound/sound_output.h"

// Everything the form needs for sound in one object: the audio output, the
// music player (BackgroundMusicMediaPlayer), the effects player
// (sound_effects_player) and the engine that drives them.
class SoundSystem {
public:
    SoundSystem(SoundRequest& requests, SoundHost& host, const Clock& clock = SteadyClock::Instance(),
                SoundOutput::Device device = SoundOutput::Device::Default)
        : output_(clock, device), music_player_(output_, SoundLane::music),
          effects_player_(output_, SoundLane::effects),
          engine_(music_player_, effects_player_, requests, host, clock)
    {
    }

    SoundEngine& Engine() { return engine_; }
    SoundOutput& Output() { return output_; }

private:
    SoundOutput output_;
    MediaPlayer music_player_;
    MediaPlayer effects_player_;
    SoundEngine engine_;
};
