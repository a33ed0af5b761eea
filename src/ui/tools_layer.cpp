// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/tools_layer.h"

#include "assets/asset_names.h"
#include "layout/about_panel_layout.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/text_label.h"
#include "ui/tools_menu.h"
#include "ui/value_controls.h"

namespace {

using H = HeldExtra;
using R = AfterRelease;
using T = ClickTest;
namespace n = asset_name;

// Builds the tool icons, bars, pictures and label as children of one layer, mostly from two
// tables, and puts them where the layout code says. PlaceControls gathers the frame, the current
// screen and the sizes of the loaded pictures, passes them to the free function of the same name
// and applies the rectangles it returns. PlaceDialogIcons repeats this with the frame remembered
// from the last such call. Clicks arrive at IconClicked and go on to the action registered for
// that icon. The methods for game events switch a picture, visibility or input and move nothing.
constexpr IconButtonSpec specs[] = {
    // id, design name, start picture, input at start, drag, while held, after release, click test
    {IconId::about, "AboutIconRectangle", n::about_icon, false, false, H::none, R::back_home, T::accepted},
    {IconId::colored_hair, "ColoredHairIconRectangle", n::colored_hair_off, false, true, H::lips, R::keeps_place,
     T::accepted},
    {IconId::colored_eye, "ColoredEyeIconRectangle", n::colored_eyes_off, false, true, H::lips, R::keeps_place,
     T::accepted},
    {IconId::camera, "CameraIconRectangle", n::camera_icon_off, false, false, H::lips, R::keeps_place, T::accepted},
    {IconId::settings, "SettingsIconRectangle", n::settings_icon, false, true, H::lips, R::keeps_place, T::accepted},
    {IconId::tools, "ToolsIconRectangle", n::tools_icon_closed, true, true, H::cards_and_lips, R::where_dropped,
     T::accepted},
    {IconId::black_skin, "BlackSkinIconRectangle", n::colored_skin_off, false, true, H::lips, R::keeps_place,
     T::accepted},
    {IconId::no, "NoIconRectangle", n::answer_no, true, false, H::none, R::answer, T::timers_only},
    {IconId::yes, "YesIconRectangle", n::answer_yes, true, false, H::none, R::answer, T::timers_only},
    {IconId::take_photo, "TakePhotoIconRectangle", n::camera_photo_icon, false, true, H::lips, R::keeps_place,
     T::accepted},
    {IconId::switch_camera, "SwitchFrontAndBackCameraIconRectangle", n::camera_front, false, false, H::none,
     R::back_home, T::accepted},
    {IconId::privacy, "PrivacyIconRectangle", n::privacy_icon, false, false, H::none, R::back_home, T::none},
    {IconId::sound_mute, "SoundMuteIconRectangle", n::sound_on, false, false, H::none, R::mute, T::timers_only},
};

// One row makes the picture, loads it and lists its name, as the constructor, LoadStartPictures
// and StartPictureNames all walk this table. PlaceControls names the three pictures one by one for
// their sizes, so a new row needs a line there as well.
struct SettingsPictureSpec {
    ToolsControl control;
    const char* design_name;
    const char* picture;
};
constexpr SettingsPictureSpec settings_picture_specs[] = {
    {ToolsControl::camera_resolutions_rectangle, "CameraResolutionsRectangle", n::camera_resolutions_icon},
    {ToolsControl::sound_effects_rectangle, "SoundEffectsRectangle", n::sound_effects_volume_icon},
    {ToolsControl::background_music_rectangle, "BackgroundMusicRectangle", n::music_volume_icon},
};

// A control for which the layout gives no rectangle keeps its old size and position, and so does a
// null control.
void Place(SizedItem* control, const std::optional<QRectF>& rect)
{
    if (!control || !rect)
        return;
    control->SetSize(rect->width(), rect->height());
    control->SetPosition(rect->x(), rect->y());
}

}  // namespace

std::span<const ToolsIconSpec> ToolsIconSpecs()
{
    return specs;
}

