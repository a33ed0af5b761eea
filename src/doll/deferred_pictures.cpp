// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/deferred_pictures.h"

#include "assets/pack_pictures.h"
#include "doll/doll_layers.h"
#include "ui/tools_layer.h"

#include <QEvent>
#include <QWidget>

DeferredPictures::DeferredPictures(PackPictures& pictures, DollLayers& doll, ToolsLayer& tools)
    : pictures_(pictures), doll_(doll), tools_(tools)
{}

void DeferredPictures::Begin(QWidget& view)
{
    if (begun_ || finished_)
        return;
    begun_ = true;
    view_ = &view;
    view.installEventFilter(this);
}

bool DeferredPictures::eventFilter(QObject* watched, QEvent* event)
{
    // Queued from inside the paint: it runs once the frame is on the screen.
    if (watched == view_ && event->type() == QEvent::Paint) {
        view_->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &DeferredPictures::Finish, Qt::QueuedConnection);
    }
    return false;
}

void DeferredPictures::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    if (view_)
        view_->removeEventFilter(this);
    // Handed to the workers only now: before the first frame they would take
    // the cores its drawing needs. The game's thread waits for them here.
    std::vector<std::string> names = DollLayers::BodyAndEyesPictureNames();
    const std::vector<std::string> tools = tools_.StartPictureNames();
    names.insert(names.end(), tools.begin(), tools.end());
    pictures_.PrepareBitmaps(names);
    pictures_.FinishDecodingAhead();
    tools_.LoadStartPictures(pictures_);
    doll_.LoadBodyAndEyes();
}
