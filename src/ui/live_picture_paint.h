// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/live_picture.h"

#include <QRect>

class QPainter;

// Draws a live picture into `pixels` (in the painter's coordinates, its world
// transform reset). Drawn 1:1 into the window's own backing store, its rows
// are made straight into the store's rows: the picture never goes to memory
// on its own and is never copied. Anywhere else (a grab, a partial repaint,
// another kind of device or scale) the picture itself is drawn, the same pixels.
void DrawLivePicture(QPainter& painter, const LivePicture& picture, const QRect& pixels);
