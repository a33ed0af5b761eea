// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/asset_names.h"
#include "assets/card_catalogue.h"

#include <QImage>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace art {

// Every picture of `names` and the form's own ("#lips", "#lips_frames",
// "#start_image"), drawn on every core: first what stands on its own, then
// the cards and panels made from the finished doll pictures. Nothing, after
// a line on stderr, when a name has no drawing or a hairstyle's accessories
// and the game's list disagree.
// `program` names the tool in its messages.
std::optional<std::map<std::string, QImage>> DrawAllPictures(const CardCatalogue& catalogue,
                                                             const std::vector<PictureName>& names,
                                                             const char* program);

}  // namespace art
