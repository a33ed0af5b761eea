// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// The effects the game asks for, numbered as in the effect list.
enum class SoundEffect : int {
    icon_click = 0,
    page_turn = 1,
    about_panel = 2,
    pick = 5,  // an item put on, the lips tapped, the game started
};

// The one request slot: any part of the game stores an effect here and the
// sound engine plays it on its next tick. A newer request replaces an older one.
struct SoundRequest {
    std::optional<SoundEffect> effect;
    // A page-turn sound was asked for and has not ended yet (the tapped arrow
    // shows its pressed picture until it has).
    bool page_turn_asked = false;

    void Request(SoundEffect e)
    {
        effect = e;
        if (e == SoundEffect::page_turn)
            page_turn_asked = true;
    }
    bool Pending() const { return effect.has_value(); }
};
