// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/activity.h"
#include "state/game_state.h"
#include "ui/pointer_handler.h"

#include <QObject>
#include <QPointF>

#include <deque>
#include <optional>

class CardStrip;

// The way a drag moves the strip: not yet decided, across or up and down.
enum class DragAxis { none, horizontal, vertical };
class DollLayers;
class HandPointHint;
class PictureRectangle;
struct ItemCategory;

// How far a press may wander and still be a tap, in the scene's pixels: the
// desktop's drag distance, grown on a screen denser than 96 dots per inch.
double TapSlop(int start_drag_distance, double logical_dpi);

// The taps a busy strip keeps for later: every arrow tap, each turning one
// page in turn, then the last item card tapped after them. An arrow tap
// drops an item card tapped before it.
class KeptTaps {
public:
    void KeepArrow(bool forward);
    void KeepCard(int card);
    // The next tap to carry out: an arrow's direction, or else the item card.
    std::optional<bool> TakeArrow();
    std::optional<int> TakeCard();
    void Forget();
    bool Empty() const { return arrows_.empty() && !card_; }

private:
    std::deque<bool> arrows_;
    std::optional<int> card_;
};

// Presses, drags and taps on the cards: a tap on an arrow turns the page, a
// tap on an item card changes the selection by its rules and tells the doll
// what to put on (or which worn accessory to take off), and pressing and
// moving drags the whole strip. A tap made while a page turns or a new
// hairstyle fades in is kept and carried out once the strip is free.
class CardInteraction : public QObject, public PointerHandler, public StripActivity, public PlayEvents {
    Q_OBJECT

public:
    CardInteraction(GameState& state, CardStrip& strip, DollLayers& doll, HandPointHint& hint);
    ~CardInteraction() override;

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
    void StripMayBeFree() override;
    // The exit question or another screen forgets the taps kept for the strip.
    void ExitQuestionShown(bool up) override;

    int pressed_card_tag = 1;
    int released_card_tag = 1;
    int picked_card = -1;
    DragAxis drag_axis = DragAxis::none;

private:
    void TapArrow(bool forward);
    void TapItem(int card);
    void PickAccessory(const ItemCategory& category, int item);
    void PickHairOrDress(int kind, int item);
    void ForgetPress(PictureRectangle* face);

    GameState& state_;
    CardStrip& strip_;
    DollLayers& doll_;
    HandPointHint& hint_;
    KeptTaps kept_;
    // The press being held: the card its slot showed, where it began on the
    // screen, and whether it wandered off as a drag.
    int pressed_card_ = -1;
    QPointF press_scene_point_;
    bool press_moved_ = false;
};
