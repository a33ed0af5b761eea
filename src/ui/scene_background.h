// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"

#include <QColor>
#include <QImage>
#include <QSizeF>

class PictureRectangle;
class QGraphicsScene;
struct ScreenMetrics;

// The background plane behind the doll: the start picture, the game's
// background, or black while the camera picture is drawn into it.
class SceneBackground {
public:
    SceneBackground(QGraphicsScene& scene, PictureSource& pictures);

    PictureRectangle* BackgroundImage3D() const { return picture_; }
    // The plane lies behind everything: on screen it is its size over the depth scale, centred.
    void ApplyPlane(QSizeF plane, const ScreenMetrics& metrics);
    void ShowStartPicture();
    void ShowGamePicture();
    // The colour around the plane: the game's pink, black behind the camera.
    void SetFormFill(const QColor& colour);

private:
    QGraphicsScene& scene_;
    PictureSource& pictures_;
    PictureRectangle* picture_;
    QImage game_picture_;
    bool started_ = false;            // the start picture was shown once
    bool scale_start_ahead_ = false;  // until it is first placed
};
