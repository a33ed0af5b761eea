// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/warning_sink.h"
#include "ui/warning_callout_state.h"

#include <QObject>
#include <QRectF>
#include <QTimer>

class SceneLayer;
class WarningCallout;

// The warning callout in the middle of the tools layer: shows a message for a
// number of 100 ms ticks, then fades it out. The game's only way of telling
// the player about a problem; it never takes the pointer.
class Warnings : public QObject, public WarningSink {
    Q_OBJECT

public:
    explicit Warnings(SceneLayer& tools_layer);

    void ShowWarning(const QString& text, int display_ticks = warning_display_ticks) override;
    // The doll's answer to the player (where a saved picture went): the same
    // bubble, below her face and pointing up at her, never over it.
    void ShowAnswer(const QString& text, int display_ticks = warning_display_ticks) override;
    void Hide();
    void WarningTimerTimer();
    // Keeps a warning centred in the tools layer and an answer below the
    // doll's face; the doll layer is given in the tools layer's pixels.
    void Centre();
    void FollowDoll(const QRectF& doll_layer);

    const WarningCalloutState& state() const { return state_; }
    WarningCallout* callout() const { return WarningCalloutRectangle; }
    QTimer WarningTimer;

private:
    void Apply();

    SceneLayer& tools_layer_;
    WarningCalloutState state_;
    QRectF doll_layer_;
    bool answer_ = false;
    WarningCallout* WarningCalloutRectangle;
};
