// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The doll's picture layers, in the order they are made. The item categories
// wear their items on them, the drawing order and the doll's flat copy name
// them; the doll's own table (doll/doll_layer_table) says what each one is.
enum class DollLayerId {
    hair,            // the hairstyle, and the blur that fades a new one in
    coloured_hair,   // the hairstyle again, tinted while the hair colour is on
    hair_accessory,  // a bow or a tiara, over the coloured hair
    face,            // the body and the face
    dress,
    eyes,
    lips,
    coloured_eyes,
    black_skin,
    mask,
    make_up,
    earrings,
    necklace,
    hat,
    camera,
};

inline constexpr int kDollLayerCount = int(DollLayerId::camera) + 1;
