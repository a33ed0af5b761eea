// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/icon_button.h"

#include "ui/tools_layer.h"

#include <QCursor>

// Turns one icon's pointer events into press, drag, release and click. IconMouseDown records home
// and centre in press_record and, unless the icon is mute, names it in the shared PressState;
// later moves, releases and leaves of such icons act only while pressed_icon still names them.
// LetGo undoes the swelling for release and leave alike. PictureRectangle reports the release
// before the click, so after a taken press IconClick judges a press_stopwatch that LetGo has
// stopped.
bool IsClickAccepted(const PressState& press, bool strip_busy)
{
    return press.press_stopwatch.ElapsedMilliseconds() <= press.click_threshold_ms && !strip_busy;
}

// Only a reference to the spec is kept, so it must outlive the button.
IconButton::IconButton(const IconButtonSpec& spec, GameState& state, ToolsLayer& tools, QGraphicsItem* parent)
    : PictureRectangle(QString::fromLatin1(spec.design_name), parent), spec_(spec), state_(state), tools_(tools)
{
    setVisible(false);
    setCursor(Qt::PointingHandCursor);
    SetPointerHandler(this);
}

// Width() ignores the scale, so the centre is right only at scale 1; LetGo calls this after
// resetting it.
void IconButton::ReAnchor()
{
    press_record.home_x = float(X());
    press_record.home_y = float(Y());
    press_record.centre_x = float(X() + Width() / 2);
    press_record.centre_y = float(Y() + Height() / 2);
}

IconHold IconButton::Hold() const
{
    return {spec_.while_held != HeldExtra::none, spec_.while_held == HeldExtra::cards_and_lips};
}

void IconButton::IconMouseDown(Qt::MouseButton, QPointF at)
{
    PressState& press = state_.press;
    // A refused press does not restart the stopwatch, so the wait counts from the last press
    // taken.
    if (press.press_debounce_stopwatch.ElapsedMilliseconds() < press.click_threshold_ms)
        return;
    press.press_debounce_stopwatch.Restart();
    const bool mute = spec_.after_release == AfterRelease::mute;
    if (!mute) {
        press.pressed_icon = spec_.id;
        if (spec_.while_held != HeldExtra::none)
            state_.events.Tell(&PlayEvents::IconHeld, Hold());
        press.press_stopwatch.Restart();
    }
    BringToFront();
    if (!mute)
        tools_.EnableAllToolsHitTest(this, false);
    // Swells about its centre: the scale works from the top-left corner, so the corner moves out.
    IconPressRecord& r = press_record;
    r.centre_x = float(X() + Width() / 2);
    r.centre_y = float(Y() + Height() / 2);
    SetScale(press.press_scale);
    // Home is read before the corner moves: an icon 100 wide at x 200, pressed at scale 1.2, has
    // its centre at 250 and moves to 190, while home stays 200.
    r.home_x = float(X());
    r.home_y = float(Y());
    SetPosition(r.centre_x - Width() / 2 * press.press_scale, r.centre_y - Height() / 2 * press.press_scale);
    press.press_point = at;
    r.dragged = false;
}

void IconButton::IconMouseMove(Qt::MouseButtons buttons, QPointF at)
{
    if (!spec_.draggable || state_.press.pressed_icon != spec_.id || !(buttons & Qt::LeftButton))
        return;
    // A drag counts even when the edge holds the icon back.
    press_record.dragged = true;
    // `at` is in the icon's own coordinates, so this is the step still to make from where the icon
    // is now, not the whole drag.
    const float dx = float(at.x() - state_.press.press_point.x());
    const float dy = float(at.y() - state_.press.press_point.y());
    const ScreenMetrics& m = state_.metrics;
    if (X() + Width() + dx > m.layout_width || X() + dx < 0)
        return;
    if (Y() + Height() + dy > m.layout_height || Y() + dy < 0)
        return;
    SetPosition(X() + dx, Y() + dy);
}

void IconButton::LetGo(bool put_back)
{
    state_.press.press_stopwatch.Stop();
    tools_.EnableAllToolsHitTest(this, true);
    IconPressRecord& r = press_record;
    // The swollen centre must be read before the scale is reset: 100 wide at scale 1.2, dragged
    // from 190 to 220, its centre is 280 and it lands at 230.
    if (put_back) {
        r.centre_x = float(X() + Width() / 2 * scale());
        r.centre_y = float(Y() + Height() / 2 * scale());
    }
    SetScale(1);
    if (!put_back)
        return;
    if (r.dragged)
        SetPosition(r.centre_x - Width() / 2, r.centre_y - Height() / 2);
    else
        SetPosition(r.home_x, r.home_y);
    if (spec_.after_release == AfterRelease::keeps_place)
        ReAnchor();
    if (spec_.while_held != HeldExtra::none)
        state_.events.Tell(&PlayEvents::IconLetGo, Hold());
}

void IconButton::IconMouseUp()
{
    // A mute press never sets pressed_icon, so this case must come before that check.
    if (spec_.after_release == AfterRelease::mute) {
        state_.press.press_stopwatch.Stop();
        SetScale(1);
        SetPosition(press_record.home_x, press_record.home_y);
        return;
    }
    if (state_.press.pressed_icon != spec_.id)
        return;
    if (spec_.after_release == AfterRelease::answer) {
        LetGo(false);
        if (!tools_.StripBusy())
            tools_.IconClicked(spec_.id);
        return;
    }
    LetGo(true);
}

void IconButton::IconMouseLeave()
{
    if (spec_.after_release == AfterRelease::mute || state_.press.pressed_icon != spec_.id)
        return;
    if (spec_.after_release == AfterRelease::answer) {
        LetGo(false);
        // LetGo(false) resets the scale but not the corner the press moved, so the icons are laid
        // out again.
        tools_.LayoutDialogIcons();
        return;
    }
    LetGo(true);
}

void IconButton::IconClick()
{
    switch (spec_.click_test) {
    case ClickTest::accepted:
        if (!IsClickAccepted(state_.press, tools_.StripBusy()))
            return;
        break;
    case ClickTest::timers_only:
        if (tools_.StripBusy())
            return;
        break;
    case ClickTest::none: break;
    }
    // Yes and No answer at their release; their clicks do nothing.
    if (spec_.after_release == AfterRelease::answer)
        return;
    tools_.IconClicked(spec_.id);
}
