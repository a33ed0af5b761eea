#include "assets/card_catalogue.h"

#include <cstdio>

CardCatalogue MakeCardCatalogue()
{
    CardCatalogue c;
    c.number_of_cards = c.number_of_hairstyles + c.number_of_masks + c.number_of_makeups
        + c.number_of_earrings + c.number_of_necklaces + c.number_of_dresses + c.number_of_hats;
    c.number_of_card_pages = (c.number_of_cards + c.cards_per_page - 1) / c.cards_per_page;
    c.card_catalogue_size = c.number_of_card_pages * c.cards_per_page;
    c.card_item_index.assign(c.card_catalogue_size + 1, 0);
    c.card_kind.assign(c.card_catalogue_size + 1, 0);
    BuildCardCatalogue(c);
    return c;
}

void BuildCardCatalogue(CardCatalogue& c)
{
    for (int i = 0; i <= c.card_catalogue_size; ++i) {
        c.card_item_index[i] = i;
        c.card_kind[i] = kind_hairstyle;
    }
    c.card_kind[CardCatalogue::outfit_card] = kind_outfit;

    int start = 0;
    const auto category = [&](int& start_index, int count, int kind) {
        start_index = start;
        for (int k = 1; k <= count && start + k <= c.card_catalogue_size; ++k)
            c.card_kind[start + k] = kind;
        start += count;
    };
    c.hairstyles_start_index = 0;
    start = c.number_of_hairstyles;
    category(c.masks_start_index, c.number_of_masks, kind_mask);
    category(c.makeups_start_index, c.number_of_makeups, kind_makeup);
    category(c.earrings_start_index, c.number_of_earrings, kind_earrings);
    category(c.necklaces_start_index, c.number_of_necklaces, kind_necklace);
    category(c.dresses_start_index, c.number_of_dresses, kind_dress);
    category(c.hats_start_index, c.number_of_hats, kind_hat);
}

int CardCatalogue::KindOf(int card) const
{
    if (card < 0 || card >= static_cast<int>(card_kind.size()))
        return -1;
    return card_kind[card];
}

int CardCatalogue::StartIndexOf(int card) const
{
    switch (KindOf(card)) {
    case kind_hairstyle:
    case kind_outfit: return hairstyles_start_index;
    case kind_mask: return masks_start_index;
    case kind_makeup: return makeups_start_index;
    case kind_earrings: return earrings_start_index;
    case kind_necklace: return necklaces_start_index;
    case kind_dress: return dresses_start_index;
    case kind_hat: return hats_start_index;
    default: return 0;
    }
}

std::string CardCatalogue::FamilyOf(int card) const
{
    switch (KindOf(card)) {
    case kind_hairstyle:
    case kind_outfit: return "hair";
    case kind_mask: return "mask";
    case kind_makeup: return "makeup";
    case kind_earrings: return "earrings";
    case kind_necklace: return "necklace";
    case kind_dress: return "dress";
    case kind_hat: return "hat";
    default: return {};
    }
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
    return n < 0 || n > count ? 1 : n;
}

std::string ItemPictureName(const std::string& family, int number, const std::string& suffix)
{
    char digits[16];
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
