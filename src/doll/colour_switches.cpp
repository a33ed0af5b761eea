// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/colour_switches.h"

#include "assets/asset_names.h"
#include "doll/doll_layers.h"
#include "ui/load_picture.h"
#include "ui/scene_background.h"
#include "ui/tools_layer.h"

#include <algorithm>

// Turns taps on the three colour icons and moves of the panel and bars into calls on the doll. A
// tap flips one switch: it hides the controls of the others, points the shared panel and hue bar
// at its own target, fills them from the values the doll keeps, and asks for the click sound.
// Later changes of a control go to whichever target was set last. The doll holds the colours
// themselves; this class holds only the two targets.
double SkinSepiaAmount(double v)
{
    // Keeps the division below away from zero; the bar's lower end means full tone.
    if (v <= 0)
        return 1;
    // The formula passes 1 below the middle of the bar and is capped there: 0.25 gives 3, so 1;
    // 0.5 gives 1; 0.8 gives 0.25; 1 gives 0.
    return std::min(1.0, 1 / v - 1);
}

// Falls evenly along the bar, unlike the face's tone: at 0.5 the dark body is half gone while the
// face is still fully toned.
double DarkBodyOpacity(double v)
{
    return 1 - v;
}

ColourSwitches::ColourSwitches(GameState& state, PictureSource& pictures, DollLayers& doll, ToolsLayer& tools,
                               SceneBackground& background, const CameraActivity& camera)
    : state_(state), pictures_(pictures), doll_(doll), tools_(tools), background_(background), camera_(camera)
{
    for (IconId icon : {IconId::colored_eye, IconId::colored_hair, IconId::black_skin})
        tools_.SetIconAction(icon, this);
    tools_.ColorPanelControl()->SetChangeHandler(this);
    // The three bars share this one handler; TrackBarChange tells them apart by their address.
    for (TrackBar* bar : {tools_.HueTrackBar(), tools_.BlackSkinTrackBar(), tools_.FaceSepiaTrackBar()})
        bar->SetChangeHandler(this);
    state_.events.Subscribe(this);
}

ColourSwitches::~ColourSwitches()
{
    // The events were given this object's address, so it is taken back before the object goes.
    state_.events.Unsubscribe(this);
}

void ColourSwitches::IconClicked(IconId icon)
{
    switch (icon) {
    case IconId::colored_eye: ColoredEyeIconRectangleClick(); break;
    case IconId::colored_hair: ColoredHairIconRectangleClick(); break;
    case IconId::black_skin: BlackSkinIconRectangleClick(); break;
    default: break;
    }
}

void ColourSwitches::TrackBarChange(TrackBar& bar)
{
    if (&bar == tools_.HueTrackBar())
        HueTrackBarChange();
    else if (&bar == tools_.BlackSkinTrackBar())
        BlackSkinTrackBarChange();
    else if (&bar == tools_.FaceSepiaTrackBar())
        FaceSepiaTrackBarChange();
}

void ColourSwitches::SetIconPicture(IconId icon, const char* name)
{
    LoadPicture(pictures_, tools_.Icon(icon), name);
}

// The icon clicks are toggles, so each is used only when its effect is on. This has to run before
// the camera counts as running: from then on BlackSkinIconRectangleClick returns at once and the
// dark skin would stay.
void ColourSwitches::CameraStarts()
{
    if (doll_.DarkSkinShown()) {
        BlackSkinIconRectangleClick();
        tools_.Icon(IconId::black_skin)->setVisible(false);
    }
    if (doll_.EyesTinted()) {
        ColoredEyeIconRectangleClick();
        tools_.Icon(IconId::colored_eye)->setVisible(false);
    }
}

// Flips the iris colour. The panel is shared with the hair, so the eyes take it over when they go
// on and hide it when they go off.
void ColourSwitches::ColoredEyeIconRectangleClick()
{
    const bool on = !doll_.EyesColoured();
    tools_.BlackSkinTrackBar()->setVisible(false);
    tools_.FaceSepiaTrackBar()->setVisible(false);
    tools_.HueTrackBar()->setVisible(false);
    ColorPanel* panel = tools_.ColorPanelControl();
    if (on) {
        // Set before the panel receives its colour, so a change reported from here on is stored
        // for the eyes and not for the former target.
        colour_panel_target_ = ColourTarget::eyes;
        hue_target_ = ColourTarget::eyes;
        SetIconPicture(IconId::colored_eye, asset_name::colored_eyes_on);
        panel->SetColor(QColor::fromRgba(doll_.EyeColour()));
        panel->setVisible(true);
        doll_.ColourTheEyes(true, panel->Color());
    } else {
        SetIconPicture(IconId::colored_eye, asset_name::colored_eyes_off);
        panel->setVisible(false);
        // The empty colour goes only to the switched-off fill; the doll's stored eye colour is
        // untouched and fills the panel next time.
        doll_.ColourTheEyes(false, QColor());
    }
    state_.sound_request.Request(SoundEffect::icon_click);
}

