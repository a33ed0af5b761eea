// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "layout/screen_metrics.h"

class QWidget;

// What the screen metrics are measured from: the window's size, whether it is
// maximised, its screen's orientation and pixel density.
WindowReadings ReadWindow(const QWidget& window);
