// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "state/game_state.h"
#include "ui/pointer_handler.h"

#include <QObject>
#include <QTimer>

class DeferredPictures;
class DollLayers;
class PictureRectangle;
class SceneBackground;
class SceneLayer;
struct SceneLayoutState;

// The start screen: the start picture pulses on the doll's face until it is
// tapped; the tap dresses the doll in the saved outfit, puts the game's
// background up and starts the game (the strip, the camera and the sound
// follow GameStarted).
// The start picture lies in the doll layer, in front of the doll.
class StartScreen : public QObject, public PointerHandler {
    Q_OBJECT

public:
    StartScreen(GameState& state, PictureSource& pictures, DollLayers& doll, SceneLayer& doll_layer,
                SceneBackground& background, const SceneLayoutState& layout);

    // The start values: half its drawn size, not yet tappable, pulsing
    // between the bounds of the doll layer's height.
    void Reset(double doll_layer_height);
    // What the first tap must have in place even before the first frame.
    void SetDeferredPictures(DeferredPictures* pictures) { deferred_pictures_ = pictures; }
    // The engine is ready: the picture takes the pointer.
    void MakeTappable();
    bool Up() const { return StartImageTimer.isActive(); }

    void StartImageTimerTimer();
    void StartImageMouseDown();
    void StartImageClick();

    void MouseDown(PictureRectangle*, Qt::MouseButton, QPointF) override { StartImageMouseDown(); }
    void Click(PictureRectangle*) override;

    // Scaled copies of the start picture kept for the pulse: it visits about a
    // hundred whole-pixel sizes (a few MB) and drifts among them.
    static constexpr int kKeptPulseSizes = 128;

    int start_pulse_min_width = 0;
    int start_pulse_max_height = 0;
    QTimer StartImageTimer;

private:
    void DressTheDoll();
    // Centred where the doll's lips will be.
    void PlaceStartImage();

    GameState& state_;
    PictureSource& pictures_;
    DollLayers& doll_;
    SceneBackground& background_;
    const SceneLayoutState& layout_;
    DeferredPictures* deferred_pictures_ = nullptr;
    PictureRectangle* StartImage;
    bool growing_ = true;
    bool tappable_ = false;
};
