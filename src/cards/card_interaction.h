// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/activity.h"
#include "state/game_state.h"
#include "ui/pointer_handler.h"

#include <QObject>
#include <QPointF>

class CardStrip;

// The way a drag moves the strip: not yet decided, across or up and down.
enum class DragAxis { none, horizontal, vertical };
class DollLayers;
class HandPointHint;
class PictureRectangle;
struct ItemCategory;

// Presses, drags and taps on the cards: a tap on an arrow turns the page, a
// tap on an item card changes the selection by its rules and tells the doll
// what to put on (or which worn accessory to take off), and pressing and
// moving drags the whole strip.
class CardInteraction : public QObject, public PointerHandler, public StripActivity {
    Q_OBJECT

public:
    CardInteraction(GameState& state, CardStrip& strip, DollLayers& doll, HandPointHint& hint);

    void DoCardMouseDown(PictureRectangle* face, Qt::MouseButton button, QPointF at);
    void DoCardMouseMove(PictureRectangle* face, Qt::MouseButtons buttons, QPointF at);
    void DoCardMouseLeave(PictureRectangle* face);
    void DoCardMouseUp(PictureRectangle* face, Qt::MouseButton button, QPointF at);

    // The cards' pointer events.
    void MouseDown(PictureRectangle* face, Qt::MouseButton button, QPointF at) override
    {
        DoCardMouseDown(face, button, at);
    }
    void MouseMove(PictureRectangle* face, Qt::MouseButtons buttons, QPointF at) override
    {
        DoCardMouseMove(face, buttons, at);
    }
    void MouseLeave(PictureRectangle* face) override { DoCardMouseLeave(face); }
    void MouseUp(PictureRectangle* face, Qt::MouseButton button, QPointF at) override
    {
        DoCardMouseUp(face, button, at);
    }

    bool StripBusy() const override;

    int pressed_card_tag = 1;
    int released_card_tag = 1;
    int picked_card = -1;
    DragAxis drag_axis = DragAxis::none;

private:
    void TapArrow(int tag);
    void TapItem(int tag);
    void PickAccessory(const ItemCategory& category, int item);
    void PickHairOrDress(int kind, int item);
    void ForgetPress(PictureRectangle* face);

    GameState& state_;
    CardStrip& strip_;
    DollLayers& doll_;
    HandPointHint& hint_;
};
