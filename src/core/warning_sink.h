// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// How long a warning stays up before it fades: 50 ticks of the 100 ms warning timer.
inline constexpr int warning_display_ticks = 50;

// Where the game reports a problem: the warning callout.
class WarningSink {
public:
    virtual ~WarningSink() = default;
    virtual void ShowWarning(const QString& text, int display_ticks = warning_display_ticks) = 0;
    // The doll's answer to the player (where a saved picture went); a sink
    // with no doll to stand by shows it as a warning.
    virtual void ShowAnswer(const QString& text, int display_ticks = warning_display_ticks)
    {
        ShowWarning(text, display_ticks);
    }
};
