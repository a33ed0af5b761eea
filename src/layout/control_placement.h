// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/screen_machine.h"

#include <QRectF>
#include <QSizeF>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The icon buttons of the tools layer, by the ids the press handlers record
// (0 is none). The mute icon keeps no id of its own.
enum class IconId : int {
    none = 0,
    about = 1,
    colored_hair = 2,
    colored_eye = 3,
    camera = 4,
    settings = 5,
    tools = 6,
    black_skin = 7,
    no = 8,
    yes = 9,
    take_photo = 10,
    switch_camera = 11,
    privacy = 12,
    sound_mute = 13,
};

// Where a round icon sits around the doll: its centre at (doll centre x +
// kx × doll width, ky × doll height). The first group belongs to the tools
// menu, the second to the settings screen; they share the four top places.
struct RoundIconAnchor {
    IconId icon;
    double kx;
    double ky;
    // The layout renews the icon's home (where a release puts it back).
    bool re_anchors_press_record;
};
std::optional<RoundIconAnchor> RoundIconAnchorOf(IconId icon);

// Every icon is a fraction of the tools layer's height high, and as wide as its picture says.
inline constexpr double icon_height_ratio = 0.08;
// A small child's finger needs a target it can see: an icon's disc is never
// drawn smaller than this, however small the window. The icon pictures' disc
// fills this share of their height; the rest is its glow and shadow.
inline constexpr double min_icon_disc = 48;
inline constexpr double icon_disc_share = 232.0 / 256.0;
inline constexpr double min_icon_height = min_icon_disc / icon_disc_share;
// The height a rule gives an icon, raised to the smallest a finger can hit.
double TappableIconHeight(double rule_height);
QSizeF IconSize(QSizeF picture, double tools_layer_height);

// What the round icons are placed from: the tools layer's height and the doll layer's centre x and size.
struct DollFrame {
    double tools_layer_height = 0;
    double doll_centre_x = 0;
    double doll_width = 0;
    double doll_height = 0;
};
// The round icon's rectangle in tools-layer pixels, for the picture it shows now.
// Nothing for an icon that is not a round icon, or a picture without pixels.
std::optional<QRectF> PlaceRoundIcon(IconId icon, QSizeF picture, const DollFrame& frame);

// What the whole placement is computed from: the tools layer, the doll layer
// as laid out and the doll's nominal size.
struct ControlPlacementFrame {
    double tools_width = 0;        // TW
    double tools_height = 0;       // TH
    double doll_x = 0;             // DX: the doll layer's centre x
    double doll_layer_width = 0;   // DW
    double doll_layer_height = 0;  // DH
    double doll_width = 0;         // the doll layer's nominal size
    double doll_height = 0;
    double layout_height = 0;  // H
};

// The dialog icons' sizes and places (the yes/no screens share them).
inline constexpr double dialog_icon_ratio = 0.08;
inline constexpr double dialog_icon_factor = 1.0;
inline constexpr double settings_dialog_icon_factor = 1.5;
inline constexpr double exit_question_icon_factor = 1.05;
// An icon's centre in a dialog: x in doll-layer widths from the doll's centre,
// y in panel heights from the panel's top. Icons shown side by side keep at
// least one icon's width between them, so a finger meant for one never lands
// on the other: where the anchors are closer, the two move apart evenly
// about their middle.
struct DialogIconAnchor {
    IconId icon;
    double xr;
    double yr;
    bool shown = true;  // the about panel places No, hidden, between the others
};
// The icons a dialog places, in the order it places them; none outside the dialogs.
std::span<const DialogIconAnchor> DialogLayout(Screen screen);

// The value controls and the settings screen's controls of the tools layer.
enum class ToolsControl {
    color_panel,
    hue_track_bar,
    black_skin_track_bar,
    face_sepia_track_bar,
    camera_resolutions_label,
    camera_resolutions_track_bar,
    camera_resolutions_rectangle,
    sound_effects_volume_track_bar,
    background_music_volume_track_bar,
    sound_effects_rectangle,
    background_music_rectangle,
};

// A track bar is high enough for a small child's finger on its thumb, and
// grows with the window.
inline constexpr double track_bar_min_height = 48;
// The resolution label's width and height in tools-layer widths and heights.
inline constexpr double camera_resolutions_label_width = 0.7;
inline constexpr double camera_resolutions_label_height = 0.045;
double TrackBarHeight(double tools_layer_height);

struct ControlPlacementInput {
    ControlPlacementFrame frame;
    QRectF about_rect;  // AboutRectangle as ResizeAboutRectangle left it
    Screen screen = Screen::start;
    // The dialog icons' height factor outside the settings screen (the exit question opens larger).
    double dialog_factor = dialog_icon_factor;
    // The pixel size of the picture each icon shows now, by IconId.
    std::array<QSizeF, 14> icon_pictures{};
    QSizeF camera_resolutions_picture;
    QSizeF sound_effects_picture;
    QSizeF background_music_picture;
    double track_bar_height = track_bar_min_height;
    double label_height = 0;
};

// One icon's new size, and its new top-left corner unless it stays where it is.
struct IconPlacement {
    IconId icon = IconId::none;
    QSizeF size;
    std::optional<QPointF> top_left;
    bool re_anchors_press_record = false;
};
struct ControlRect {
    ToolsControl control;
    QRectF rect;
};
// Everything the tools layer sets on a resize, in the order it is set.
// Hidden controls are placed too.
struct ControlPlacement {
    std::vector<IconPlacement> icons;
    std::vector<ControlRect> controls;

    const IconPlacement* Icon(IconId icon) const;
    std::optional<QRectF> Control(ToolsControl control) const;
};
ControlPlacement PlaceControls(const ControlPlacementInput& input);
