// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <span>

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
std::span<const RoundIconAnchor> RoundIconAnchors();
std::optional<RoundIconAnchor> RoundIconAnchorOf(IconId icon);

// Every icon is a fraction of the tools layer's height high, and as wide as its picture says.
inline constexpr double icon_height_ratio = 0.08;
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
