// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/card_catalogue.h"
#include "core/doll_layer_id.h"

#include <span>

// One category of items: everything the catalogue, the saved outfit, the card
// strip, the doll and the start of the game need to know about it. The rows
// run in catalogue order, the order the cards are numbered in.
struct ItemCategory {
    CardKindCode kind;
    const char* family;  // picture names: family, three-digit number, suffix
    int CardCatalogue::*count;
    int CardCatalogue::*start_index;  // the card before the category's first
    int ItemSelection::*selected_card;
    int ItemSelection::*previous_card;
    int ItemSelection::*number;
    int ItemSelection::*saved;
    const char* ini_key;  // in the saved outfit
    int ini_order;        // where its key is written among the others
    DollLayerId layer;  // the doll layer its items are worn on
    // A worn accessory comes off at a second tap and is saved only on request;
    // the hairstyle and the dress are always worn.
    bool accessory;
};

// Every category, in catalogue order.
std::span<const ItemCategory> ItemCategories();
// The category of a kind code; the special outfit is a hairstyle. Null for none.
const ItemCategory* CategoryOfKind(int kind);
// The category of a catalogue card, null for no card.
const ItemCategory* CategoryOfCard(const CardCatalogue& catalogue, int card);
// The first card of a kind, -1 if the catalogue has none.
int FirstCardOfKind(const CardCatalogue& catalogue, int kind);

// Puts right any selection whose card has the wrong kind (the first card of the right kind).
void CheckIfSelectionsOfFeaturesAreValid(const CardCatalogue& catalogue, ItemSelection& selection);
