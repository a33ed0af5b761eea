// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/game_state.h"
#include "core/stopwatch.h"

#include <QObject>
#include <QPointF>
#include <QTimer>

#include <optional>

class CardStrip;

// Where the hint's hand is and what the strip does at time t of the hint.
struct HandHintPose {
    enum Phase { glide, pause, bob, fade, ended } phase = glide;
    std::optional<double> hand_x;   // new hand position, where it moves
    std::optional<double> hand_y;
    std::optional<double> strip_y;  // new Y of every card, while the strip bobs
    std::optional<double> opacity;  // the hand's opacity, while it fades
};

struct HandHintPath {
    double hint_card_y = 0;
    double hand_start_x = 0;
    double hand_start_y = 0;
    double hand_target_x = 0;
    double hand_target_y = 0;
    double hand_hint_swing_y = 0;
    double hand_hint_swing_rate = 0.0005;  // radians per millisecond
    double hand_height = 0;
};

HandHintPose HandHintAt(const HandHintPath& path, qint64 t);

// The first time the player enters the game, a hand flies onto the middle
// card, the strip bobs once to show that it can be dragged, and the hand fades.
class HandPointHint : public QObject {
    Q_OBJECT

public:
    HandPointHint(GameState& state, PictureSource& pictures, CardStrip& strip);

    void Start();
    // As play begins, after the first layout: the hint runs the first time
    // (true); once it has run, the cards and the Tools icon take the pointer at once.
    bool StartOnce();
    void HandPointHelpTimerTimer();
    // Ends the hint at once (a card was pressed, or the time is up).
    void End();
    bool Running() const { return HandPointHelpTimer.isActive(); }

    bool hand_hint_done = false;
    double hint_card_x = 0;
    HandHintPath path;
    Stopwatch hand_hint_stopwatch;
    QTimer HandPointHelpTimer;

private:
    GameState& state_;
    PictureSource& pictures_;
    CardStrip& strip_;
};
