// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>
#include <QSizeF>
#include <optional>

// BitmapScale that shows the hair picture whole inside its viewer (the smaller
// of the two ratios). None while the viewer has no picture: keep the old scale.
std::optional<double> ResizeOutputImageViewer(QSizeF viewer_size, QSize picture_size);
