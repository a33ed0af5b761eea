// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/callout_place.h"

#include "layout/screen_metrics.h"

#include <algorithm>

QPointF BubbleBelowTheFace(QSizeF window, const QRectF& doll_layer, QSizeF bubble)
{
    const double face_x = doll_layer.x() + ScreenMetrics::face_axis_x * doll_layer.width();
    const double chin_y = doll_layer.y() + ScreenMetrics::chin_anchor_y * doll_layer.height();
    // Right and bottom edges first, so a window smaller than the bubble keeps its top-left corner in sight.
    const double x = std::max(0.0, std::min(face_x - bubble.width() / 2, window.width() - bubble.width()));
    const double y = std::max(0.0, std::min(chin_y + bubble_chin_gap, window.height() - bubble.height()));
    return QPointF(x, y);
}
