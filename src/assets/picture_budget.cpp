// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/picture_budget.h"

// Adds up the pictures not always kept, then picks names in two passes, each stopping once the
// rest fit. It only names them; removing them is left to the caller.
std::vector<std::string> PicturesToLetGo(const std::vector<KeptPicture>& oldest_first, qsizetype budget_bytes)
{
    // With a budget of 10 and sizes 3, 12 and 4, this reaches 9; dropping the 12 gives -3, so the
    // older 3 stays.
    qsizetype over = -budget_bytes;
    for (const KeptPicture& picture : oldest_first)
        if (!picture.always_kept)
            over += picture.bytes;
    std::vector<std::string> let_go;
    // One that can never fit goes first, so it takes nothing else with it.
    std::vector<bool> gone(oldest_first.size(), false);
    for (std::size_t i = 0; i < oldest_first.size() && over > 0; ++i)
        if (!oldest_first[i].always_kept && oldest_first[i].bytes > budget_bytes) {
            gone[i] = true;
            let_go.push_back(oldest_first[i].name);
            over -= oldest_first[i].bytes;
        }
    for (std::size_t i = 0; i < oldest_first.size() && over > 0; ++i)
        if (!oldest_first[i].always_kept && !gone[i]) {
            let_go.push_back(oldest_first[i].name);
            over -= oldest_first[i].bytes;
        }
    return let_go;
}
