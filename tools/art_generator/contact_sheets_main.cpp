// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the whole set and lays it out on contact sheets, one per family, for
// a person judging the art:
//   curlywink_contact_sheets <folder>
// The game never reads them. A program of its own: the sheets show the tools'
// controls as the game draws them, and the pack's drawing must not wait for
// (or be redone by) a change to those.
#include "all_pictures.h"
#include "contact_sheets.h"

#include "assets/asset_names.h"
#include "assets/card_catalogue.h"

#include <QElapsedTimer>
#include <QFont>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: curlywink_contact_sheets <folder>\n");
        return 2;
    }
    // Fonts are set up once here, before the drawing threads use them.
    (void)QFont("URW Gothic").exactMatch();

    QElapsedTimer clock;
    clock.start();
    const CardCatalogue catalogue = MakeCardCatalogue();
    const auto pictures = art::DrawAllPictures(catalogue, AllPackPictureNames(catalogue), "curlywink_contact_sheets");
    if (!pictures)
        return 1;
    QString error;
    if (!art::WriteContactSheets(arguments[1], *pictures, &error)) {
        std::fprintf(stderr, "curlywink_contact_sheets: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("curlywink_contact_sheets: contact sheets in %s (%.1f s)\n", qPrintable(arguments[1]),
                clock.elapsed() / 1000.0);
    return 0;
}
