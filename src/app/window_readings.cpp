// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window_readings.h"

#include <QScreen>
#include <QWidget>

// Copies a widget's size, maximised state, screen orientation and pixel ratio into one plain
// record.
WindowReadings ReadWindow(const QWidget& window)
{
    WindowReadings readings;
    readings.width = window.width();
    readings.height = window.height();
    // QWidget's width and height already leave out the window frame, so the client size is the
    // same.
    readings.client_width = window.width();
    readings.client_height = window.height();
    readings.maximized = window.isMaximized();
    if (const QScreen* screen = window.screen()) {
        switch (screen->orientation()) {
        case Qt::PortraitOrientation: readings.orientation = ScreenOrientation::portrait; break;
        case Qt::InvertedPortraitOrientation: readings.orientation = ScreenOrientation::inverted_portrait; break;
        case Qt::InvertedLandscapeOrientation: readings.orientation = ScreenOrientation::inverted_landscape; break;
        default: readings.orientation = ScreenOrientation::landscape; break;
        }
    }
    // The sizes above are in device-independent units: a width of 800 at a ratio of 1.5 covers
    // 1200 device pixels.
    readings.screen_scale = window.devicePixelRatioF();
    return readings;
}
