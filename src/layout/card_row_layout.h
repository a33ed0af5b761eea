// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

// A card as drawn: the card layers' own size, also the largest card.
inline constexpr double card_design_width = 110.0;
inline constexpr double card_design_height = 160.0;

// What the card strip contributes to the row's layout.
struct CardRowParameters {
    double card_height_ratio = 0.15;  // card height per pixel of layout height
    double card_design_width = ::card_design_width;
    double card_design_height = ::card_design_height;
    int cards_per_page = 8;
    double card_strip_y_ratio = 0;  // owned by the card strip
    double card_rest_z = 0;         // owned by the card strip
    double strip_layout_width = 0;  // HairStylesLayout3D's width
    int slot_count = 0;             // children of HairStylesLayout3D (0 before the strip is built)

    double card_aspect() const { return card_design_height != 0 ? card_design_width / card_design_height : 0; }
};

// The card row: every slot the same size, centres card_step apart, resting at card_rest_z.
struct CardRowLayout {
    double card_height = 0;
    double card_width = 0;
    double card_gap = 0;
    double card_step = 0;
    double first_card_x = 0;
    double card_row_y = 0;
    std::vector<double> saved_card_x;  // one per slot; a slot's centre is (x, y, z)
    std::vector<double> saved_card_y;
    std::vector<double> saved_card_z;
    std::optional<double> card_strip_y;  // none while the strip has no slots: keep the old value
};

// Cards are 15 % of the layout height, at most their design size, and small
// enough that the whole row, arrows included, fits the strip layout's width;
// the row of cards_per_page + 2 slots (the arrows) is centred on the strip layout.
CardRowLayout ResizeCards(double layout_height, const CardRowParameters& strip);
