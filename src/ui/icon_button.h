// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "layout/control_placement.h"
#include "state/game_state.h"
#include "ui/picture_rectangle.h"

class ToolsLayer;

// What an icon does beyond its own swelling while it is held.
enum class HeldExtra {
    none,
    lips,            // the lips stop taking the pointer
    cards_and_lips,  // the cards too (the Tools icon)
};

// Where a released icon goes.
enum class AfterRelease {
    back_home,      // to where it was pressed (unless it was dragged)
    keeps_place,    // where it lands becomes its home
    where_dropped,  // stays where it was dropped; its home waits for the next press (the Tools icon)
    answer,         // Yes and No: the answer at release, the dialog lays them out again
    mute,           // the mute icon: every release puts it back, nothing else
};

// What a click must pass before its action runs.
enum class ClickTest {
    accepted,     // IsClickAccepted
    timers_only,  // only refused while the strip is busy
    none,
};

// One icon button: its name, start picture and manner. What its click does
// belongs to whoever registers for it (IconAction).
struct IconButtonSpec {
    IconId id;
    const char* design_name;
    const char* start_picture;
    bool input_at_start;  // takes the pointer from the start
    bool draggable;
    HeldExtra while_held;
    AfterRelease after_release;
    ClickTest click_test;
};

// Where an icon is at home and where its centre was at the last press or layout.
struct IconPressRecord {
    bool dragged = false;
    float home_x = 0;
    float home_y = 0;
    float centre_x = 0;
    float centre_y = 0;
};

// A click counts when the press lasted at most the threshold (500 ms counts,
// 501 does not) and the strip is not busy.
bool IsClickAccepted(const PressState& press, bool strip_busy);

// Who does what a click asks: the tools menu, the colour switches, the dialogs.
class IconAction {
public:
    virtual ~IconAction() = default;
    virtual void IconClicked(IconId icon) = 0;
};

// The game's one kind of button: a picture in the tools layer that swells by
// the press scale about its centre while held, can be dragged when its row
// says so, goes home or stays where it was dropped, and lets every other
// control of the layer rest while it is held. A press closer than the
// threshold to the previous accepted press is not taken.
class IconButton : public PictureRectangle, private PointerHandler {
    Q_OBJECT

public:
    // `tools` is the layer that holds it: it lets the other controls rest, says
    // whether the strip is busy, and hands an accepted click on.
    IconButton(const IconButtonSpec& spec, GameState& state, ToolsLayer& tools, QGraphicsItem* parent);

    const IconButtonSpec& spec() const { return spec_; }
    IconId id() const { return spec_.id; }
    IconPressRecord press_record;

    // The layout placed the icon here: it is its home from now on.
    void ReAnchor();

    void IconMouseDown(Qt::MouseButton button, QPointF at);
    void IconMouseMove(Qt::MouseButtons buttons, QPointF at);
    void IconMouseUp();
    void IconMouseLeave();
    void IconClick();

private:
    void MouseDown(PictureRectangle*, Qt::MouseButton button, QPointF at) override { IconMouseDown(button, at); }
    void MouseMove(PictureRectangle*, Qt::MouseButtons buttons, QPointF at) override { IconMouseMove(buttons, at); }
    void MouseUp(PictureRectangle*, Qt::MouseButton, QPointF) override { IconMouseUp(); }
    void MouseLeave(PictureRectangle*) override { IconMouseLeave(); }
    void Click(PictureRectangle*) override { IconClick(); }

    IconHold Hold() const;
    // The steps a release and a leave share; `put_back` runs the place steps too.
    void LetGo(bool put_back);

    const IconButtonSpec& spec_;
    GameState& state_;
    ToolsLayer& tools_;
};
