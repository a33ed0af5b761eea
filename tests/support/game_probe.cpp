// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/game_probe.h"

#include "ui/picture_rectangle.h"
#include "ui/scene_background.h"
#include "ui/scene_layer.h"

#include <QGraphicsScene>

namespace {

// The cast filters by class before the name is compared, so an item of another class with the same
// name is passed over. Null means no match.
template <typename Item>
Item* FindItem(const CurlywinkMainForm& form, const QString& name)
{
    for (QGraphicsItem* item : form.scene()->items())
        if (auto* found = dynamic_cast<Item*>(item); found && found->objectName() == name)
            return found;
    return nullptr;
}

}  // namespace

PictureRectangle* GameProbe::control(const QString& name) const
{
    return FindItem<PictureRectangle>(form_, name);
}

SceneLayer* GameProbe::layer(const QString& name) const
{
    return FindItem<SceneLayer>(form_, name);
}

// Takes the picture from the form's background object instead of searching by name, so that object
// must exist.
PictureRectangle* GameProbe::background() const
{
    return form_.background_->BackgroundImage3D();
}
