// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The pack index and every entry's picture, as the game loads them.
#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AssetPack pack;
    if (!pack.Open(FuzzFile(data, size, "pack.obb")))
        return 0;
    QString error;
    if (!pack.ReadIndex(&error))
        return 0;
    for (std::size_t i = 0; i < pack.asset_names.size() && i < 16; ++i) {
        if (pack.Find(pack.asset_names[i]) > int(i))
            __builtin_trap();  // the first of a name is always the one found
        QByteArray bytes;
        if (!pack.ReadEntry(int(i), &bytes, &error))
            continue;
        if (bytes.size() > AssetPack::kMaxEntryBytes)
            __builtin_trap();
        QImage picture;
        DecodePackPicture(bytes, pack.asset_names[i], &picture, &error);
    }
    return 0;
}
