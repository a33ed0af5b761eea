// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/activity.h"
#include "core/picture_source.h"
#include "core/play_events.h"
#include "layout/control_placement.h"
#include "state/game_state.h"
#include "ui/icon_button.h"

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

class ColorPanel;
class SceneLayer;
class TextLabel;
class ToolsMenu;
class TrackBar;

using ToolsIconSpec = IconButtonSpec;
// The tools layer's icon buttons, in the order they are created.
std::span<const ToolsIconSpec> ToolsIconSpecs();

// The flat layer in front of the doll and the cards: the round icons, the
// dialog icons, the colour panel and the value bars, the settings screen's
// bars and pictures, and the warning callout. It creates its icons from the
// table above, gives them their start pictures, places everything for the
// layout (hidden controls too) and follows play: no icon takes the pointer
// while a card is held, and the Tools icon hides while a page turns. It owns
// the tools menu, and hands each accepted click to whoever registered for it.
class ToolsLayer : public PlayEvents {
public:
    ToolsLayer(SceneLayer& layer, GameState& state, PictureSource& pictures);
    ~ToolsLayer() override;

    SceneLayer& layer() const { return layer_; }
    IconButton* Icon(IconId id) const;
    IconButton* ToolsIconRectangle() const { return Icon(IconId::tools); }
    IconButton* SoundMuteIconRectangle() const { return Icon(IconId::sound_mute); }
    ToolsMenu& menu() const { return *menu_; }
    PictureSource& pictures() const { return pictures_; }

    // The value controls of the colour effects, hidden until a switch shows them.
    ColorPanel* ColorPanelControl() const { return color_panel_; }
    TrackBar* HueTrackBar() const { return hue_track_bar_; }
    TrackBar* BlackSkinTrackBar() const { return black_skin_track_bar_; }
    TrackBar* FaceSepiaTrackBar() const { return face_sepia_track_bar_; }
    // The settings screen's bars and pictures wait hidden for that screen.
    TrackBar* SettingsTrackBar(ToolsControl control) const;
    PictureRectangle* SettingsPicture(ToolsControl control) const;
    TextLabel* CameraResolutionsLabel() const { return camera_resolutions_label_; }

    // Who answers the strip's business and an icon's accepted click.
    void SetStripActivity(const StripActivity* activity) { strip_activity_ = activity; }
    void SetIconAction(IconId icon, IconAction* action);

    // The start values: every icon hidden, only those of the table take the pointer.
    void Reset();
    void LoadStartPictures(PictureSource& pictures);
    // The names LoadStartPictures puts in place, to decode them ahead.
    std::vector<std::string> StartPictureNames() const;
    // Sizes and places every control of the layer for the layout.
    void PlaceControls(const ControlPlacementFrame& frame);
    // Every rectangle of the layer takes the pointer or not; `except` always does.
    // The warning callout never does: it must never stand in the player's way.
    void EnableAllToolsHitTest(PictureRectangle* except, bool on);
    bool StripBusy() const { return strip_activity_ && strip_activity_->StripBusy(); }
    bool IsClickAccepted() const { return ::IsClickAccepted(state_.press, StripBusy()); }
    // A click that passed its test (for Yes and No: a release while the strip is not busy).
    void IconClicked(IconId icon);
    // Yes and No to their dialog's size and place (dialog_icon_factor outside the settings screen).
    void LayoutDialogIcons() { PlaceDialogIcons(dialog_icon_factor, false); }
    // The same with another factor, and the Privacy icon too when asked.
    void PlaceDialogIcons(double factor, bool privacy_too);

    void GameStarted() override;
    void CardPressStarted() override { EnableAllToolsHitTest(nullptr, false); }
    void CardPressEnded() override { EnableAllToolsHitTest(nullptr, true); }
    void PageTurnStarted() override;
    void PageTurnFinished() override;
    void HintEnded() override;
    // The mute icon shows whether the sound is muted.
    void SoundMuted(bool muted) override;

private:
    void ApplyIcon(const IconPlacement& placement);

    SceneLayer& layer_;
    GameState& state_;
    PictureSource& pictures_;
    std::vector<IconButton*> icons_;
    std::array<IconAction*, 14> actions_{};
    const StripActivity* strip_activity_ = nullptr;
    ColorPanel* color_panel_ = nullptr;
    TrackBar* hue_track_bar_ = nullptr;
    TrackBar* black_skin_track_bar_ = nullptr;
    TrackBar* face_sepia_track_bar_ = nullptr;
    std::vector<std::pair<ToolsControl, TrackBar*>> settings_bars_;
    std::vector<std::pair<ToolsControl, PictureRectangle*>> settings_pictures_;
    TextLabel* camera_resolutions_label_ = nullptr;
    ControlPlacementFrame last_frame_;
    std::unique_ptr<ToolsMenu> menu_;
};
