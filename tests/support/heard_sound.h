// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/play_events.h"
#include "core/warning_sink.h"

#include <QStringList>

#include <optional>

// Records what the sound engine says: its warnings, and what it tells in play
// events (subscribe it to the engine's list).
class HeardSound final : public WarningSink, public PlayEvents {
public:
    void ShowWarning(const QString& text, int ticks) override
    {
        warnings << text;
        warning_ticks = ticks;
    }
    void SoundMuted(bool now) override { muted = now; }
    void VolumesNow(double music, double effects) override
    {
        music_volume = music;
        effects_volume = effects;
    }
    void PageTurnSoundEnded() override { ++page_turn_sounds_ended; }
    void EffectsVolumeSet() override { ++effects_volume_sets; }

    QStringList warnings;
    int warning_ticks = 0;
    std::optional<bool> muted;  // none until told
    double music_volume = -1;
    double effects_volume = -1;
    int page_turn_sounds_ended = 0;
    int effects_volume_sets = 0;
};
