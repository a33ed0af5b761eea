// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/control_placement.h"

#include <algorithm>

namespace {

// Works out the size and place of the on-screen controls from anchor tables and the measures of
// the window, the doll and the about rectangle. PlaceControls drives it: the tools menu's icons
// come first, then the dialog icons, which are spread apart once placed, then the bars and panels,
// and last the settings screen's icons. Results are appended to two lists that the lookup methods
// search afterwards. Nothing is remembered between calls, so a changed measure needs a full new
// run.
constexpr RoundIconAnchor anchors[] = {
    // (The first six are the tools menu's group; the last four the settings screen's.)
    // The tools menu.
    {IconId::black_skin, -0.3, 0.15, true},
    {IconId::colored_hair, -0.1, 0.15, true},
    {IconId::colored_eye, 0.1, 0.15, true},
    {IconId::settings, 0.3, 0.15, true},
    {IconId::take_photo, -0.3, 0.85, true},
    {IconId::tools, 0.3, 0.45, false},
    // The settings screen.
    {IconId::about, -0.3, 0.15, false},
    {IconId::sound_mute, -0.1, 0.15, false},
    {IconId::camera, 0.1, 0.15, true},
    {IconId::switch_camera, 0.3, 0.15, true},
};

// PlaceControls cuts the table at this index, so an icon added to the first group needs the count
// raised, or the group's last icon slips into the second.
constexpr int tools_menu_group = 6;

// The first number is an offset from the doll's centre line in doll layer widths, the second a
// fraction of the about rectangle's height from its top.
constexpr DialogIconAnchor settings_dialog[] = {{IconId::yes, -0.15, 0.86}, {IconId::no, 0.15, 0.86}};
// The false on `no` keeps it out of SpreadShownIcons; it still gets a position, between the other
// two.
constexpr DialogIconAnchor about_dialog[] = {
    {IconId::privacy, -0.065, 0.75}, {IconId::yes, 0.085, 0.75}, {IconId::no, 0.01, 0.75, false}};
constexpr DialogIconAnchor exit_dialog[] = {{IconId::yes, -0.09, 0.65}, {IconId::no, 0.11, 0.65}};

// Moves the shown icons of a dialog row apart, each neighbour pair evenly
// about its middle, until one icon's width lies between every two of them.
void SpreadShownIcons(std::span<const DialogIconAnchor> row, std::vector<IconPlacement>& icons)
{
    // Points into `icons`, so that list must not grow or shrink while this runs.
    std::vector<IconPlacement*> shown;
    for (const DialogIconAnchor& anchor : row)
        for (IconPlacement& placement : icons)
            if (anchor.shown && placement.icon == anchor.icon && placement.top_left)
                shown.push_back(&placement);
    // Neighbours are judged by where they stand, so the order of a dialog's table does not matter.
    // Icons without a position were left out above, which makes reading top_left valid.
    std::sort(shown.begin(), shown.end(),
              [](const IconPlacement* a, const IconPlacement* b) { return a->top_left->x() < b->top_left->x(); });
    // Runs left to right: pushing a pair's right icon outwards narrows the next pair's gap, and
    // the next round measures that.
    for (std::size_t i = 1; i < shown.size(); ++i) {
        IconPlacement& left = *shown[i - 1];
        IconPlacement& right = *shown[i];
        const double gap = right.top_left->x() - (left.top_left->x() + left.size.width());
        const double wanted = std::max(left.size.width(), right.size.width());
        if (gap >= wanted)
            continue;
        // Two icons 40 wide at x 100 and 160 have a gap of 20 and want 40, so each moves by 10, to
        // 90 and 170.
        const double half = (wanted - gap) / 2;
        left.top_left->rx() -= half;
        right.top_left->rx() += half;
        // The pair before moves with the left one, so no gap it had shrinks.
        for (std::size_t j = 0; j + 1 < i; ++j)
            shown[j]->top_left->rx() -= half;
    }
}

// Scales to the given height and keeps the proportions: 200 x 100 at height 50 becomes 100 x 50. A
// picture without height gets zero width instead of a division by zero.
QSizeF ByPicture(QSizeF picture, double height)
{
    if (picture.height() <= 0)
        return QSizeF(0, height);
    return QSizeF(picture.width() * height / picture.height(), height);
}

// The icon's enum value is the index, so the pictures must be stored in the order of IconId.
QSizeF PictureOf(const ControlPlacementInput& input, IconId icon)
{
    return input.icon_pictures[std::size_t(icon)];
}

void PlaceGroup(std::span<const RoundIconAnchor> group, const ControlPlacementInput& input, ControlPlacement& out)
{
    const ControlPlacementFrame& f = input.frame;
    const DollFrame doll{f.tools_height, f.doll_x, f.doll_layer_width, f.doll_layer_height};
    for (const RoundIconAnchor& anchor : group) {
        // An icon whose picture has no height yields nothing and gets no entry, so
        // ControlPlacement::Icon returns null for it. Dialog icons differ: they get an entry even
        // when they have no place.
        const std::optional<QRectF> at = PlaceRoundIcon(anchor.icon, PictureOf(input, anchor.icon), doll);
        if (!at)
            continue;
        out.icons.push_back({anchor.icon, at->size(), at->topLeft(), anchor.re_anchors_press_record});
    }
}

// A control centred at x, y of the given size, as a top-left rectangle.
QRectF Centred(double x, double y, QSizeF size)
{
    return QRectF(QPointF(x - size.width() / 2, y - size.height() / 2), size);
}

}  // namespace

