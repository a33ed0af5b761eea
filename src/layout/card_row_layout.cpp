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
    // A window narrower than the row (a portrait window) would hide both
    // arrows: the cards shrink until the whole row fits, with half a gap of
    // air at each end. The row's right half, from the strip's centre, is
    // (cards_per_page + 1) x 0.55 + 0.55 card widths (it sits gap / 2 right
    // of the centre), plus the air.
    const double right_half_in_cards = (strip.cards_per_page + 1) * 0.55 + 0.55 + 0.05;
    const double widest_fitting = strip.strip_layout_width / 2 / right_half_in_cards;
    if (strip.strip_layout_width > 0 && row.card_width > widest_fitting && strip.card_aspect() > 0) {
        row.card_width = widest_fitting;
        row.card_height = widest_fitting / strip.card_aspect();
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
