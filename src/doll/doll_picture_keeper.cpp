// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_picture_keeper.h"

#include "assets/asset_names.h"
#include "doll/doll_layers.h"
#include "doll/doll_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_background.h"

#include <QDir>

DollPictureKeeper::DollPictureKeeper(const GameState& state, PictureSource& pictures, const DollLayers& doll,
                                     const SceneBackground& background, WarningSink& warnings,
                                     QString pictures_folder, QColor window_colour)
    : state_(state),
      pictures_(pictures),
      doll_(doll),
      background_(background),
      warnings_(warnings),
      pictures_folder_(std::move(pictures_folder)),
      window_colour_(window_colour)
{}

void DollPictureKeeper::SaveDollPicture()
{
    // Only a dressed doll is worth keeping: not the start screen's.
    if (state_.screens.screen() == Screen::start)
        return;
    DollPictureLayers layers = doll_.SavedPictureLayers(state_.camera.camera_mode);
    const bool background_read = pictures_.LoadBitmapFromResourceFile(layers.background, asset_name::background_game);
    // A doll drawn with pictures the pack could not give is not the doll the child dressed.
    if (!background_read || !doll_.ShowsEveryPictureRead()) {
        warnings_.ShowWarning(
            QStringLiteral("The picture is not saved: some of the game's pictures could not be read."));
        return;
    }
    layers.background_rect = background_.BackgroundImage3D()->sceneBoundingRect();
    layers.window_colour = window_colour_;
    const DollPictureSaver::Result saved =
        DollPictureSaver(pictures_folder_, QDir::homePath()).Save(RenderDollPicture(layers));
    warnings_.ShowAnswer(saved.message);
}
