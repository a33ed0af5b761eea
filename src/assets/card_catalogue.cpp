// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/card_catalogue.h"

#include "assets/item_categories.h"

#include <cstdio>

// Numbers the item cards from 1, category after category, and answers which kind, item and picture
// belongs to a card. MakeCardCatalogue sums the categories' counts and sizes the arrays, then
// BuildCardCatalogue fills them and sets the start indices. The lookups go from card to kind to
// category, and the picture names are made from their results.
CardCatalogue MakeCardCatalogue()
{
    CardCatalogue c;
    c.number_of_cards = 0;
    for (const ItemCategory& category : ItemCategories())
        c.number_of_cards += c.*category.count;
    // Rounds up to whole pages: 144 cards at 8 a page make 18, and 145 would make 19.
    c.number_of_card_pages = (c.number_of_cards + c.cards_per_page - 1) / c.cards_per_page;
    c.card_catalogue_size = c.number_of_card_pages * c.cards_per_page;
    // One slot more than there are cards, so that a card's number is its index; slot 0 is spare.
    c.card_item_index.assign(c.card_catalogue_size + 1, 0);
    c.card_kind.assign(c.card_catalogue_size + 1, 0);
    BuildCardCatalogue(c);
    return c;
}

void BuildCardCatalogue(CardCatalogue& c)
{
    // Both arrays must already have card_catalogue_size + 1 elements; they are not resized here.
    for (int i = 0; i <= c.card_catalogue_size; ++i) {
        c.card_item_index[i] = i;
        c.card_kind[i] = kind_hairstyle;
    }
    c.card_kind[CardCatalogue::outfit_card] = kind_outfit;

    // The categories follow each other in catalogue order; the hairstyles keep their cards as they are.
    int start = 0;
    for (const ItemCategory& category : ItemCategories()) {
        const int count = c.*category.count;
        // The start is the card before the category's first: 16 items starting at 40 own cards 41
        // to 56.
        c.*category.start_index = start;
        // Writing the hairstyles' kind here would wipe out the outfit card's own kind set above.
        if (category.kind != kind_hairstyle)
            for (int k = 1; k <= count && start + k <= c.card_catalogue_size; ++k)
                c.card_kind[start + k] = category.kind;
        start += count;
    }
}

int CardCatalogue::KindOf(int card) const
{
    if (card < 0 || card >= static_cast<int>(card_kind.size()))
        return -1;
    return card_kind[card];
}

int CardCatalogue::StartIndexOf(int card) const
{
    const ItemCategory* category = CategoryOfKind(KindOf(card));
    return category ? this->*category->start_index : 0;
}

std::string CardCatalogue::FamilyOf(int card) const
{
    const ItemCategory* category = CategoryOfKind(KindOf(card));
    return category ? category->family : std::string();
}

int CardCatalogue::ItemNumberOf(int card) const
{
    if (KindOf(card) < 0)
        return 0;
    return card_item_index[card] - StartIndexOf(card);
}

int CardCatalogue::ItemNumberOr1(int card, int start_index, int count) const
{
    if (card < 0 || card >= static_cast<int>(card_item_index.size()))
        return 1;
    const int n = card_item_index[std::size_t(card)] - start_index;
    // A 0 passes through here, unlike in ClampedHairstyleNumber, which turns it into 1.
    return n < 0 || n > count ? 1 : n;
}

int ClampedHairstyleNumber(const CardCatalogue& c, int card)
{
    const int n = card - c.hairstyles_start_index;
    return n < 1 || n > c.number_of_hairstyles ? 1 : n;
}

std::string ItemPictureName(const std::string& family, int number, const std::string& suffix)
{
    char digits[16];
    // Three digits are the least width, not a limit: 7 gives 007, and 1234 stays whole.
    std::snprintf(digits, sizeof digits, "%03d", number);
    return family + "_" + digits + suffix;
}

std::string CardPictureName(const CardCatalogue& catalogue, int card)
{
    return ItemPictureName(catalogue.FamilyOf(card), catalogue.ItemNumberOf(card), "_small");
}

std::string DollPictureName(const CardCatalogue& catalogue, int card)
{
    return ItemPictureName(catalogue.FamilyOf(card), catalogue.ItemNumberOf(card), "_big");
}
