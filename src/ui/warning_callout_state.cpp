// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/warning_callout_state.h"

// Starts the tick count afresh, so a message shown during another's fade gets its full time and
// opacity.
void WarningCalloutState::Show(const QString& text, int display_ticks)
{
    text_ = text;
    visible_ = true;
    opacity_ = 1.0f;
    warning_ticks = 0;
    warning_display_ticks = display_ticks;
}

bool WarningCalloutState::WarningTimerTimer()
{
    if (!visible_)
        return false;
    warning_ticks += 1;
    // With 20 display ticks, tick 21 gives about 0.9, and the ninth fade step, at tick 29, falls
    // just below 0.1f and hides the callout.
    if (warning_ticks > warning_display_ticks)
        opacity_ -= 0.1f;
    if (opacity_ < 0.1f) {
        warning_ticks = 0;
        visible_ = false;
        return false;
    }
    return true;
}

void WarningCalloutState::Hide()
{
    visible_ = false;
}
