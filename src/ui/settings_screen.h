// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"
#include "core/settings_ports.h"
#include "state/game_state.h"
#include "ui/icon_button.h"
#include "ui/value_controls.h"

#include <QStringList>

class PictureRectangle;
class ToolsLayer;

// The settings screen over the dialog backdrop: the two volume bars, the mute
// icon, the camera icons and the resolution bar with its label, the About
// icon and Yes and No. Volumes and mute take effect at once; No puts them and
// the camera back as they were when the screen opened, Yes keeps them and puts
// a newly chosen resolution into force.
class SettingsScreen : public ValueChangeHandler, public IconAction, public CameraSettingsListener {
public:
    SettingsScreen(GameState& state, ToolsLayer& tools, PictureSource& pictures, SoundSettings& sound,
                   CameraSettings& camera, PictureRectangle& backdrop, PictureRectangle& panel);
    ~SettingsScreen() override;

    // Opens the screen and takes the undo snapshot (the screen machine is on it already).
    void LoadSettingsScreen();
    // After the dialog closed on Yes: a newly chosen resolution goes into force.
    void ApplyChosenResolution();
    // No: the volumes, the mute switch and the camera as they were at the opening.
    void UndoChanges();

    // While the screen is up, the resolution bar and its label follow the camera.
    void CameraSettingsChanged() override;

    void TrackBarChange(TrackBar& bar) override;
    void IconClicked(IconId icon) override;

    // The resolution entry the bar's value stands for (the best at the right end).
    int ResolutionIndex(double value) const;

    TrackBar& SoundEffectsVolumeTrackBar() const { return sound_effects_bar_; }
    TrackBar& BackgroundMusicVolumeTrackBar() const { return music_bar_; }
    TrackBar& CameraResolutionsTrackBar() const { return resolutions_bar_; }

    // The undo snapshot, under the game's names.
    bool muted_at_settings_open = false;
    double music_volume_at_settings_open = 1.0;
    double effects_volume_at_settings_open = 1.0;
    double resolution_track_value_at_settings_open = 0;
    bool camera_resolution_changed = false;

    static constexpr const char* camera_not_available = "Camera not available";

private:
    void ShowResolutionLabel(int index);
    // The resolution bar and label as the camera offers now, the thumb on the
    // setting in force; the undo snapshot the first time there is a camera.
    void ReadResolutions();

    GameState& state_;
    ToolsLayer& tools_;
    PictureSource& pictures_;
    SoundSettings& sound_;
    CameraSettings& camera_;
    PictureRectangle& backdrop_;
    PictureRectangle& panel_;
    TrackBar& sound_effects_bar_;
    TrackBar& music_bar_;
    TrackBar& resolutions_bar_;
    QStringList resolution_labels_;
    bool camera_snapshot_taken_ = false;
};
