// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scene_background.h"

#include "assets/asset_names.h"
#include "layout/screen_metrics.h"
#include "ui/game_view.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <utility>

SceneBackground::SceneBackground(QGraphicsScene& scene, PictureSource& pictures)
    : scene_(scene), pictures_(pictures), picture_(new PictureRectangle(QStringLiteral("BackgroundImage3D")))
{
    picture_->setZValue(-1000);
    scene.addItem(picture_);
    if (auto* game_scene = dynamic_cast<GameGraphicsScene*>(&scene))
        game_scene->SetBackdrop(picture_);
}

void SceneBackground::ApplyPlane(QSizeF plane, const ScreenMetrics& m)
{
    const QSizeF shown = plane / m.background_depth_scale;
    picture_->SetSize(shown.width(), shown.height());
    picture_->SetPosition((m.layout_width - shown.width()) / 2, (m.layout_height - shown.height()) / 2);
    // The start picture, once placed before the first frame, is scaled to
    // its pixels while the window shows itself, not in the first paint.
    if (std::exchange(scale_start_ahead_, false) && !scene_.views().isEmpty())
        picture_->ScaleAheadFor(*scene_.views().first());
}

void SceneBackground::ShowStartPicture()
{
    LoadPicture(pictures_, picture_, asset_name::background_start);
    scale_start_ahead_ = !started_;
    started_ = true;
}

void SceneBackground::ShowGamePicture()
{
    // Every new hairstyle or dress shows it again: kept here, it is never
    // decoded again during a tap, whatever the picture cache let go.
    if (game_picture_.isNull())
        pictures_.LoadBitmapFromResourceFile(game_picture_, asset_name::background_game);
    // Equal cache keys mean the picture is already up, so setting it again is skipped. A picture
    // still null leaves the present one standing.
    if (!game_picture_.isNull() && picture_->bitmap().cacheKey() != game_picture_.cacheKey())
        picture_->SetBitmap(game_picture_);
}

void SceneBackground::SetFormFill(const QColor& colour)
{
    scene_.setBackgroundBrush(colour);
}
