// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

// Kind codes that a card carries. Hats (12) and dresses (14) run in the
// opposite order to their categories; that is how the numbering has always been.
enum CardKindCode : int {
    kind_hairstyle = 0,
    kind_outfit = 2,
    kind_mask = 4,
    kind_makeup = 6,
    kind_earrings = 8,
    kind_necklace = 10,
    kind_hat = 12,
    kind_dress = 14,
};

// One numbered catalogue of every item card, built once at start.
struct CardCatalogue {
    int number_of_hairstyles = 40;
    int number_of_masks = 16;
    int number_of_makeups = 16;
    int number_of_earrings = 24;
    int number_of_necklaces = 16;
    int number_of_dresses = 24;
    int number_of_hats = 8;
    int number_of_cards = 144;
    int cards_per_page = 8;
    int number_of_card_pages = 18;
    int card_catalogue_size = 144;

    int hairstyles_start_index = 0;
    int masks_start_index = 0;
    int makeups_start_index = 0;
    int earrings_start_index = 0;
    int necklaces_start_index = 0;
    int dresses_start_index = 0;
    int hats_start_index = 0;

    std::vector<int> card_item_index;
    std::vector<int> card_kind;

    // The hairstyle whose card is the special outfit, and the dress that comes with it.
    static constexpr int outfit_card = 22;
    static constexpr int outfit_dress_number = 25;
    // Dress 24 is the full costume that hides hair, earrings, necklace and lips.
    static constexpr int costume_dress_number = 24;

    int KindOf(int card) const;
    // The picture family prefix of a card's category ("hair", "mask", ...), empty for no card.
    std::string FamilyOf(int card) const;
    // The category's start index for a card, or 0 for no card.
    int StartIndexOf(int card) const;
    // 1-based number of the card's item within its category.
    int ItemNumberOf(int card) const;
    int FirstCardOfPage(int page) const { return (page - 1) * cards_per_page + 1; }
    // The number within its category of the item on `card` (card_item_index
    // minus the category's start index), or 1 when it is below 0 or above `count`.
    int ItemNumberOr1(int card, int start_index, int count) const;
};

// The selected hairstyle card's number within the hairstyles, forced into 1 .. number_of_hairstyles.
int ClampedHairstyleNumber(const CardCatalogue& catalogue, int selected_hairstyle_card);

// Sets the counts and sizes of a fresh catalogue, then fills it as the game does at start.
CardCatalogue MakeCardCatalogue();
// Fills the item and kind arrays and the start indices from the counts.
void BuildCardCatalogue(CardCatalogue& catalogue);

// Picture name of an item: family, three-digit number, suffix ("hair", 7, "_small" -> hair_007_small).
std::string ItemPictureName(const std::string& family, int number, const std::string& suffix);
// The card picture ("_small") and the doll picture ("_big") of a catalogue card.
std::string CardPictureName(const CardCatalogue& catalogue, int card);
std::string DollPictureName(const CardCatalogue& catalogue, int card);

// What the doll wears, by card. -1 means none; the previous cards start at -2.
struct ItemSelection {
    int default_hairstyle = 15;
    int default_dress = 2;
    bool load_all_saved_settings = false;

    int selected_hairstyle_card = 15;
    int previous_hairstyle_card = -1;
    int special_hairstyle_card = -1;
    int previous_special_hairstyle_card = -2;
    int selected_mask_card = -1;
    int previous_mask_card = -2;
    int selected_makeup_card = -1;
    int previous_makeup_card = -2;
    int selected_earrings_card = -1;
    int previous_earrings_card = -2;
    int selected_necklace_card = -1;
    int previous_necklace_card = -2;
    // The start value 2 is no dress card; reading the saved settings replaces it.
    int selected_dress_card = 2;
    int previous_dress_card = 0;
    int dress_before_previous_card = 0;
    int selected_hat_card = -1;
    int previous_hat_card = -2;

    int hairstyle_number = 0;
    int mask_number = 0;
    int makeup_number = 0;
    int earrings_number = 0;
    int necklace_number = 0;
    int dress_number = 0;
    int hat_number = 0;

    int saved_hairstyle = 0;
    int saved_mask = 0;
    int saved_makeup = 0;
    int saved_hat = 0;
    int saved_earrings = 0;
    int saved_necklace = 0;
    int saved_dress = 0;
};
