// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/card_row_layout.h"

CardRowLayout ResizeCards(double layout_height, const CardRowParameters& strip)
{
    CardRowLayout row;
    row.card_height = layout_height * strip.card_height_ratio;
    row.card_width = row.card_height * strip.card_aspect();
    if (row.card_height > strip.card_design_height) {
        row.card_height = strip.card_design_height;
        row.card_width = strip.card_design_width;
    }
    row.card_gap = 0.1 * row.card_width;
    row.card_step = row.card_width + row.card_gap;
    row.first_card_x =
        strip.strip_layout_width / 2 - ((strip.cards_per_page + 1) * row.card_step - row.card_gap) / 2;
    row.card_row_y = layout_height * strip.card_strip_y_ratio;
    const int slots = strip.slot_count > 0 ? strip.slot_count : 0;
    row.saved_card_x.reserve(slots);
    for (int i = 0; i < slots; ++i) {
        row.saved_card_x.push_back(i * row.card_step + row.first_card_x);
        row.saved_card_y.push_back(row.card_row_y);
        row.saved_card_z.push_back(strip.card_rest_z);
    }
    if (slots > 0)
        row.card_strip_y = row.card_row_y;
    return row;
}
