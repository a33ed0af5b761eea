// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

// Draws a camera frame into `target` of `canvas` (RGB32), smoothly (bilinear)
// scaled, and mirrored left to right when asked. Thirty of these a second:
// OpenCV's resize straight into the canvas is several times faster than a
// smooth QPainter draw. It runs on the calling thread alone (the game's).
// A frame already at the target's size is only copied (and mirrored).
// The target is clipped to the canvas; a null frame or canvas draws nothing.
void DrawScaledCameraFrame(QImage& canvas, const QRect& target, const QImage& frame, bool mirrored);
