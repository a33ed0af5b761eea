// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/camera_slot.h"
#include "app/curlywink_main_form.h"
#include "assets/pack_pictures.h"
#include "camera/camera_part.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/colour_switches.h"
#include "doll/deferred_pictures.h"
#include "doll/start_screen.h"
#include "sound/sound_system.h"
#include "support/doll_probe.h"
#include "ui/dialogs.h"
#include "ui/tools_layer.h"
#include "ui/tools_menu.h"
#include "ui/value_controls.h"
#include "ui/warnings.h"

#include <QString>

// Gives a test direct reach into a running form. The probe keeps nothing but a reference to the
// form, and its getters follow the form's own members at the moment of the call. Most hand back
// the live object, so a change made through one is a change to the game itself, even though the
// getters are const. The camera getters go through camera_part(), which makes the camera part
// first; the doll getters go through a DollProbe built for the call.
class PictureRectangle;
class SceneLayer;

// The tests' one way into a running game: the window's subsystems and the
// scene's controls by design name, nothing the game itself needs.
class GameProbe {
public:
    // Only the reference is kept, so the form must outlive the probe.
    explicit GameProbe(CurlywinkMainForm& form) : form_(form) {}

    CurlywinkMainForm& form() const { return form_; }
    GameState& state() const { return form_.state_; }
    // A copy of the current screen, which does not follow later changes; ask again after each step
    // of a test.
    Screen screen() const { return form_.state_.screens.screen(); }
    // A reference to the game's own flag: assigning to it sets the flag and runs no other game
    // code.
    bool& camera_mode() const { return form_.state_.camera.camera_mode; }
    ItemSelection& selection() const { return form_.state_.selection; }
    const CardCatalogue& catalogue() const { return form_.state_.catalogue; }
    const ScreenMetrics& metrics() const { return form_.state_.metrics; }
    const GameFolders& folders() const { return form_.folders_; }
    const MemoryBudget& memory_budget() const { return form_.memory_budget_; }
    const SceneLayoutState& layout_state() const { return form_.layout_state_; }

    DollProbe doll() const { return DollProbe(*form_.doll_); }
    CardStrip& strip() const { return *form_.strip_; }
    HandPointHint& hint() const { return *form_.hint_; }
    CardInteraction& card_interaction() const { return *form_.card_interaction_; }
    StartScreen& start_screen() const { return *form_.start_screen_; }
    DeferredPictures& deferred_pictures() const { return *form_.deferred_pictures_; }
    ToolsLayer& tools() const { return *form_.tools_; }
    ToolsMenu& tools_menu() const { return form_.tools_->menu(); }
    IconButton* icon(IconId id) const { return form_.tools_->Icon(id); }
    Dialogs& dialogs() const { return *form_.dialogs_; }
    // Camera mode, made now if the game has not made it yet (the tests' windows make it in-process).
    CameraMode& camera() const { return camera_part().Mode(); }
    // Like camera(), this makes the camera part as a side effect. A test that checks the part has
    // not been made yet must look through camera_slot() instead.
    CameraResolutions& resolutions() const { return camera_part().Resolutions(); }
    CameraSlot& camera_slot() const { return *form_.camera_; }
    CameraModulePart& camera_part() const
    {
        // Has to come before part() is dereferenced below. The static_cast checks nothing at run
        // time, so it relies on the slot holding a CameraModulePart.
        form_.camera_->MakePart();
        return static_cast<CameraModulePart&>(*form_.camera_->part());
    }
    PictureRectangle* background() const;
    ColourSwitches& colour_switches() const { return *form_.colour_switches_; }
    ColourState& colour() const { return doll().colour(); }
    // The scene's layer, not the ToolsLayer object that tools() returns.
    SceneLayer* tools_layer() const { return form_.scene_.ToolsLayer3D; }
    SceneLayer* card_layout() const { return form_.scene_.HairStylesLayout3D; }
    Warnings& warnings() const { return *form_.warnings_; }
    const WarningCalloutState& warning() const { return form_.warnings_->state(); }
    PackPictures& pictures() const { return *form_.pictures_; }
    SoundEngine& sound_engine() const { return form_.sound_->Engine(); }
    QTimer& background_music_timer() const { return form_.sound_->BackgroundMusicTimer; }
    void BackgroundMusicTimerTimer() const { form_.sound_->BackgroundMusicTimerTimer(); }

    // The scene's controls, by design name.
    PictureRectangle* control(const QString& name) const;
    SceneLayer* layer(const QString& name) const;

private:
    CurlywinkMainForm& form_;
};
