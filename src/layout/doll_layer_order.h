// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <string_view>
#include <vector>

// Design names of the doll layer's children.
namespace doll_layer {
inline constexpr std::string_view eyes = "EyesRectangle";
inline constexpr std::string_view camera = "CameraRectangle";
inline constexpr std::string_view face = "FaceRectangle";
inline constexpr std::string_view black_skin = "BlackSkinRectangle";
inline constexpr std::string_view make_up = "MakeUpRectangle";
inline constexpr std::string_view dress = "DressRectangle";
inline constexpr std::string_view necklace = "NecklaceRectangle";
inline constexpr std::string_view hair_viewer = "HairImageViewer";
inline constexpr std::string_view colored_hair = "ColoredHairRectangle";
inline constexpr std::string_view hair_accessory = "HairAccessoryRectangle";
inline constexpr std::string_view earrings = "EarringsRectangle";
inline constexpr std::string_view lips = "LipsRectangle";
inline constexpr std::string_view colored_eyes = "ColoredEyesRectangle";
inline constexpr std::string_view mask = "MaskRectangle";
inline constexpr std::string_view hat = "HatRectangle";
inline constexpr std::string_view start_image = "StartImage";
}  // namespace doll_layer

// The doll's pictures as they are created, in no particular order.
std::vector<std::string> DollLayerDesignOrder();

// Drawing order of the doll layer's children, back to front, after stacking
// them: a fixed run of sends to the back and brings to the front, so children
// it doesn't name keep their order between the two groups. The eyes end up
// behind the body and show through its eye openings. Names not among the
// children are skipped.
std::vector<std::string> SetZorderOfLayers(std::vector<std::string> children_back_to_front);
