// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scene_background.h"

#include "assets/asset_names.h"
#include "layout/screen_metrics.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"

#include <QGraphicsScene>

SceneBackground::SceneBackground(QGraphicsScene& scene, PictureSource& pictures)
    : pictures_(pictures), picture_(new PictureRectangle(QStringLiteral("BackgroundImage3D")))
{
    picture_->setZValue(-1000);
    scene.addItem(picture_);
}

void SceneBackground::ApplyPlane(QSizeF plane, const ScreenMetrics& m)
{
    const QSizeF shown = plane / m.background_depth_scale;
    picture_->SetSize(shown.width(), shown.height());
    picture_->SetPosition((m.layout_width - shown.width()) / 2, (m.layout_height - shown.height()) / 2);
}

void SceneBackground::ShowStartPicture()
{
    LoadPicture(pictures_, picture_, asset_name::background_start);
}

void SceneBackground::ShowGamePicture()
{
    LoadPicture(pictures_, picture_, asset_name::background_game);
}

void SceneBackground::ClearToBlack()
{
    QImage black(picture_->bitmap().size(), QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    picture_->SetBitmap(black);
}
