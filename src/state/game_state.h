// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/camera_mode.h"
#include "core/picture_source.h"
#include "core/play_events.h"
#include "core/screen_machine.h"
#include "core/sound_request.h"
#include "core/stopwatch.h"
#include "assets/card_catalogue.h"
#include "layout/control_placement.h"
#include "layout/screen_metrics.h"

#include <QImage>
#include <QPointF>

#include <string>
#include <vector>

// The last press on a card, icon or the lips, shared by their handlers.
struct PressState {
    explicit PressState(const Clock& clock) : press_stopwatch(clock), press_debounce_stopwatch(clock) {}
    Stopwatch press_stopwatch;
    Stopwatch press_debounce_stopwatch;
    QPointF press_point;
    double press_scale = 1.3;
    int click_threshold_ms = 500;
    // The icon pressed last; a release does not clear it.
    IconId pressed_icon = IconId::none;
};

// The state that several subsystems read and write, owned by the window and
// handed to each subsystem by reference.
struct GameState {
    explicit GameState(const Clock& clock) : clock(&clock), press(clock) {}

    const Clock* clock;
    CardCatalogue catalogue;
    ItemSelection selection;
    ScreenMetrics metrics;
    PressState press;
    // Which screen is up, and where a close request or an answer leads.
    ScreenMachine screens;
    // The one slot through which every part of the game asks for a sound.
    SoundRequest sound_request;
    // Whether the camera picture replaces the doll's face, and which camera.
    CameraModeState camera;
    // Who hears what happens in play.
    PlayEventList events;
};
