// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/colour_switches.h"

#include "assets/asset_names.h"
#include "assets/item_categories.h"
#include "doll/doll_layers.h"
#include "ui/image_viewer.h"
#include "ui/load_picture.h"
#include "ui/scene_background.h"
#include "ui/tools_layer.h"

#include <algorithm>

double SkinSepiaAmount(double v)
{
    if (v <= 0)
        return 1;
    return std::min(1.0, 1 / v - 1);
}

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
    for (TrackBar* bar : {tools_.HueTrackBar(), tools_.BlackSkinTrackBar(), tools_.FaceSepiaTrackBar()})
        bar->SetChangeHandler(this);
    state_.events.Subscribe(this);
}

ColourSwitches::~ColourSwitches()
{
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

void ColourSwitches::ColoredEyeIconRectangleClick()
{
    ColourState& c = doll_.colour;
    c.eye_colour_on = !c.eye_colour_on;
    tools_.BlackSkinTrackBar()->setVisible(false);
    tools_.FaceSepiaTrackBar()->setVisible(false);
    tools_.HueTrackBar()->setVisible(false);
    PictureRectangle* eyes = doll_.ColoredEyesRectangle;
    ColorPanel* panel = tools_.ColorPanelControl();
    if (c.eye_colour_on) {
        // The irises keep their place among the layers: above the lips, under a mask or a hat.
        eyes->setVisible(true);
        c.colour_panel_target = ColourTarget::eyes;
        c.hue_target = ColourTarget::eyes;
        SetIconPicture(IconId::colored_eye, asset_name::colored_eyes_on);
        panel->SetColor(QColor::fromRgba(c.eye_colour));
        eyes->effects().SetFillRgbEffect(true, panel->Color());
        panel->setVisible(true);
        if (!c.eye_picture_loaded) {
            LoadPicture(pictures_, eyes, asset_name::colored_eyes);
            c.eye_picture_loaded = true;
        }
    } else {
        eyes->setVisible(false);
        SetIconPicture(IconId::colored_eye, asset_name::colored_eyes_off);
        panel->setVisible(false);
        eyes->effects().SetFillRgbEffect(false);
    }
    eyes->EffectsChanged();
    state_.sound_request.Request(SoundEffect::icon_click);
}

void ColourSwitches::GiveHairPicture(const char* ending)
{
    const auto& catalogue = state_.catalogue;
    auto& s = state_.selection;
    s.hairstyle_number = ClampedHairstyleNumber(catalogue, s.selected_hairstyle_card);
    pictures_.LoadBitmapFromResourceFile(doll_.hair_bitmap, ItemPictureName("hair", s.hairstyle_number, ending));
    doll_.HairImageViewer->SetBitmap(doll_.hair_bitmap);
    doll_.ColoredHairRectangle->SetBitmap(doll_.hair_bitmap);
    doll_.ResizeOutputImageViewer();
}

void ColourSwitches::ColoredHairIconRectangleClick()
{
    // The costume's hood hides the hair: there is nothing to colour.
    if (doll_.CostumeWorn())
        return;
    ColourState& c = doll_.colour;
    c.hair_colour_on = !c.hair_colour_on;
    tools_.BlackSkinTrackBar()->setVisible(false);
    tools_.FaceSepiaTrackBar()->setVisible(false);
    if (!c.hair_colour_on) {
        HairColourOffSteps();
        state_.sound_request.Request(SoundEffect::icon_click);
        return;
    }
    const int kind = state_.catalogue.KindOf(state_.selection.selected_hairstyle_card);
    ColorPanel* panel = tools_.ColorPanelControl();
    TrackBar* hue = tools_.HueTrackBar();
    doll_.ColoredHairRectangle->setVisible(true);
    c.colour_panel_target = ColourTarget::hair;
    c.hue_target = ColourTarget::hair;
    SetIconPicture(IconId::colored_hair, asset_name::colored_hair_on);
    panel->SetColor(QColor::fromRgba(c.hair_colour));
    panel->setVisible(true);
    doll_.SetColouredHairFill(true);
    hue->setVisible(true);
    hue->SetValueWithoutEvents(c.hair_hue);
    doll_.HairImageViewer->effects().SetHueAdjustEffect(true, c.hair_hue);
    doll_.HairImageViewer->EffectsChanged();
    doll_.HairImageViewer->ClearBitmap();
    doll_.ColoredHairRectangle->ClearBitmap();
    if (kind == kind_hairstyle || kind == kind_outfit)
        GiveHairPicture("_big_black");
    doll_.ColoredHairRectangle->SetHitTest(false);
    state_.sound_request.Request(SoundEffect::icon_click);
}

void ColourSwitches::HairColourOffSteps()
{
    doll_.ColoredHairRectangle->setVisible(false);
    SetIconPicture(IconId::colored_hair, asset_name::colored_hair_off);
    tools_.ColorPanelControl()->setVisible(false);
    doll_.SetColouredHairFill(false);
    tools_.HueTrackBar()->setVisible(false);
    doll_.HairImageViewer->effects().SetHueAdjustEffect(false);
    doll_.HairImageViewer->EffectsChanged();
    const int kind = state_.catalogue.KindOf(state_.selection.selected_hairstyle_card);
    if (kind == kind_hairstyle || kind == kind_outfit)
        GiveHairPicture("_big");
    doll_.ColoredHairRectangle->SetHitTest(false);
}

void ColourSwitches::BlackSkinIconRectangleClick()
{
    // The camera shows the player's own face: its skin is left as it is.
    if (camera_.CameraRunning())
        return;
    ColourState& c = doll_.colour;
    c.skin_colour_on = !c.skin_colour_on;
    tools_.HueTrackBar()->setVisible(false);
    tools_.ColorPanelControl()->setVisible(false);
    PictureRectangle* face = doll_.FaceRectangle;
    PictureRectangle* dark = doll_.BlackSkinRectangle;
    if (c.skin_colour_on) {
        face->effects().SetSepiaEffect(true, c.face_sepia_amount);
        tools_.BlackSkinTrackBar()->setVisible(true);
        dark->setVisible(true);
        c.colour_panel_target = ColourTarget::skin;
        c.hue_target = ColourTarget::skin;
        SetIconPicture(IconId::black_skin, asset_name::colored_skin_on);
        tools_.ColorPanelControl()->SetColor(QColor::fromRgba(c.skin_colour));
        if (!c.skin_picture_loaded) {
            LoadPicture(pictures_, dark, asset_name::body_black);
            c.skin_picture_loaded = true;
        }
    } else {
        face->effects().SetSepiaEffect(false);
        tools_.BlackSkinTrackBar()->setVisible(false);
        tools_.FaceSepiaTrackBar()->setVisible(false);
        dark->setVisible(false);
        SetIconPicture(IconId::black_skin, asset_name::colored_skin_off);
        background_.ShowGamePicture();
    }
    face->EffectsChanged();
    DrawFullBody();
    state_.sound_request.Request(SoundEffect::icon_click);
}

void ColourSwitches::ColorPanelChange()
{
    if (tools_.StripBusy())
        return;
    ColourState& c = doll_.colour;
    const QColor colour = tools_.ColorPanelControl()->Color();
    switch (c.colour_panel_target) {
    case ColourTarget::eyes:
        c.eye_colour = colour.rgba();
        doll_.ColoredEyesRectangle->effects().SetFillRgbEffect(true, colour);
        doll_.ColoredEyesRectangle->EffectsChanged();
        break;
    case ColourTarget::hair:
        c.hair_colour = colour.rgba();
        doll_.SetColouredHairFill(c.coloured_hair_fill_enabled);
        break;
    case ColourTarget::skin:
        // The dark body's own fill stays off; its colour is kept for when it is used.
        c.skin_colour = colour.rgba();
        break;
    case ColourTarget::none: break;
    }
}

void ColourSwitches::HueTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    ColourState& c = doll_.colour;
    const double value = tools_.HueTrackBar()->Value();
    switch (c.hue_target) {
    case ColourTarget::eyes: c.eye_hue = value; break;
    case ColourTarget::hair:
        c.hair_hue = value;
        doll_.HairImageViewer->effects().SetHueAdjustEffect(doll_.HairImageViewer->effects().HueAdjustEnabled(), value);
        doll_.HairImageViewer->EffectsChanged();
        break;
    case ColourTarget::skin: c.skin_hue = value; break;
    case ColourTarget::none: break;
    }
}

void ColourSwitches::BlackSkinTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    const double v = tools_.BlackSkinTrackBar()->Value();
    ColourState& c = doll_.colour;
    c.face_sepia_amount = SkinSepiaAmount(v);
    PictureRectangle* face = doll_.FaceRectangle;
    face->effects().SetSepiaEffect(face->effects().SepiaEnabled(), c.face_sepia_amount);
    face->EffectsChanged();
    doll_.BlackSkinRectangle->setOpacity(DarkBodyOpacity(v));
    if (!camera_.CameraRunning() && !state_.camera.camera_mode)
        DrawFullBody();
}

void ColourSwitches::FaceSepiaTrackBarChange()
{
    if (tools_.StripBusy())
        return;
    ColourState& c = doll_.colour;
    c.face_sepia_amount = 1 - tools_.FaceSepiaTrackBar()->Value();
    PictureRectangle* face = doll_.FaceRectangle;
    face->effects().SetSepiaEffect(face->effects().SepiaEnabled(), c.face_sepia_amount);
    face->EffectsChanged();
}
