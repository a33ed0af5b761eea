// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "layout/screen_metrics.h"

class QWidget;

// What the screen metrics are measured from: the window's size, whether it is
// maximised, its screen's orientation and pixel density.
WindowReadings ReadWindow(const QWidget& window);

// The metrics of a window just made: fresh, with its title bar's height, read
// once, and the screen's scale 1 until the engine starts.
void MeasureNewWindow(ScreenMetrics& metrics, const QWidget& window);
// As the engine starts: read as a desktop window, and the background plane's
// proportions and depth.
void MeasureAtEngineStart(ScreenMetrics& metrics, const QWidget& window);
// The window as it first opens: centred in its screen's free area, made
// smaller with its proportions kept where it would not fit there.
void OpenWithinTheScreensFreeArea(QWidget& window);
// Before every layout pass.
void MeasureForLayout(ScreenMetrics& metrics, const QWidget& window);
