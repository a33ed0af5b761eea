// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_layer_table.h"

namespace {

using L = DollLayerId;

// Holds the fixed traits of the doll's layers and gives them out as a whole or by id. A row's
// index equals its id's value, which is why a lookup needs no search; the two assertions below
// stop the build when the table breaks that rule.
constexpr DollLayerRow rows[] = {
    // id, design name, tight bounds, hidden at reset, full size, steps aside for the camera, in the saved picture
    {L::hair, "HairImageViewer", false, false, false, false, true},
    {L::coloured_hair, "ColoredHairRectangle", true, false, true, false, true},
    {L::hair_accessory, "HairAccessoryRectangle", true, false, true, false, true},
    {L::face, "FaceRectangle", true, false, true, true, true},
    {L::dress, "DressRectangle", true, false, true, true, true},
    {L::eyes, "EyesRectangle", false, true, false, true, true},
    {L::lips, "LipsRectangle", false, true, false, true, true},
    {L::coloured_eyes, "ColoredEyesRectangle", false, true, false, false, true},
    {L::black_skin, "BlackSkinRectangle", true, true, true, false, true},
    {L::mask, "MaskRectangle", true, true, true, false, true},
    {L::make_up, "MakeUpRectangle", true, true, true, false, true},
    {L::earrings, "EarringsRectangle", true, true, true, false, true},
    {L::necklace, "NecklaceRectangle", true, true, true, false, true},
    {L::hat, "HatRectangle", true, true, true, false, true},
    {L::camera, "CameraRectangle", false, true, false, false, false},
};

// The rows and kDollLayerCount have to change together.
static_assert(std::size(rows) == kDollLayerCount);

// Runs in the compiler: rows swapped by mistake would otherwise give a layer its neighbour's
// traits.
constexpr bool InIdOrder()
{
    for (int i = 0; i < kDollLayerCount; ++i)
        if (rows[i].id != DollLayerId(i))
            return false;
    return true;
}
static_assert(InIdOrder(), "each row stands at its id");

}  // namespace

std::span<const DollLayerRow> DollLayerTable()
{
    return rows;
}

// The id is used directly as the index, so it must be a value below kDollLayerCount.
const DollLayerRow& DollLayerRowOf(DollLayerId id)
{
    return rows[int(id)];
}
