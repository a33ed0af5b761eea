// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// curlywink_pack OUT.obb NAME=PICTURE_FILE...
// Packs picture files into the game's asset pack, in the order given.
#include "assets/asset_pack.h"

#include <QFile>

#include <cstdio>

// Reads each picture whole into memory and calls WriteAssetPack once, after the last, so a
// malformed argument or unreadable file ends the run before any packing; exit code 2 means bad
// usage, 1 a file failure.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.obb NAME=PICTURE_FILE...\n", argv[0]);
        return 2;
    }
    std::vector<AssetPackEntry> entries;
    for (int i = 2; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        const qsizetype eq = arg.indexOf('=');
        // The first '=' splits, so a=b=c.png gives name a and file b=c.png; -1 (no '=') and 0
        // (empty name) are both refused.
        if (eq <= 0) {
            std::fprintf(stderr, "not NAME=FILE: %s\n", argv[i]);
            return 2;
        }
        QFile file(arg.mid(eq + 1));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(arg.mid(eq + 1)));
            return 1;
        }
        entries.push_back({arg.left(eq).toStdString(), file.readAll()});
    }
    QString error;
    if (!WriteAssetPack(QString::fromLocal8Bit(argv[1]), entries, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
