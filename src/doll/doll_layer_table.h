// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/doll_layer_id.h"

#include <span>

// What the doll knows about each of her layers. The rows run in the order the
// layers are made (their first drawing order, before SetZorderOfLayers in
// layout/doll_layer_order stacks them); each layer's row is found by its id.
struct DollLayerRow {
    DollLayerId id;
    const char* design_name;
    // Covers the whole doll but shows only its own part: a change repaints
    // that part, not the doll.
    bool tight_bounds;
    // Hidden by the start values; the others are left as they are.
    bool hidden_at_reset;
    // Laid out over the whole doll layer at every layout.
    bool full_size;
    // Steps aside in camera mode, so the child's face shows in its place; the
    // saved picture keeps it even so.
    bool steps_aside_for_camera;
    // Drawn in the saved picture when it shows (the camera's own layer never is).
    bool in_saved_picture;
};

std::span<const DollLayerRow> DollLayerTable();
const DollLayerRow& DollLayerRowOf(DollLayerId id);
