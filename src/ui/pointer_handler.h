// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <Qt>

class PictureRectangle;

// Who answers a control's pointer events: the card strip's player for the
// cards, the doll for the lips, the start screen for its picture, the icon
// buttons for themselves. Every event has an empty default.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void MouseDown(PictureRectangle* control, Qt::MouseButton button, QPointF at)
    {
        (void)control, (void)button, (void)at;
    }
    virtual void MouseMove(PictureRectangle* control, Qt::MouseButtons buttons, QPointF at)
    {
        (void)control, (void)buttons, (void)at;
    }
    virtual void MouseUp(PictureRectangle* control, Qt::MouseButton button, QPointF at)
    {
        (void)control, (void)button, (void)at;
    }
    virtual void MouseLeave(PictureRectangle* control) { (void)control; }
    virtual void Click(PictureRectangle* control) { (void)control; }
};
