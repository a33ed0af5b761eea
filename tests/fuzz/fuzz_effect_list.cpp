// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The effect list: every boundary is within a day, whatever the file holds.
#include "fuzz_files.h"
#include "sound/sound_engine.h"
#include "support/heard_sound.h"
#include "support/fake_sound_player.h"
#include "support/manual_clock.h"

// Gives the sound engine arbitrary bytes as its effect list, using fake players and a hand-driven
// clock. An effect that starts below zero or ends past a day traps. The list is then used in play,
// so that boundaries which passed also go through the engine's timer code.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ManualClock clock;
    FakeSoundPlayer music(clock, 0), effects(clock, 0);
    HeardSound host;
    PlayEventList events;
    SoundRequest requests;
    SoundEngine engine(music, effects, requests, host, events, clock);
    engine.ReadSoundEffectList(FuzzFile(data, size, "sound_effects_001.txt"));
    // A day is 86,400,000 ms, scaled to the player's units; the LL keeps the product in 64 bits.
    constexpr qint64 day = 24LL * 60 * 60 * 1000 * SoundPlayer::kUnitsPerMs;
    for (int i = 0; i < engine.number_of_sound_effects; ++i)
        if (engine.sound_effect_start[size_t(i)] < 0 || engine.sound_effect_end[size_t(i)] > day)
            __builtin_trap();
    // Each round ticks before and after a 10 ms step, so 100 rounds cover one second and request
    // each of the four effects 25 times.
    for (int i = 0; i < 100; ++i) {
        constexpr SoundEffect asked[] = {SoundEffect::icon_click, SoundEffect::page_turn, SoundEffect::about_panel,
                                         SoundEffect::pick};
        requests.Request(asked[i % 4]);
        engine.BackgroundMusicTimerTimer();
        clock.Advance(10);
        engine.BackgroundMusicTimerTimer();
    }
    return 0;
}