// Icons missing from the table, such as yes and no, have no round anchor and give none; their
// places come from the dialog rows.
std::optional<RoundIconAnchor> RoundIconAnchorOf(IconId icon)
{
    for (const RoundIconAnchor& anchor : anchors)
        if (anchor.icon == icon)
            return anchor;
    return std::nullopt;
}

double TappableIconHeight(double rule_height)
{
    return std::max(rule_height, min_icon_height);
}

QSizeF IconSize(QSizeF picture, double tools_layer_height)
{
    // The minimum applies to the height alone. The width follows the picture, so a narrow picture
    // can still end up narrower than that minimum.
    const double height = TappableIconHeight(tools_layer_height * icon_height_ratio);
    if (picture.height() <= 0)
        return QSizeF(0, height);
    return QSizeF(picture.width() * height / picture.height(), height);
}

std::optional<QRectF> PlaceRoundIcon(IconId icon, QSizeF picture, const DollFrame& frame)
{
    const std::optional<RoundIconAnchor> anchor = RoundIconAnchorOf(icon);
    if (!anchor || picture.height() <= 0)
        return std::nullopt;
    const QSizeF size = IconSize(picture, frame.tools_layer_height);
    // kx counts from the centre line and ky from the top of the layer. With the centre at 500, a
    // width of 400 and kx -0.3 the icon's middle is at 380, so an icon 60 wide starts at 350.
    const double x = frame.doll_centre_x + anchor->kx * frame.doll_width - size.width() / 2;
    const double y = anchor->ky * frame.doll_height - size.height() / 2;
    return QRectF(QPointF(x, y), size);
}

// Screens without a dialog give an empty row, which callers can loop over as it is. The spans view
// constant tables and stay valid for the whole run.
std::span<const DialogIconAnchor> DialogLayout(Screen screen)
{
    switch (screen) {
    case Screen::settings: return settings_dialog;
    case Screen::about: return about_dialog;
    case Screen::exit_question: return exit_dialog;
    case Screen::start:
    case Screen::playing: break;
    }
    return {};
}

// A layer 1000 high asks for 75; the minimum takes over once the layer is too low for the bar to
// reach it.
double TrackBarHeight(double tools_layer_height)
{
    return std::max(track_bar_min_height, 0.075 * tools_layer_height);
}

// The pointer leads into `icons` and is void once that list is changed or destroyed; null means
// the icon has no entry.
const IconPlacement* ControlPlacement::Icon(IconId icon) const
{
    const IconPlacement* found = nullptr;
    for (const IconPlacement& placement : icons)
        if (placement.icon == icon)
            found = &placement;  // the last word on an icon counts
    return found;
}

std::optional<QRectF> ControlPlacement::Control(ToolsControl control) const
{
    for (const ControlRect& placed : controls)
        if (placed.control == control)
            return placed.rect;
    return std::nullopt;
}

