// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRectF>

struct ScreenMetrics;

// The about panel is a 9:16 portrait picture: 90 % of the window's height, or
// the window's full width when that is narrower, never wider than the window.
struct AboutPanelLayout {
    double about_panel_width = 0;
    double about_panel_height = 0;
    QRectF rect;  // AboutRectangle, top-left corner and size in the tools layer
};

// Size and place of AboutRectangle for the metrics as they are (the caller
// refreshes them with GetScreenSize first).
AboutPanelLayout ResizeAboutRectangle(const ScreenMetrics& metrics);
