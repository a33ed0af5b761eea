// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Where a bubble that answers the player stands (the saved picture's): its
// top-left corner, centred on the face's middle line just below the doll's
// chin, over the dress or the room, and wholly inside the window. Only a
// window too small for it moves it up over the face, never out of sight.
// The doll layer and the result are in window pixels.
QPointF BubbleBelowTheFace(QSizeF window, const QRectF& doll_layer, QSizeF bubble);

// The bubble's gap below the chin.
inline constexpr double bubble_chin_gap = 6;