ToolsLayer::ToolsLayer(SceneLayer& layer, GameState& state, PictureSource& pictures)
    : layer_(layer), state_(state), pictures_(pictures)
{
    // The layer is the parent of each icon and control made here, and a Qt parent item deletes its
    // children; the plain pointers kept in this class are for access only.
    for (const IconButtonSpec& spec : specs)
        icons_.push_back(new IconButton(spec, state, *this, &layer));

    color_panel_ = new ColorPanel(QStringLiteral("ColorPanel"), &layer);
    hue_track_bar_ = new TrackBar(QStringLiteral("HueTrackBar"), -1, 1, &layer);
    hue_track_bar_->SetRainbowTrack(true);
    // The bar's finger-high band reaches over the panel's top: there the
    // panel, which the child sees, takes the press.
    hue_track_bar_->stackBefore(color_panel_);
    black_skin_track_bar_ = new TrackBar(QStringLiteral("BlackSkinTrackBar"), 0, 1, &layer);
    face_sepia_track_bar_ = new TrackBar(QStringLiteral("FaceSepiaTrackBar"), 0, 1, &layer);
    settings_bars_ = {
        {ToolsControl::camera_resolutions_track_bar,
         new TrackBar(QStringLiteral("CameraResolutionsTrackBar"), 0, 1, &layer)},
        {ToolsControl::sound_effects_volume_track_bar,
         new TrackBar(QStringLiteral("SoundEffectsVolumeTrackBar"), 0, 1, &layer)},
        {ToolsControl::background_music_volume_track_bar,
         new TrackBar(QStringLiteral("BackgroundMusicVolumeTrackBar"), 0, 1, &layer)},
    };
    for (const SettingsPictureSpec& spec : settings_picture_specs)
        settings_pictures_.emplace_back(spec.control,
                                        new PictureRectangle(QString::fromLatin1(spec.design_name), &layer));
    for (SizedItem* control :
         {static_cast<SizedItem*>(color_panel_), static_cast<SizedItem*>(hue_track_bar_),
          static_cast<SizedItem*>(black_skin_track_bar_), static_cast<SizedItem*>(face_sepia_track_bar_)})
        control->setVisible(false);
    for (auto& [control, bar] : settings_bars_)
        bar->setVisible(false);
    for (auto& [control, picture] : settings_pictures_)
        picture->setVisible(false);
    camera_resolutions_label_ = new TextLabel(QStringLiteral("CameraResolutionsLabel"), &layer);
    camera_resolutions_label_->SetText(QStringLiteral("Camera resolution"));
    camera_resolutions_label_->setVisible(false);
    // The menu is given this object while the constructor is still running, so it is made last,
    // when the icons, bars and label exist.
    menu_ = std::make_unique<ToolsMenu>(state, *this);
    SetIconAction(IconId::tools, menu_.get());
}

// Defined here, where tools_menu.h is included, because deleting the menu through its unique_ptr
// needs the complete type.
ToolsLayer::~ToolsLayer() = default;

IconButton* ToolsLayer::Icon(IconId id) const
{
    // Finds the icon by its id, not by its place in the table, so rows can be reordered. Many
    // callers use the result without a null check and rely on each id having a row.
    for (IconButton* icon : icons_)
        if (icon->id() == id)
            return icon;
    return nullptr;
}

TrackBar* ToolsLayer::SettingsTrackBar(ToolsControl control) const
{
    for (const auto& [which, bar] : settings_bars_)
        if (which == control)
            return bar;
    return nullptr;
}

PictureRectangle* ToolsLayer::SettingsPicture(ToolsControl control) const
{
    for (const auto& [which, picture] : settings_pictures_)
        if (which == control)
            return picture;
    return nullptr;
}

void ToolsLayer::SetIconAction(IconId icon, IconAction* action)
{
    // One action per icon: a later call replaces the earlier one, and null makes clicks on the
    // icon do nothing. The pointer is not owned, so the action must live as long as it is
    // registered.
    actions_[std::size_t(icon)] = action;
}

void ToolsLayer::IconClicked(IconId icon)
{
    if (IconAction* action = actions_[std::size_t(icon)])
        action->IconClicked(icon);
}

void ToolsLayer::Reset()
{
    // Puts back input alone, from the table: Tools, Yes and No take presses and the other icons do
    // not. Pictures, visibility and places stay as they are.
    for (IconButton* icon : icons_)
        icon->SetHitTest(icon->spec().input_at_start);
}

void ToolsLayer::LoadStartPictures(PictureSource& pictures)
{
    for (IconButton* icon : icons_)
        LoadPicture(pictures, icon, icon->spec().start_picture);
    for (const SettingsPictureSpec& spec : settings_picture_specs)
        LoadPicture(pictures, SettingsPicture(spec.control), spec.picture);
}

std::vector<std::string> ToolsLayer::StartPictureNames() const
{
    std::vector<std::string> names;
    // Walks the icons and then the settings pictures, as LoadStartPictures does, so the list names
    // what that method loads, in the same order. A picture used by two rows would be named twice.
    for (const IconButton* icon : icons_)
        names.push_back(icon->spec().start_picture);
    for (const SettingsPictureSpec& spec : settings_picture_specs)
        names.push_back(spec.picture);
    return names;
}

void ToolsLayer::ApplyIcon(const IconPlacement& placement)
{
    IconButton* icon = Icon(placement.icon);
    if (!icon)
        return;
    icon->SetSize(placement.size.width(), placement.size.height());
    // A placement without a corner changes the size only and leaves the icon where it is. The
    // press record is renewed last, when the new size and position are in force.
    if (placement.top_left)
        icon->SetPosition(placement.top_left->x(), placement.top_left->y());
    if (placement.re_anchors_press_record)
        icon->ReAnchor();
}

