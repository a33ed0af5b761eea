// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The speech bubble through which the game reports problems: a text shown
// for a number of 100 ms ticks at full opacity, then faded out by itself.
class WarningCalloutState {
public:
    void Show(const QString& text, int display_ticks);
    // One tick of the warning timer; false once the callout has gone.
    bool WarningTimerTimer();
    void Hide();

    bool visible() const { return visible_; }
    float opacity() const { return opacity_; }
    const QString& text() const { return text_; }

    int warning_ticks = 0;
    int warning_display_ticks = 0;

private:
    QString text_ = QStringLiteral("Warning");
    bool visible_ = false;
    float opacity_ = 1.0f;  // single precision on purpose: the fade's last step depends on it
};
