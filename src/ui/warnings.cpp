// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/warnings.h"

#include "layout/callout_place.h"
#include "ui/scene_layer.h"
#include "ui/warning_callout.h"

// Shows one message at a time in a bubble it places itself, either centred as a warning or below
// the doll's face as an answer. The text, visibility and opacity live in state_, which the timer
// advances every 100 ms; Apply() copies them to the bubble after each change, while Centre() alone
// sets its position and pointer.
Warnings::Warnings(SceneLayer& tools_layer)
    : tools_layer_(tools_layer), WarningCalloutRectangle(new WarningCallout(&tools_layer))
{
    WarningCalloutRectangle->setZValue(1000);
    WarningTimer.setInterval(100);
    connect(&WarningTimer, &QTimer::timeout, this, &Warnings::WarningTimerTimer);
    Centre();
    Apply();
}

void Warnings::ShowWarning(const QString& text, int display_ticks)
{
    // Cleared before Centre(), so a warning that follows an answer returns to the middle with its
    // pointer down.
    answer_ = false;
    Centre();
    state_.Show(text, display_ticks);
    WarningCalloutRectangle->setZValue(WarningCalloutRectangle->zValue() + 1);
    Apply();
    // Starting a timer that already runs restarts it, so a new message gets a full 100 ms before
    // its first tick.
    WarningTimer.start();
}

void Warnings::ShowAnswer(const QString& text, int display_ticks)
{
    ShowWarning(text, display_ticks);
    // Set after ShowWarning(), which clears it, hence the second Centre(). With no doll rectangle
    // known, the answer stays in the middle like a warning.
    answer_ = !doll_layer_.isEmpty();
    Centre();
}

void Warnings::Hide()
{
    state_.Hide();
    WarningTimer.stop();
    Apply();
}

void Warnings::WarningTimerTimer()
{
    if (!state_.WarningTimerTimer())
        WarningTimer.stop();
    Apply();
}

void Warnings::Centre()
{
    WarningCalloutRectangle->SetPointerUp(answer_);
    if (answer_) {
        const double pointer = WarningCallout::pointer_length;
        const QPointF at =
            BubbleBelowTheFace(QSizeF(tools_layer_.Width(), tools_layer_.Height()), doll_layer_,
                               QSizeF(WarningCallout::width, WarningCallout::height + pointer));
        // The place found is for body and pointer together, 240 by 251, but the item's origin is
        // the body's corner, so it moves down by the pointer's 11.
        WarningCalloutRectangle->setPos(at + QPointF(0, pointer));
        return;
    }
    WarningCalloutRectangle->setPos((tools_layer_.Width() - WarningCallout::width) / 2,
                                    (tools_layer_.Height() - WarningCallout::height) / 2);
}

void Warnings::FollowDoll(const QRectF& doll_layer)
{
    doll_layer_ = doll_layer;
    Centre();
}

void Warnings::Apply()
{
    WarningCalloutRectangle->SetWarningText(state_.text());
    WarningCalloutRectangle->setVisible(state_.visible());
    WarningCalloutRectangle->setOpacity(state_.opacity());
}
