// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

#include <string>
#include <vector>

// Which decoded pictures the game lets go of. A picture that is shown (worn
// by the doll, on a card, in the hairstyle's fade) or that a tap on the shown
// page may put on the doll is always kept: letting it go would free nothing
// or cost that tap a decode. The others share a byte budget: one larger than
// the whole budget goes, then the least recently used, until the rest fit.
struct KeptPicture {
    std::string name;
    qsizetype bytes = 0;
    bool always_kept = false;
};

// The names to let go of, in the order they go; `oldest_first` is in the order the
// pictures were last used, the least recent first.
std::vector<std::string> PicturesToLetGo(const std::vector<KeptPicture>& oldest_first, qsizetype budget_bytes);
