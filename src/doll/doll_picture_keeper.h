// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"
#include "core/warning_sink.h"
#include "state/game_state.h"

#include <QColor>
#include <QString>

class DollLayers;
class SceneBackground;

// Ctrl+S, for parents: the dressed doll on the game's own background goes into
// the Pictures folder, and the callout says where it went or that it could not.
// A doll some of whose pictures could not be read is not saved, and the callout says so.
class DollPictureKeeper {
public:
    DollPictureKeeper(const GameState& state, PictureSource& pictures, const DollLayers& doll,
                      const SceneBackground& background, WarningSink& warnings, QString pictures_folder,
                      QColor window_colour);

    void SaveDollPicture();

private:
    const GameState& state_;
    PictureSource& pictures_;
    const DollLayers& doll_;
    const SceneBackground& background_;
    WarningSink& warnings_;
    QString pictures_folder_;
    QColor window_colour_;
};
