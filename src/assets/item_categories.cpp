// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/item_categories.h"

namespace {

using C = CardCatalogue;
using S = ItemSelection;

// Ties each item kind to its catalogue and selection fields through member pointers, so one loop
// can serve all the kinds in the table. CategoryOfKind searches the rows, and CategoryOfCard gets
// there through the catalogue's KindOf. The selection check walks the same rows and takes its
// replacement cards from FirstCardOfKind. The order of the rows is not the order of the ini keys:
// the hat is the last row, yet its ini_order is 3.
constexpr ItemCategory categories[] = {
    {kind_hairstyle, "hair", &C::number_of_hairstyles, &C::hairstyles_start_index, &S::selected_hairstyle_card,
     &S::previous_hairstyle_card, &S::hairstyle_number, &S::saved_hairstyle, "selected_hairstyle", 0,
     DollLayerId::hair, false},
    {kind_mask, "mask", &C::number_of_masks, &C::masks_start_index, &S::selected_mask_card, &S::previous_mask_card,
     &S::mask_number, &S::saved_mask, "selected_mask", 1, DollLayerId::mask, true},
    {kind_makeup, "makeup", &C::number_of_makeups, &C::makeups_start_index, &S::selected_makeup_card,
     &S::previous_makeup_card, &S::makeup_number, &S::saved_makeup, "selected_makeup", 2, DollLayerId::make_up, true},
    {kind_earrings, "earrings", &C::number_of_earrings, &C::earrings_start_index, &S::selected_earrings_card,
     &S::previous_earrings_card, &S::earrings_number, &S::saved_earrings, "selected_earrings", 4,
     DollLayerId::earrings, true},
    {kind_necklace, "necklace", &C::number_of_necklaces, &C::necklaces_start_index, &S::selected_necklace_card,
     &S::previous_necklace_card, &S::necklace_number, &S::saved_necklace, "selected_necklace", 5,
     DollLayerId::necklace, true},
    {kind_dress, "dress", &C::number_of_dresses, &C::dresses_start_index, &S::selected_dress_card,
     &S::previous_dress_card, &S::dress_number, &S::saved_dress, "selected_dress", 6, DollLayerId::dress, false},
    {kind_hat, "hat", &C::number_of_hats, &C::hats_start_index, &S::selected_hat_card, &S::previous_hat_card,
     &S::hat_number, &S::saved_hat, "selected_hat", 3, DollLayerId::hat, true},
};

}  // namespace

std::span<const ItemCategory> ItemCategories()
{
    return categories;
}

const ItemCategory* CategoryOfKind(int kind)
{
    // The outfit kind has no row of its own; without this swap the search would end in null.
    if (kind == kind_outfit)
        kind = kind_hairstyle;
    for (const ItemCategory& category : categories)
        if (category.kind == kind)
            return &category;
    return nullptr;
}

const ItemCategory* CategoryOfCard(const CardCatalogue& catalogue, int card)
{
    return CategoryOfKind(catalogue.KindOf(card));
}

int FirstCardOfKind(const CardCatalogue& c, int kind)
{
    // Cards count from 1, so the last one is card_catalogue_size itself.
    for (int card = 1; card <= c.card_catalogue_size; ++card)
        if (c.KindOf(card) == kind)
            return card;
    return -1;
}

void CheckIfSelectionsOfFeaturesAreValid(const CardCatalogue& c, ItemSelection& s)
{
    const int hair_kind = c.KindOf(s.selected_hairstyle_card);
    // Three kinds may stand as the hairstyle. Unlike in repair below, -1 gets no exemption of its
    // own here.
    if (hair_kind != kind_hairstyle && hair_kind != kind_outfit && hair_kind != 3)
        s.selected_hairstyle_card = FirstCardOfKind(c, kind_hairstyle);
    // A card of -1 means nothing is selected and stays so. A wrong card also becomes -1 when the
    // catalogue has none of the kind.
    const auto repair = [&](int& card, int kind) {
        if (card != -1 && c.KindOf(card) != kind)
            card = FirstCardOfKind(c, kind);
    };
    // This field is in no table row, so the loop below would miss it.
    repair(s.special_hairstyle_card, kind_outfit);
    // Only the accessories are repaired: a dress or hat card is checked where it is read.
    for (const ItemCategory& category : categories)
        if (category.accessory && category.kind != kind_hat)
            repair(s.*category.selected_card, category.kind);
}