ControlPlacement PlaceControls(const ControlPlacementInput& input)
{
    const ControlPlacementFrame& f = input.frame;
    const double th = f.tools_height;
    const double tw = f.tools_width;
    const std::span<const RoundIconAnchor> all = anchors;
    ControlPlacement out;

    // The tools menu's round icons.
    PlaceGroup(all.first(tools_menu_group), input, out);

    // The dialog icons: resized always, moved only while their dialog is up.
    const QRectF about = input.about_rect;
    const bool settings = input.screen == Screen::settings;
    const double dialog_height = TappableIconHeight(about.height() * dialog_icon_ratio * input.dialog_factor);
    // On the settings screen a fixed factor replaces the input's dialog_factor.
    const double privacy_height =
        settings ? TappableIconHeight(about.height() * dialog_icon_ratio * settings_dialog_icon_factor)
                 : dialog_height;
    // There, yes and no scale with the tools layer while privacy keeps to the about rectangle. On
    // other screens all three share one height.
    const double answer_height =
        settings ? TappableIconHeight(th * dialog_icon_ratio * settings_dialog_icon_factor) : dialog_height;
    const std::span<const DialogIconAnchor> row = DialogLayout(input.screen);
    for (IconId icon : {IconId::privacy, IconId::yes, IconId::no}) {
        // Starts without a position, and only an anchor in the current row supplies one: on the
        // exit question, privacy gets a size and nothing more.
        IconPlacement placement{icon, ByPicture(PictureOf(input, icon), icon == IconId::privacy ? privacy_height
                                                                                                 : answer_height),
                                std::nullopt, false};
        for (const DialogIconAnchor& anchor : row)
            if (anchor.icon == icon)
                placement.top_left = Centred(f.doll_x + anchor.xr * f.doll_layer_width,
                                             about.y() + anchor.yr * about.height(), placement.size)
                                         .topLeft();
        out.icons.push_back(placement);
    }
    // Has to follow the loop, since it compares finished sizes and positions. An empty row moves
    // nothing.
    SpreadShownIcons(row, out.icons);

    // The colour controls, around the doll's lower half.
    const double r = (f.layout_height - f.doll_height) * 0.94;
    const double bar = input.track_bar_height;
    const QSizeF panel(0.6 * f.doll_width, 0.3 * f.doll_height);
    const QSizeF colour_bar(0.5 * f.doll_width, bar);
    const double colour_x = f.doll_x + 0.05 * f.doll_width;
    // The panel reaches from 0.63 to 0.93 of the doll's height below that shift, so both skin bars
    // are centred inside it. All are placed whatever the screen.
    out.controls.push_back({ToolsControl::color_panel, Centred(colour_x, r + 0.78 * f.doll_height, panel)});
    out.controls.push_back({ToolsControl::hue_track_bar, Centred(colour_x, r + 0.62 * f.doll_height, colour_bar)});
    out.controls.push_back(
        {ToolsControl::black_skin_track_bar, Centred(colour_x, r + 0.83 * f.doll_height, colour_bar)});
    out.controls.push_back(
        {ToolsControl::face_sepia_track_bar, Centred(colour_x, r + 0.8 * f.doll_height, colour_bar)});

    // The settings screen, laid out on the window.
    const auto left_at = [&](ToolsControl control, QSizeF size, double x, double centre_y) {
        // Takes the left edge but the vertical middle, so controls of different heights line up on
        // the left.
        out.controls.push_back({control, QRectF(QPointF(x, centre_y - size.height() / 2), size)});
    };
    // Half the width, starting at a quarter, leaves equal margins on both sides.
    const QSizeF settings_bar(0.5 * tw, bar);
    // The plain ratio, without the minimum height that the round icons get.
    const double icon_height = th * icon_height_ratio;
    // The label starts where the bars do, so it may only run to near the right edge.
    left_at(ToolsControl::camera_resolutions_label, QSizeF(camera_resolutions_label_width * tw, input.label_height),
            0.25 * tw, 0.31 * th);
    left_at(ToolsControl::camera_resolutions_track_bar, settings_bar, 0.25 * tw, 0.35 * th);
    left_at(ToolsControl::camera_resolutions_rectangle, ByPicture(input.camera_resolutions_picture, icon_height),
            0.25 * tw, 0.25 * th);
    left_at(ToolsControl::sound_effects_volume_track_bar, settings_bar, 0.25 * tw, 0.52 * th);
    left_at(ToolsControl::background_music_volume_track_bar, settings_bar, 0.25 * tw, 0.69 * th);
    left_at(ToolsControl::sound_effects_rectangle, ByPicture(input.sound_effects_picture, icon_height), 0.25 * tw,
            0.45 * th);
    left_at(ToolsControl::background_music_rectangle, ByPicture(input.background_music_picture, icon_height),
            0.25 * tw, 0.63 * th);

    // The settings screen's round icons share the four top places.
    PlaceGroup(all.subspan(tools_menu_group), input, out);
    return out;
}
