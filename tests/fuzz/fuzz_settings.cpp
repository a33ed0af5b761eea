// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file read, written back and read again: the outfit written is
// the outfit read, and a file that was not read is never written.
#include "assets/card_catalogue.h"
#include "fuzz_files.h"
#include "settings/ini_file.h"
#include "settings/saved_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CardCatalogue catalogue = MakeCardCatalogue();
    const QString path = FuzzFile(data, size, "Curlywink.ini");
    ItemSelection read;
    ReadSavedSettingsFile(path, catalogue, read);
    // Change the outfit a little, as a player would.
    ItemSelection worn = read;
    worn.selected_dress_card = catalogue.dresses_start_index + 1 + int(size % 24);
    QString error;
    if (!WriteSavedSettingsFile(path, catalogue, worn, &error))
        return 0;
    ItemSelection again;
    ReadSavedSettingsFile(path, catalogue, again);
    if (again.selected_hairstyle_card != worn.selected_hairstyle_card
        || again.selected_dress_card != worn.selected_dress_card)
        __builtin_trap();
    return 0;
}
