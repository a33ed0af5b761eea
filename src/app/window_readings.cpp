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
    // The scene fills the view's own area, so the outer size the metrics'
    // rules ask for is that area too: the window manager's frame is not ours
    // to lay out. Outer and client sizes are equal here, and the title bar,
    // measured as the window is made (before it has a frame), reads 0; the
    // rules for a title bar and a tablet stay for screens that report them.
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

void MeasureNewWindow(ScreenMetrics& metrics, const QWidget& window)
{
    metrics = ScreenMetrics{};
    // Before the window is shown it has no frame: the title bar reads 0.
    metrics.title_bar_height = window.frameGeometry().height() - window.geometry().height();
    GetScreenSize(metrics, ReadWindow(window));
    metrics.screen_scale = 1.0;
}

void MeasureAtEngineStart(ScreenMetrics& metrics, const QWidget& window)
{
    GetScreenSize(metrics, ReadWindow(window));
    metrics.device_class = 1;
    GetScreenSize(metrics, ReadWindow(window));
    metrics.background_aspect = ScreenMetrics::background_design_width / ScreenMetrics::background_design_height;
    metrics.background_depth_scale =
        BackgroundDepthScale(ScreenMetrics::main_camera_z, ScreenMetrics::background_plane_z);
}

void MeasureForLayout(ScreenMetrics& metrics, const QWidget& window)
{
    GetScreenSize(metrics, ReadWindow(window));
}

void OpenWithinTheScreensFreeArea(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return;
    const QRect free_area = screen->availableGeometry();
    const WindowGeometry at = FirstWindowGeometry(
        window.width(), window.height(), ScreenArea{free_area.x(), free_area.y(), free_area.width(), free_area.height()},
        window.frameGeometry().width() - window.width(), window.frameGeometry().height() - window.height());
    if (at.width != window.width() || at.height != window.height())
        window.resize(at.width, at.height);
    window.move(at.left, at.top);
}
