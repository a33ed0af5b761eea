// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "synth.h"

#include <vector>

// The six sound effects, one after another in one buffer, and where each
// begins (milliseconds; the last entry is the end of the last effect).
struct EffectsTrack {
    synth::StereoBuffer sound{1, false};
    std::vector<int> boundaries_ms;
};

EffectsTrack MakeEffects();
