// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture of the game and writes the asset pack, the privacy page,
// the form's own pictures and the desktop's icons. The list of pictures is the
// game's own name list, so the pack can never miss one. Drawing is spread over
// the processor's cores; every picture depends only on its name, so the bytes
// are the same on every run. The contact sheets are a program of their own
// (contact_sheets_main.cpp), so the game's controls they show are not linked
// here and a change to them draws the pack again.
#include "all_pictures.h"
#include "art_kit.h"
#include "families.h"

#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/card_catalogue.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QGuiApplication>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using namespace art;

// True only when the file opened and write() accepted the full length. WriteOnly empties an
// existing file first, so a shorter new version leaves no old tail behind.
bool WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures of Curlywink.");
    parser.addHelpOption();
    parser.addOption({"share", "Folder of the pack and the privacy page.", "dir"});
    parser.addOption({"form-pictures", "Folder of the form's own pictures.", "dir"});
    parser.addOption({"app-icons", "Folder of the desktop's hicolor icon theme (optional).", "dir"});
    parser.process(app);
    const QString share = parser.value("share");
    const QString form = parser.value("form-pictures");
    const QString app_icons = parser.value("app-icons");
    if (share.isEmpty() || form.isEmpty()) {
        std::fprintf(stderr, "curlywink_art: --share and --form-pictures are needed\n");
        return 2;
    }
    if (!QDir().mkpath(share) || !QDir().mkpath(form)) {
        std::fprintf(stderr, "curlywink_art: cannot create the output folders\n");
        return 1;
    }
    // Fonts are set up once here, before the drawing threads use them.
    (void)QFont("URW Gothic").exactMatch();

    QElapsedTimer clock;
    clock.start();
    const CardCatalogue catalogue = MakeCardCatalogue();
    const std::vector<PictureName> names = AllPackPictureNames(catalogue);
    const std::optional<std::map<std::string, QImage>> drawn = DrawAllPictures(catalogue, names, "curlywink_art");
    if (!drawn)
        return 1;
    const std::map<std::string, QImage>& pictures = *drawn;

    // Encode in the name list's order.
    std::vector<QByteArray> bytes(names.size());
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w)
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < names.size(); i = next++)
                    bytes[i] = Png(pictures.at(names[i].name));
            });
        for (auto& t : threads)
            t.join();
    }
    std::vector<AssetPackEntry> entries;
    qint64 pack_bytes = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        pack_bytes += bytes[i].size();
        entries.push_back({names[i].name, bytes[i]});
    }
    QString error;
    if (!WriteAssetPack(share + "/" + asset_name::pack_file_name, entries, &error)) {
        std::fprintf(stderr, "curlywink_art: cannot write the pack: %s\n", qPrintable(error));
        return 1;
    }
    const bool ok = WriteFile(share + "/Curlywink_privacy_policy.html", PrivacyPage())
                    && WriteFile(form + "/start_image.png", Png(pictures.at("#start_image")))
                    && WriteFile(form + "/lips.png", Png(pictures.at("#lips")))
                    && WriteFile(form + "/lips_frames.png", Png(pictures.at("#lips_frames")));
    if (!ok) {
        std::fprintf(stderr, "curlywink_art: cannot write the page or the form's pictures\n");
        return 1;
    }
    std::printf("curlywink_art: pack of %zu pictures, %.1f MB, drawn in %.1f s\n", names.size(), pack_bytes / 1e6,
                clock.elapsed() / 1000.0);
    if (!app_icons.isEmpty() && !WriteAppIcons(app_icons, &error)) {
        std::fprintf(stderr, "curlywink_art: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
