// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/about_panel_layout.h"

#include "layout/screen_metrics.h"

// Sizes the panel from the layout height first and falls back to the layout width only when that
// result would be too wide.
AboutPanelLayout ResizeAboutRectangle(const ScreenMetrics& metrics)
{
    const double w = metrics.layout_width;
    const double h = metrics.layout_height;
    AboutPanelLayout about;
    about.about_panel_height = 0.9 * h;
    // 0.5625 is 9/16: a layout height of 1000 gives a panel 900 high and 506.25 wide.
    about.about_panel_width = 0.5625 * about.about_panel_height;
    double top = 0.05 * h;
    if (about.about_panel_width > w) {  // a very narrow window: full width, centred vertically
        about.about_panel_width = w;
        // Derived again from the reduced width to keep 9:16: a width of 450 gives a height of 800.
        about.about_panel_height = about.about_panel_width / 9 * 16;
        top = (h - about.about_panel_height) / 2 + 0.05 * h;
    }
    // The side margins are equal, and zero at full width.
    about.rect = QRectF((w - about.about_panel_width) / 2, top, about.about_panel_width, about.about_panel_height);
    return about;
}
