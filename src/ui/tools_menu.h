// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/flight.h"
#include "layout/control_placement.h"
#include "state/game_state.h"
#include "ui/icon_button.h"

#include <QObject>
#include <QTimer>

#include <array>

class ToolsLayer;

// The tools menu: the Tools icon folds the card strip into itself and flies
// the tool icons out to their homes around the doll, or flies them back in
// and brings the strip out. The flights run on the game's clock; the timer
// only says when to look at it.
class ToolsMenu : public QObject, public IconAction {
    Q_OBJECT

public:
    ToolsMenu(GameState& state, ToolsLayer& tools);

    // The icons that fly, in the order they start.
    static constexpr std::array<IconId, 5> flying_icons = {IconId::colored_hair, IconId::colored_eye, IconId::settings,
                                                           IconId::black_skin, IconId::take_photo};
    static constexpr int flight_ms = 300;
    static constexpr int flight_tick_ms = 10;

    void ToolsIconRectangleClick();
    void IconClicked(IconId) override { ToolsIconRectangleClick(); }
    // Moves every flying icon to where it is now; a flight that arrived shows
    // its icon when the menu is open and hides it when it is closed.
    void ToolsFlightTimerTimer();
    bool AnyFlying() const;

    QTimer ToolsFlightTimer;

private:
    struct IconFlight {
        IconId icon;
        LinearFlight flight;
    };

    GameState& state_;
    ToolsLayer& tools_;
    std::array<IconFlight, 5> flights_;
};