void ToolsLayer::PlaceControls(const ControlPlacementFrame& frame)
{
    // Kept for PlaceDialogIcons, which has no frame of its own and so relies on this method having
    // run before it.
    last_frame_ = frame;
    ControlPlacementInput input;
    input.frame = frame;
    input.about_rect = ResizeAboutRectangle(state_.metrics).rect;
    input.screen = state_.screens.screen();
    for (IconButton* icon : icons_)
        input.icon_pictures[std::size_t(icon->id())] = icon->bitmap().size();
    input.camera_resolutions_picture = SettingsPicture(ToolsControl::camera_resolutions_rectangle)->bitmap().size();
    input.sound_effects_picture = SettingsPicture(ToolsControl::sound_effects_rectangle)->bitmap().size();
    input.background_music_picture = SettingsPicture(ToolsControl::background_music_rectangle)->bitmap().size();
    input.track_bar_height = TrackBarHeight(frame.tools_height);
    input.label_height = camera_resolutions_label_height * frame.tools_height;
    // The leading colons pick the free layout function; without them the name would mean this
    // method.
    const ControlPlacement placement = ::PlaceControls(input);
    for (const IconPlacement& icon : placement.icons)
        ApplyIcon(icon);
    Place(color_panel_, placement.Control(ToolsControl::color_panel));
    Place(hue_track_bar_, placement.Control(ToolsControl::hue_track_bar));
    Place(black_skin_track_bar_, placement.Control(ToolsControl::black_skin_track_bar));
    Place(face_sepia_track_bar_, placement.Control(ToolsControl::face_sepia_track_bar));
    for (auto& [control, bar] : settings_bars_)
        Place(bar, placement.Control(control));
    for (auto& [control, picture] : settings_pictures_)
        Place(picture, placement.Control(control));
    Place(camera_resolutions_label_, placement.Control(ToolsControl::camera_resolutions_label));
}

void ToolsLayer::PlaceDialogIcons(double factor, bool privacy_too)
{
    // Only the dialog icons move; nothing else does.
    ControlPlacementInput input;
    // The settings pictures' sizes and the bar and label heights are left at their defaults here.
    // That does no harm because the results for those controls are not used, but a control added
    // to the filter below may need its input filled in too.
    input.dialog_factor = factor;
    input.frame = last_frame_;
    input.about_rect = ResizeAboutRectangle(state_.metrics).rect;
    input.screen = state_.screens.screen();
    for (IconButton* icon : icons_)
        input.icon_pictures[std::size_t(icon->id())] = icon->bitmap().size();
    // The loop runs over a data member of the returned object, which keeps that temporary alive to
    // the end of the loop. The filter takes Yes and No, and Privacy only on request.
    for (const IconPlacement& icon : ::PlaceControls(input).icons)
        if (icon.icon == IconId::yes || icon.icon == IconId::no || (privacy_too && icon.icon == IconId::privacy))
            ApplyIcon(icon);
}

// With on false, only the excepted picture takes presses, and a null exception shuts off all the
// picture rectangles directly under the layer. With on true, they all take presses, whatever their
// table row says; Reset brings the icons' starting values back.
void ToolsLayer::EnableAllToolsHitTest(PictureRectangle* except, bool on)
{
    // The callout is no PictureRectangle, so the walk never reaches it.
    for (QGraphicsItem* child : layer_.childItems())
        if (auto* rectangle = dynamic_cast<PictureRectangle*>(child))
            rectangle->SetHitTest(rectangle == except || on);
}

void ToolsLayer::GameStarted()
{
    // Until the hint is over the Tools icon only shows.
    ToolsIconRectangle()->SetHitTest(false);
    ToolsIconRectangle()->setVisible(true);
}

void ToolsLayer::SoundMuted(bool muted)
{
    // Only the picture changes, by the same choice that LoadSettingsScreen makes at its opening,
    // so the icon is right whether the mute changes before or during the settings screen.
    LoadPicture(pictures_, SoundMuteIconRectangle(), muted ? n::sound_off : n::sound_on);
}

void ToolsLayer::PageTurnStarted()
{
    // Only visibility changes, so whether the icon takes presses is the same after
    // PageTurnFinished as it was before the turn.
    ToolsIconRectangle()->setVisible(false);
}

void ToolsLayer::PageTurnFinished()
{
    ToolsIconRectangle()->setVisible(true);
}

void ToolsLayer::HintEnded()
{
    // Ends the wait begun in GameStarted, which showed the icon but kept it from taking presses.
    ToolsIconRectangle()->SetHitTest(true);
}
