// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/activity.h"
#include "core/play_events.h"
#include "state/game_state.h"
#include "ui/icon_button.h"
#include "ui/value_controls.h"

class DollLayers;
class SceneBackground;
class ToolsLayer;

// The skin bar's blend: at 0 the dark body covers the white one fully and the
// face is fully toned; at 1 the dark body is gone and the face has no tone.
double SkinSepiaAmount(double bar_value);
double DarkBodyOpacity(double bar_value);

// What the colour panel and the hue bar work on.
enum class ColourTarget { none, eyes, hair, skin };

// The three colour switches of the tools menu and the value controls they
// show: coloured irises over the eyes, the hairstyle's black base tinted by a
// colour and a hue, and a dark body blended over the white one. The colours
// and hues chosen stay for the whole run and come back when a switch is
// turned on again. While the strip is busy the value controls change nothing.
class ColourSwitches : public PlayEvents, public IconAction, public ValueChangeHandler {
public:
    ColourSwitches(GameState& state, PictureSource& pictures, DollLayers& doll, ToolsLayer& tools,
                   SceneBackground& background, const CameraActivity& camera);
    ~ColourSwitches() override;

    void ColoredEyeIconRectangleClick();
    void ColoredHairIconRectangleClick();
    void BlackSkinIconRectangleClick();
    void ColorPanelChange();
    void HueTrackBarChange();
    void BlackSkinTrackBarChange();
    void FaceSepiaTrackBarChange();

    // The camera starts: a dark skin or tinted irises go off, their icons hide.
    void CameraStarts();

    void IconClicked(IconId icon) override;
    void ColorPanelChange(ColorPanel&) override { ColorPanelChange(); }
    void TrackBarChange(TrackBar& bar) override;
    // The costume took the hair colour off: the hair and its controls follow.
    void HairColourForcedOff() override { HairColourOffSteps(); }

private:
    void HairColourOffSteps();
    void SetIconPicture(IconId icon, const char* name);

    GameState& state_;
    PictureSource& pictures_;
    DollLayers& doll_;
    ToolsLayer& tools_;
    SceneBackground& background_;
    const CameraActivity& camera_;
    ColourTarget colour_panel_target_ = ColourTarget::none;
    ColourTarget hue_target_ = ColourTarget::none;
};
