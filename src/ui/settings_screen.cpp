// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/settings_screen.h"

#include "assets/asset_names.h"
#include "ui/load_picture.h"
#include "ui/text_label.h"
#include "ui/tools_layer.h"

#include <algorithm>
#include <cmath>

namespace n = asset_name;
using C = ToolsControl;

// Runs the settings screen on controls that ToolsLayer creates and places. Volume and mute changes
// go straight to the sound settings, while a moved resolution thumb only changes the label and
// sets camera_resolution_changed until ApplyChosenResolution. LoadSettingsScreen records the
// values that UndoChanges puts back, so it must run before either way of closing. ReadResolutions
// fills the label list the index methods work on, at the opening and again when the camera reports
// a change while the screen is up. The bars are held by reference, so the tools layer must have
// created them first.
SettingsScreen::SettingsScreen(GameState& state, ToolsLayer& tools, PictureSource& pictures, SoundSettings& sound,
                               CameraSettings& camera, PictureRectangle& backdrop, PictureRectangle& panel)
    : state_(state),
      tools_(tools),
      pictures_(pictures),
      sound_(sound),
      camera_(camera),
      backdrop_(backdrop),
      panel_(panel),
      sound_effects_bar_(*tools.SettingsTrackBar(C::sound_effects_volume_track_bar)),
      music_bar_(*tools.SettingsTrackBar(C::background_music_volume_track_bar)),
      resolutions_bar_(*tools.SettingsTrackBar(C::camera_resolutions_track_bar))
{
    // The effects bar plays its sample once, when it is let go; the music follows the thumb.
    sound_effects_bar_.SetTracking(false);
    music_bar_.SetTracking(true);
    resolutions_bar_.SetTracking(false);
    resolutions_bar_.SetRange(1, 1);
    for (TrackBar* bar : {&sound_effects_bar_, &music_bar_, &resolutions_bar_})
        bar->SetChangeHandler(this);
    tools_.SetIconAction(IconId::sound_mute, this);
    camera_.SetListener(this);
}

SettingsScreen::~SettingsScreen()
{
    // The camera settings are held by reference and may live on; with the listener cleared they
    // cannot call into a destroyed screen.
    camera_.SetListener(nullptr);
}

void SettingsScreen::CameraSettingsChanged()
{
    if (state_.screens.screen() == Screen::settings)
        ReadResolutions();
}

int SettingsScreen::ResolutionIndex(double value) const
{
    return CameraResolutionIndex(value, int(resolution_labels_.size()));
}

void SettingsScreen::ShowResolutionLabel(int index)
{
    // An index outside the list leaves the label as it was.
    if (index >= 0 && index < resolution_labels_.size())
        tools_.CameraResolutionsLabel()->SetText(resolution_labels_[index]);
}

void SettingsScreen::LoadSettingsScreen()
{
    camera_resolution_changed = false;
    const VolumeSettings volumes = sound_.Volumes();
    muted_at_settings_open = volumes.muted;
    LoadPicture(pictures_, tools_.Icon(IconId::yes), n::answer_yes);
    tools_.LayoutDialogIcons();

    const bool camera_mode = state_.camera.camera_mode;
    LoadPicture(pictures_, tools_.SoundMuteIconRectangle(), volumes.muted ? n::sound_off : n::sound_on);
    LoadPicture(pictures_, tools_.Icon(IconId::switch_camera),
                state_.camera.front_camera ? n::camera_front : n::camera_back);
    LoadPicture(pictures_, tools_.Icon(IconId::camera), camera_mode ? n::camera_icon_on : n::camera_icon_off);
    tools_.Icon(IconId::switch_camera)->setVisible(camera_mode);
    state_.events.Tell(&PlayEvents::SettingsScreenOpened);

    sound_.RememberVolumesBeforeMute(volumes.music_volume, volumes.effects_volume);
    music_volume_at_settings_open = volumes.music_volume;
    effects_volume_at_settings_open = volumes.effects_volume;
    // Set without events, since a reported change would come back through TrackBarChange and reach
    // the sound settings as if the player had moved the thumb.
    music_bar_.SetValueWithoutEvents(volumes.music_volume);
    sound_effects_bar_.SetValueWithoutEvents(volumes.effects_volume);

    for (C picture : {C::background_music_rectangle, C::camera_resolutions_rectangle, C::sound_effects_rectangle})
        tools_.SettingsPicture(picture)->BringToFront();
    for (IconId icon :
         {IconId::sound_mute, IconId::about, IconId::camera, IconId::switch_camera, IconId::yes, IconId::no})
        tools_.Icon(icon)->BringToFront();
    // No's z value is read after No was brought to the front, so the bars and the label end up one
    // above it. The casts give the different control types one pointer type for the list.
    for (SizedItem* control :
         {static_cast<SizedItem*>(&sound_effects_bar_), static_cast<SizedItem*>(&music_bar_),
          static_cast<SizedItem*>(&resolutions_bar_), static_cast<SizedItem*>(tools_.CameraResolutionsLabel())})
        control->setZValue(tools_.Icon(IconId::no)->zValue() + 1);

    // Must come before ReadResolutions, which takes the camera snapshot while this is false and
    // the list is not empty. With no camera at the opening it stays false, and the first later
    // report that brings resolutions takes the snapshot.
    camera_snapshot_taken_ = false;
    ReadResolutions();
    TextLabel* label = tools_.CameraResolutionsLabel();

    for (SizedItem* control :
         {static_cast<SizedItem*>(tools_.ColorPanelControl()), static_cast<SizedItem*>(tools_.HueTrackBar()),
          static_cast<SizedItem*>(tools_.BlackSkinTrackBar()), static_cast<SizedItem*>(tools_.FaceSepiaTrackBar())})
        control->setVisible(false);
    for (IconId icon : {IconId::black_skin, IconId::colored_hair, IconId::colored_eye, IconId::tools, IconId::settings,
                        IconId::take_photo})
        tools_.Icon(icon)->setVisible(false);
    panel_.setVisible(false);

    backdrop_.setVisible(true);
    // The switch icon is left out: its visibility was set above from camera_mode, and showing it
    // here would bring it up with camera mode off.
    for (IconId icon : {IconId::about, IconId::camera, IconId::yes, IconId::no, IconId::sound_mute})
        tools_.Icon(icon)->setVisible(true);
    label->setVisible(true);
    for (TrackBar* bar : {&resolutions_bar_, &sound_effects_bar_, &music_bar_})
        bar->setVisible(true);
    for (C picture : {C::background_music_rectangle, C::camera_resolutions_rectangle, C::sound_effects_rectangle})
        tools_.SettingsPicture(picture)->setVisible(true);
    state_.sound_request.Request(SoundEffect::icon_click);
}