void ColourSwitches::ColoredHairIconRectangleClick()
{
    // The costume's hood hides the hair: there is nothing to colour.
    if (doll_.CostumeWorn())
        return;
    tools_.BlackSkinTrackBar()->setVisible(false);
    tools_.FaceSepiaTrackBar()->setVisible(false);
    if (doll_.HairColoured()) {
        HairColourOffSteps();
        state_.sound_request.Request(SoundEffect::icon_click);
        return;
    }
    ColorPanel* panel = tools_.ColorPanelControl();
    TrackBar* hue = tools_.HueTrackBar();
    colour_panel_target_ = ColourTarget::hair;
    hue_target_ = ColourTarget::hair;
    SetIconPicture(IconId::colored_hair, asset_name::colored_hair_on);
    panel->SetColor(QColor::fromRgba(doll_.HairColour()));
    panel->setVisible(true);
    hue->setVisible(true);
    // The stored hue is shown without a change report, since the doll already has it.
    hue->SetValueWithoutEvents(doll_.HairHue());
    doll_.ColourTheHair();
    state_.sound_request.Request(SoundEffect::icon_click);
}

// Shared by the icon and by HairColourForcedOff, where the costume ends the colour. It asks for no
// sound, so only a tap on the icon clicks.
void ColourSwitches::HairColourOffSteps()
{
    SetIconPicture(IconId::colored_hair, asset_name::colored_hair_off);
    tools_.ColorPanelControl()->setVisible(false);
    tools_.HueTrackBar()->setVisible(false);
    doll_.UncolourTheHair();
}

// Flips the dark body. Its blend is steered by the skin bar alone, so the colour panel and the hue
// bar are hidden in both directions.
void ColourSwitches::BlackSkinIconRectangleClick()
{
    // The camera shows the player's own face: its skin is left as it is.
    if (camera_.CameraRunning())
        return;
    const bool on = !doll_.SkinDarkened();
    tools_.HueTrackBar()->setVisible(false);
    tools_.ColorPanelControl()->setVisible(false);
    if (on) {
        tools_.BlackSkinTrackBar()->setVisible(true);
        colour_panel_target_ = ColourTarget::skin;
        hue_target_ = ColourTarget::skin;
        SetIconPicture(IconId::black_skin, asset_name::colored_skin_on);
        tools_.ColorPanelControl()->SetColor(QColor::fromRgba(doll_.SkinColour()));
        doll_.DarkenTheSkin(true);
    } else {
        tools_.BlackSkinTrackBar()->setVisible(false);
        tools_.FaceSepiaTrackBar()->setVisible(false);
        SetIconPicture(IconId::black_skin, asset_name::colored_skin_off);
        doll_.DarkenTheSkin(false);
        background_.ShowGamePicture();
    }
    state_.sound_request.Request(SoundEffect::icon_click);
}

// Passes the panel's colour to the target of the last switch turned on; before any was, the target
// is none and nothing happens.
void ColourSwitches::ColorPanelChange()
{
    if (tools_.StripBusy())
        return;
    const QColor colour = tools_.ColorPanelControl()->Color();
    switch (colour_panel_target_) {
    case ColourTarget::eyes: doll_.SetEyeColour(colour); break;
    case ColourTarget::hair: doll_.SetHairColour(colour); break;
    // The dark body's own fill stays off; its colour is kept for when it is used.
    case ColourTarget::skin: doll_.SetSkinColour(colour); break;
    case ColourTarget::none: break;
    }
}

void ColourSwitches::HueTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    const double value = tools_.HueTrackBar()->Value();
    switch (hue_target_) {
    case ColourTarget::eyes: doll_.SetEyeHue(value); break;
    case ColourTarget::hair: doll_.SetHairHue(value); break;
    case ColourTarget::skin: doll_.SetSkinHue(value); break;
    case ColourTarget::none: break;
    }
}

void ColourSwitches::BlackSkinTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    const double v = tools_.BlackSkinTrackBar()->Value();
    // One bar value drives both halves of the blend: at 0.8 the face keeps a tone of 0.25 and the
    // dark body an opacity of 0.2.
    doll_.BlendDarkSkin(SkinSepiaAmount(v), DarkBodyOpacity(v));
}

void ColourSwitches::FaceSepiaTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    // This bar runs against the tone: 0.3 gives a sepia of 0.7. The dark body's opacity is left
    // alone.
    doll_.SetFaceSepia(1 - tools_.FaceSepiaTrackBar()->Value());
}
