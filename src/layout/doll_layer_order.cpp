// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/doll_layer_order.h"

#include <algorithm>
#include <utility>

namespace {
// Reorders a list of doll layers with a fixed table of moves, each taking one layer to the back
// (start) or the front (end). Rotating only the span between the layer and that end keeps the
// other layers in their order.
enum class Move { to_back, to_front };

void MoveLayer(std::vector<DollLayerId>& layers, DollLayerId layer, Move move)
{
    const auto it = std::find(layers.begin(), layers.end(), layer);
    if (it == layers.end())
        return;
    if (move == Move::to_back)
        std::rotate(layers.begin(), it, it + 1);
    else
        std::rotate(it, it + 1, layers.end());
}
}  // namespace

std::vector<DollLayerId> SetZorderOfLayers(std::vector<DollLayerId> layers)
{
    using L = DollLayerId;
    // Order matters: a later move lands outside earlier ones. Dress goes back first and camera
    // fifth, so camera lies behind dress, and eyes, sent last, lie behind both.
    static constexpr std::pair<L, Move> steps[] = {
        {L::dress, Move::to_back},          {L::make_up, Move::to_back},    {L::black_skin, Move::to_back},
        {L::face, Move::to_back},           {L::camera, Move::to_back},     {L::necklace, Move::to_front},
        {L::hair, Move::to_front},          {L::coloured_hair, Move::to_front}, {L::hair_accessory, Move::to_front},
        {L::earrings, Move::to_front},      {L::lips, Move::to_front},      {L::coloured_eyes, Move::to_front},
        {L::eyes, Move::to_back},           {L::mask, Move::to_front},      {L::hat, Move::to_front},
    };
    for (const auto& [layer, move] : steps)
        MoveLayer(layers, layer, move);
    return layers;
}
