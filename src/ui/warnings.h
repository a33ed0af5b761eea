// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/warning_sink.h"
#include "ui/warning_callout_state.h"

#include <QObject>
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
    void Hide();
    void WarningTimerTimer();
    // Keeps the callout centred in the tools layer.
    void Centre();

    const WarningCalloutState& state() const { return state_; }
    WarningCallout* callout() const { return WarningCalloutRectangle; }
    QTimer WarningTimer;

private:
    void Apply();

    SceneLayer& tools_layer_;
    WarningCalloutState state_;
    WarningCallout* WarningCalloutRectangle;
};