void SettingsScreen::ReadResolutions()
{
    resolution_labels_ = camera_.ResolutionLabels();
    TextLabel* label = tools_.CameraResolutionsLabel();
    if (resolution_labels_.isEmpty()) {
        // Without resolutions the range is not touched, as an empty list would make its upper end
        // -1. ApplyChosenResolution and UndoChanges leave the camera alone in that case too.
        resolutions_bar_.setEnabled(false);
        resolutions_bar_.setOpacity(0.5);
        label->SetText(QString::fromLatin1(camera_not_available));
        return;
    }
    resolutions_bar_.setEnabled(true);
    resolutions_bar_.setOpacity(1);
    resolutions_bar_.SetRange(0, resolution_labels_.size() - 1);
    if (!camera_snapshot_taken_) {
        camera_snapshot_taken_ = true;
        camera_.TakeSnapshot();
        resolution_track_value_at_settings_open = resolutions_bar_.Value();
    }
    // The thumb and the label on the resolution in force, without a change.
    const int in_force = camera_.ResolutionInForce();
    if (in_force >= 0) {
        ShowResolutionLabel(in_force);
        // List and bar run in opposite directions: of 4 entries, entry 0 puts the thumb at 3, the
        // right end, and entry 3 puts it at 0.
        resolutions_bar_.SetValueWithoutEvents(resolution_labels_.size() - 1 - in_force);
    }
}

void SettingsScreen::ApplyChosenResolution()
{
    if (!camera_resolution_changed || resolution_labels_.isEmpty())
        return;
    const int index = ResolutionIndex(resolutions_bar_.Value());
    camera_.ApplyResolution(index);
    ShowResolutionLabel(index);
}

void SettingsScreen::UndoChanges()
{
    sound_.RestoreVolumes({muted_at_settings_open, music_volume_at_settings_open, effects_volume_at_settings_open});
    if (!camera_resolution_changed || resolution_labels_.isEmpty())
        return;
    // A thumb moved and brought back, with the camera facing unchanged, leaves nothing to restore.
    if (resolutions_bar_.Value() == resolution_track_value_at_settings_open && !camera_.FacingChangedSinceSnapshot())
        return;
    camera_.RestoreSnapshot();
    // Chosen after the restore, so that the icon follows the facing as it stands then; the labels
    // are fetched again for the same reason.
    LoadPicture(pictures_, tools_.Icon(IconId::switch_camera),
                state_.camera.front_camera ? n::camera_front : n::camera_back);
    resolution_labels_ = camera_.ResolutionLabels();
}

void SettingsScreen::TrackBarChange(TrackBar& bar)
{
    if (&bar == &sound_effects_bar_) {
        sound_.EffectsVolumeChanged(bar.Value());
    } else if (&bar == &music_bar_) {
        sound_.MusicVolumeChanged(bar.Value());
    } else if (&bar == &resolutions_bar_) {
        // The camera is not touched while the thumb moves; the flag tells the closing methods that
        // there may be something to apply or undo.
        camera_resolution_changed = true;
        ShowResolutionLabel(ResolutionIndex(bar.Value()));
    }
}

void SettingsScreen::IconClicked(IconId icon)
{
    if (icon == IconId::sound_mute)
        sound_.MuteClicked();
}
