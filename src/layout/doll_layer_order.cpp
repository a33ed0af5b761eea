// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/doll_layer_order.h"

#include <algorithm>

namespace {
// Stacks the doll layer's children by name. SetZorderOfLayers runs a fixed table of steps, and
// MoveChild carries out each one by rotating a name to the start (back) or the end (front) of the
// vector. Every step works on the order the previous one left.
enum class Move { to_back, to_front };

void MoveChild(std::vector<std::string>& children, std::string_view name, Move move)
{
    const auto it = std::find(children.begin(), children.end(), name);
    if (it == children.end())
        return;
    // A rotation shifts the names in between by one place and keeps their order: sending c back
    // turns a, b, c into c, a, b.
    if (move == Move::to_back)
        std::rotate(children.begin(), it, it + 1);
    else
        std::rotate(it, it + 1, children.end());
}
}  // namespace

std::vector<std::string> DollLayerDesignOrder()
{
    using namespace doll_layer;
    return {std::string(hair_viewer), std::string(colored_hair), std::string(hair_accessory), std::string(face),
            std::string(dress),       std::string(eyes),         std::string(lips),           std::string(colored_eyes),
            std::string(black_skin),  std::string(mask),         std::string(make_up),        std::string(hat),
            std::string(necklace),    std::string(earrings),     std::string(camera),         std::string(start_image)};
}

std::vector<std::string> SetZorderOfLayers(std::vector<std::string> children)
{
    using namespace doll_layer;
    // The order of the rows matters, as a later move goes beyond earlier ones: eyes, the last sent
    // back, ends up rearmost, with camera and face next, and start_image ends up in front.
    static constexpr std::pair<std::string_view, Move> steps[] = {
        {dress, Move::to_back},        {make_up, Move::to_back},       {black_skin, Move::to_back},
        {face, Move::to_back},         {camera, Move::to_back},        {necklace, Move::to_front},
        {hair_viewer, Move::to_front}, {colored_hair, Move::to_front}, {hair_accessory, Move::to_front},
        {earrings, Move::to_front},    {lips, Move::to_front},         {colored_eyes, Move::to_front},
        {eyes, Move::to_back},         {mask, Move::to_front},         {hat, Move::to_front},
        {start_image, Move::to_front},
    };
    for (const auto& [name, move] : steps)
        MoveChild(children, name, move);
    return children;
}
