// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/control_placement.h"

namespace {

constexpr RoundIconAnchor anchors[] = {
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

}  // namespace

std::span<const RoundIconAnchor> RoundIconAnchors()
{
    return anchors;
}

std::optional<RoundIconAnchor> RoundIconAnchorOf(IconId icon)
{
    for (const RoundIconAnchor& anchor : anchors)
        if (anchor.icon == icon)
            return anchor;
    return std::nullopt;
}

QSizeF IconSize(QSizeF picture, double tools_layer_height)
{
    const double height = tools_layer_height * icon_height_ratio;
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
    const double x = frame.doll_centre_x + anchor->kx * frame.doll_width - size.width() / 2;
    const double y = anchor->ky * frame.doll_height - size.height() / 2;
    return QRectF(QPointF(x, y), size);
}
