// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/card_catalogue.h"

#include <string>
#include <vector>

// Every picture the game loads from the asset pack, in one place: the item
// pictures come from the catalogue, the rest from the fixed table below. The
// art generator draws exactly this list and the tests check the pack against it.

enum class PictureGroup {
    doll,        // full-size doll pictures sharing one canvas (body, items, hairstyles)
    card,        // card-size pictures: item cards, the bare-doll card, arrows, the hand
    background,  // the scene's background plane
    icon,        // round icon buttons
    panel,       // about panel and exit question
    eyes,        // eyes and coloured eyes, at the doll canvas's scale
};

struct PictureName {
    std::string name;
    PictureGroup group;
};

namespace asset_name {
inline constexpr const char* pack_file_name = "main.0000001.com.tavenkor.Curlywink.obb";

inline constexpr const char* outfit_hair = "hair_022_big";
inline constexpr const char* outfit_dress = "dress_025_big";
inline constexpr const char* doll_card = "doll_001_small";
inline constexpr const char* arrow_back = "arrow_001_small";
inline constexpr const char* arrow_forward = "arrow_002_small";
inline constexpr const char* arrow_back_pressed = "arrow_003_small";
inline constexpr const char* arrow_forward_pressed = "arrow_004_small";
inline constexpr const char* background_start = "background_start_001";
inline constexpr const char* background_game = "background_001";
inline constexpr const char* body_white = "body_white_full_big";
inline constexpr const char* body_black = "body_black_full_big";
inline constexpr const char* eyes = "eyes_001";
inline constexpr const char* colored_eyes = "colored_eyes_001";
inline constexpr const char* about_panel = "about_curlywink_001";
inline constexpr const char* exit_panel = "exit_001";
inline constexpr const char* hand_point = "hand_point";

inline constexpr const char* about_icon = "about_icon_001";
inline constexpr const char* privacy_icon = "privacy_icon_001";
inline constexpr const char* settings_icon = "settings_icon_001";
inline constexpr const char* tools_icon_open = "tools_icon_001";
inline constexpr const char* tools_icon_closed = "tools_icon_002";
inline constexpr const char* camera_icon_on = "camera_icon_001";
inline constexpr const char* camera_icon_off = "camera_icon_002";
inline constexpr const char* camera_photo_icon = "camera_photo_icon_001";
inline constexpr const char* camera_front = "camera_front_001";
inline constexpr const char* camera_back = "camera_back_001";
inline constexpr const char* camera_resolutions_icon = "camera_resolutions_icon_001";
inline constexpr const char* colored_hair_on = "colored_hair_on_icon_001";
inline constexpr const char* colored_hair_off = "colored_hair_off_icon_001";
inline constexpr const char* colored_eyes_on = "colored_eyes_on_icon_001";
inline constexpr const char* colored_eyes_off = "colored_eyes_off_icon_001";
inline constexpr const char* colored_skin_on = "colored_skin_on_icon_001";
inline constexpr const char* colored_skin_off = "colored_skin_off_icon_001";
inline constexpr const char* sound_on = "sound_on_icon_001";
inline constexpr const char* sound_off = "sound_off_icon_001";
inline constexpr const char* music_volume_icon = "music_volume_icon_001";
inline constexpr const char* sound_effects_volume_icon = "sound_effects_volume_icon_001";
inline constexpr const char* answer_yes = "answer_yes_icon_001";
inline constexpr const char* answer_no = "answer_no_icon_001";
}  // namespace asset_name

// Hairstyles with a bow, a tiara, clips, a band or ties: those keep their own
// colours when the hair is recoloured, so they are drawn apart in
// "_big_accessory" and left out of the hairstyle's "_big_black".
bool HairstyleHasAccessory(int hairstyle_number);
std::string HairAccessoryPictureName(int hairstyle_number);

// Cards that show the doll herself (hairstyles, masks, make-ups and the bare
// doll's card) have a twin drawn with her dark skin, "<card>_black", which
// the strip blends in as the skin bar blends the dark body over the light one.
bool CardShowsTheDoll(const std::string& card_picture_name);
std::string DarkSkinCardName(const std::string& card_picture_name);

// The fixed names, each once.
const std::vector<PictureName>& FixedPictureNames();

// Every name the game can load: each catalogue card's "_small" (and its
// dark-skinned twin where it shows the doll) and "_big", each hairstyle's
// "_big_black" (and "_big_accessory" where it has one), then the fixed names
// and the bare doll's dark-skinned card. No duplicates.
std::vector<PictureName> AllPackPictureNames(const CardCatalogue& catalogue);
