// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

// Builds the list of picture names the game can load, each with its group, from the card catalogue
// and a fixed table. AllPackPictureNames walks the cards and asks the small rules here which cards
// need a dark-skinned twin and which hairstyles an accessory picture. Nothing but constant tables
// is kept between calls, so the functions may be called in any order.
bool HairstyleHasAccessory(int n)
{
    // These are item numbers within the hairstyles, not card numbers. A number added here makes
    // AllPackPictureNames list an accessory picture for it, so the pack must then hold one.
    static constexpr int with_accessory[] = {5, 7, 8, 9, 10, 11, 15, 16, 18, 19, 22, 23, 25, 27, 31, 35, 36, 37, 39};
    return std::find(std::begin(with_accessory), std::end(with_accessory), n) != std::end(with_accessory);
}

std::string HairAccessoryPictureName(int n)
{
    return ItemPictureName("hair", n, "_big_accessory");
}

bool CardShowsTheDoll(const std::string& name)
{
    if (name == asset_name::doll_card)
        return true;
    constexpr std::string_view small = "_small";
    // The length is tested first: for a shorter name the subtraction would wrap round and compare
    // would throw. "hair_007_small" passes, "hair_007_big" does not.
    if (name.size() < small.size() || name.compare(name.size() - small.size(), small.size(), small) != 0)
        return false;
    for (const std::string_view family : {"hair_", "mask_", "makeup_"})
        if (name.starts_with(family))
            return true;
    return false;
}

std::string DarkSkinCardName(const std::string& name)
{
    return name + "_black";
}

const std::vector<PictureName>& FixedPictureNames()
{
    using namespace asset_name;
    using G = PictureGroup;
    // Built on the first call and kept to the program's end, so the reference handed out stays
    // valid.
    static const std::vector<PictureName> names = {
        {outfit_hair, G::doll}, {outfit_dress, G::doll},
        {doll_card, G::card}, {arrow_back, G::card}, {arrow_forward, G::card},
        {arrow_back_pressed, G::card}, {arrow_forward_pressed, G::card},
        {background_start, G::background}, {background_game, G::background},
        {body_white, G::doll}, {body_black, G::doll},
        {eyes, G::eyes}, {colored_eyes, G::eyes},
        {about_icon, G::icon}, {privacy_icon, G::icon}, {settings_icon, G::icon},
        {tools_icon_open, G::icon}, {tools_icon_closed, G::icon},
        {camera_icon_on, G::icon}, {camera_icon_off, G::icon}, {camera_photo_icon, G::icon},
        {camera_front, G::icon}, {camera_back, G::icon}, {camera_resolutions_icon, G::icon},
        {colored_hair_on, G::icon}, {colored_hair_off, G::icon},
        {colored_eyes_on, G::icon}, {colored_eyes_off, G::icon},
        {colored_skin_on, G::icon}, {colored_skin_off, G::icon},
        {sound_on, G::icon}, {sound_off, G::icon},
        {music_volume_icon, G::icon}, {sound_effects_volume_icon, G::icon},
        {answer_yes, G::icon}, {answer_no, G::icon},
        {about_panel, G::panel}, {exit_panel, G::panel},
        {hand_point, G::card},
    };
    return names;
}

std::vector<PictureName> AllPackPictureNames(const CardCatalogue& catalogue)
{
    std::vector<PictureName> all;
    std::set<std::string> seen;
    // The first group given to a name wins. "hair_022_big" comes from its card and again from the
    // fixed table, yet goes in once.
    const auto add = [&](const std::string& name, PictureGroup group) {
        if (seen.insert(name).second)
            all.push_back({name, group});
    };
    for (int card = 1; card <= catalogue.number_of_cards; ++card) {
        const std::string card_picture = CardPictureName(catalogue, card);
        add(card_picture, PictureGroup::card);
        if (CardShowsTheDoll(card_picture))
            add(DarkSkinCardName(card_picture), PictureGroup::card);
        add(DollPictureName(catalogue, card), PictureGroup::doll);
        // Hairstyle 7 yields hair_007_small, hair_007_small_black, hair_007_big,
        // hair_007_big_black and hair_007_big_accessory, in that order.
        if (catalogue.FamilyOf(card) == "hair") {
            const int n = catalogue.ItemNumberOf(card);
            add(ItemPictureName("hair", n, "_big_black"), PictureGroup::doll);
            if (HairstyleHasAccessory(n))
                add(HairAccessoryPictureName(n), PictureGroup::doll);
        }
    }
    for (const auto& fixed : FixedPictureNames())
        add(fixed.name, fixed.group);
    add(DarkSkinCardName(asset_name::doll_card), PictureGroup::card);
    return all;
}
