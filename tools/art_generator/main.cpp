// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws every picture of the game and writes the asset pack, the privacy page,
// the form's own pictures and the contact sheets. The list of pictures is the
// game's own name list, so the pack can never miss one. Drawing is spread over
// the processor's cores; every picture depends only on its name, so the bytes
// are the same on every run.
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
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace art;

// Stage two closures keep a reference to the picture map, so a job must be run while that map is
// alive and unchanged. The closure runs on a worker thread.
struct Job {
    std::string name;
    std::function<QImage()> draw;
};

// Runs the jobs on every core, printing progress now and then.
void RunAll(const std::vector<Job>& jobs, std::vector<QImage>& out, const char* stage, int& done_total, int grand_total)
{
    // The result list gets its full size before a thread starts. It never grows afterwards, so
    // workers can write to different elements without a lock.
    out.assign(jobs.size(), QImage());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex print;
    // hardware_concurrency() may return 0 when the count is unknown; the floor of 1 then still
    // gives one worker to do the jobs.
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            // The atomic counter hands an index to one worker only, and a slow picture holds up
            // just its own thread. Each worker takes one index past the end before it stops: 3
            // jobs and 2 workers leave the counter at 5.
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                out[i] = jobs[i].draw();
                // done_total holds still while the workers read it. After a first stage of 100
                // jobs, the second stage counts from 101. Each d is unique, so a multiple of 25 is
                // reported once.
                const int d = ++done + done_total;
                if (d % 25 == 0 || d == grand_total) {
                    std::lock_guard<std::mutex> lock(print);
                    std::printf("  %s: %d/%d pictures\n", stage, d, grand_total);
                    std::fflush(stdout);
                }
            }
        });
    // The workers use this function's locals by reference, so they must all end before it returns.
    // After the joins, out is complete.
    for (auto& t : threads)
        t.join();
    // Raised only after the joins, because the workers read it without a lock.
    done_total += int(jobs.size());
}

// "hair_007_big" -> family "hair", number 7, suffix "_big".
bool SplitItemName(const std::string& name, std::string* family, int* number, std::string* suffix)
{
    // The outputs are written only when the whole check passes; on false the caller's values stay
    // as they were.
    const auto first = name.find('_');
    // At least three characters must follow the underscore. "hair_007" has the underscore at 4 and
    // length 8, so it passes with an empty suffix; "hair_07" has length 7 and fails.
    if (first == std::string::npos || name.size() < first + 4)
        return false;
    const std::string digits = name.substr(first + 1, 3);
    // With digits only, std::stoi cannot throw below. It reads base ten, so the leading zeros of
    // "007" are harmless.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    *family = name.substr(0, first);
    *number = std::stoi(digits);
    *suffix = name.substr(first + 4);
    return true;
}

// The drawing of one doll-canvas or stand-alone picture (no cards, no panels).
std::function<QImage()> FirstStageDrawing(const PictureName& picture)
{
    using namespace asset_name;
    const std::string& n = picture.name;
    if (n == body_white) return [] { return BodyPicture(Skin::light); };
    if (n == body_black) return [] { return BodyPicture(Skin::deep); };
    if (n == eyes) return [] { return EyesPicture(); };
    if (n == colored_eyes) return [] { return ColoredEyesPicture(); };
    if (n == background_start) return [] { return StartBackground(); };
    if (n == background_game) return [] { return GameBackground(); };
    // The name is captured by value although n is a reference, so the job owns its own copy of the
    // string.
    if (picture.group == PictureGroup::icon) return [n] { return IconPicture(n); };
    // An empty function means "not drawn here". main tests for it and leaves the name to the
    // second stage.
    if (picture.group != PictureGroup::doll)
        return {};
    std::string family, suffix;
    int number = 0;
    // A doll name of another shape is also passed on; if the second stage has no drawing for it
    // either, main stops with an error.
    if (!SplitItemName(n, &family, &number, &suffix))
        return {};
    // The two longer suffixes must be tested before the plain hair line below, which accepts
    // whatever suffix is left and would swallow them.
    if (family == "hair" && suffix == "_big_black") return [number] { return HairBlackPicture(number); };
    if (family == "hair" && suffix == "_big_accessory") return [number] { return HairAccessoryPicture(number); };
    if (family == "hair") return [number] { return HairPicture(number); };
    if (family == "mask") return [number] { return MaskPicture(number); };
    if (family == "makeup") return [number] { return MakeUpPicture(number); };
    if (family == "earrings") return [number] { return EarringsPicture(number); };
    if (family == "necklace") return [number] { return NecklacePicture(number); };
    if (family == "dress") return [number] { return DressPicture(number); };
    if (family == "hat") return [number] { return HatPicture(number); };
    return {};
}

// The map is captured by reference, not copied. It must outlive the returned function, and nothing
// may be inserted while the jobs run, since several threads read it at once.
std::function<QImage()> SecondStageDrawing(const PictureName& picture, const std::map<std::string, QImage>& doll)
{
    using namespace asset_name;
    const std::string& n = picture.name;
    if (n == doll_card) return [&doll] { return DollCard(doll); };
    // The first flag picks forward over back, the second picks the pressed look, so the four names
    // cover the four combinations.
    if (n == arrow_back) return [] { return ArrowCard(false, false); };
    if (n == arrow_forward) return [] { return ArrowCard(true, false); };
    if (n == arrow_back_pressed) return [] { return ArrowCard(false, true); };
    if (n == arrow_forward_pressed) return [] { return ArrowCard(true, true); };
    if (n == hand_point) return [] { return HandPointPicture(); };
    if (n == about_panel) return [&doll] { return AboutPanel(doll); };
    if (n == exit_panel) return [&doll] { return ExitPanel(doll); };
    std::string family, suffix;
    int number = 0;
    // The order of the tests matters: SplitItemName must succeed before suffix is compared, and
    // only then are family and number filled in for the card.
    if (picture.group == PictureGroup::card && SplitItemName(n, &family, &number, &suffix) && suffix == "_small")
        return [family, number, &doll] { return ItemCard(family, number, doll); };
    return {};
}

// True only when the file opened and write() accepted the full length. WriteOnly empties an
// existing file first, so a shorter new version leaves no old tail behind.
bool WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

// Returns 2 for a wrong mix of options, 1 when a check, a drawing or a write fails, and 0 on
// success. Files written before a failure stay on disk.
int main(int argc, char** argv)
{
    // Must exist before the first QFont, because Qt's font handling depends on the application
    // object.
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription("Draws the pictures of Curlywink.");
    parser.addHelpOption();
    parser.addOption({"share", "Folder of the pack and the privacy page.", "dir"});
    parser.addOption({"form-pictures", "Folder of the form's own pictures.", "dir"});
    parser.addOption({"contact-sheets", "Folder of the contact sheets (optional).", "dir"});
    parser.addOption({"app-icons", "Folder of the desktop's hicolor icon theme (optional).", "dir"});
    // process() ends the program by itself for --help and for unknown options, so the code below
    // sees only options that were understood.
    parser.process(app);
    const QString share = parser.value("share");
    const QString form = parser.value("form-pictures");
    const QString sheets = parser.value("contact-sheets");
    const QString app_icons = parser.value("app-icons");
    // The game's pictures come as one set; the contact sheets may be asked for on their own.
    const bool game_pictures = !share.isEmpty() || !form.isEmpty();
    // --share without --form-pictures is refused, and so is --app-icons alone. --contact-sheets
    // alone passes, and so does the full pair with or without sheets.
    if ((game_pictures && (share.isEmpty() || form.isEmpty())) || (!game_pictures && sheets.isEmpty())) {
        std::fprintf(stderr, "curlywink_art: --share and --form-pictures are needed, or --contact-sheets alone\n");
        return 2;
    }
    // mkpath() also succeeds when the folder is already there, so repeated runs are fine.
    if (game_pictures && (!QDir().mkpath(share) || !QDir().mkpath(form))) {
        std::fprintf(stderr, "curlywink_art: cannot create the output folders\n");
        return 1;
    }
    // Fonts are set up once here, before the drawing threads use them.
    (void)QFont("URW Gothic").exactMatch();

    QElapsedTimer clock;
    clock.start();
    const CardCatalogue catalogue = MakeCardCatalogue();
    const std::vector<PictureName> names = AllPackPictureNames(catalogue);
    // The game shows an accessory layer only for the styles it lists; a style
    // drawn with accessories but not listed would lose them on coloured hair.
    for (int n = 1; n <= catalogue.number_of_hairstyles; ++n)
        if (HairHasAccessories(n) != HairstyleHasAccessory(n)) {
            std::fprintf(stderr, "curlywink_art: hairstyle %d: its accessories and the game's list disagree\n", n);
            return 1;
        }

    // Stage one: everything that stands on its own.
    std::vector<Job> first;
    std::vector<Job> second;
    // Finished pictures by name. Only the main thread inserts, between the parallel runs; the
    // workers just read.
    std::map<std::string, QImage> pictures;
    for (const auto& picture : names)
        if (auto draw = FirstStageDrawing(picture))
            first.push_back({picture.name, draw});
    // The form's pictures and the gown of the special outfit are drawn with them.
    first.push_back({"#lips", [] { return LipsPicture(); }});
    // The names with "#" are keys for this run. The pack is built from names, so these three
    // pictures are drawn but go to the form's files instead.
    first.push_back({"#lips_frames", [] { return LipsFramesPicture(); }});
    first.push_back({"#start_image", [] { return StartBadgePicture(); }});
    // The 3 stands for the "#" pictures added above. Adding another one means raising it, or the
    // progress count runs past its total.
    const int total = int(names.size()) + 3;
    int done = 0;
    std::printf("curlywink_art: drawing %d pictures\n", total);
    std::vector<QImage> drawn;
    RunAll(first, drawn, "drawing", done, total);
    // drawn follows the order of first, so index i joins a name to its picture. This must happen
    // before the second run, which clears drawn and reads the doll pictures from the map.
    for (std::size_t i = 0; i < first.size(); ++i)
        pictures[first[i].name] = drawn[i];

    // Stage two: cards and panels, made from the finished doll pictures.
    for (const auto& picture : names)
        if (!pictures.count(picture.name)) {
            // Only names without a picture get here. The map itself must not change in this loop
            // or in the run after it, because the returned functions refer to it.
            auto draw = SecondStageDrawing(picture, pictures);
            if (!draw) {
                std::fprintf(stderr, "curlywink_art: no drawing for %s\n", picture.name.c_str());
                return 1;
            }
            second.push_back({picture.name, draw});
        }
    // done still holds the first stage's count, so the progress carries on towards the same total.
    RunAll(second, drawn, "drawing", done, total);
    for (std::size_t i = 0; i < second.size(); ++i)
        pictures[second[i].name] = drawn[i];

    // Encode in the name list's order.
    std::vector<QByteArray> bytes(names.size());
    {
        std::atomic<std::size_t> next{0};
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < std::max(1u, std::thread::hardware_concurrency()); ++w)
            threads.emplace_back([&] {
                // Same hand-out of indexes as in RunAll. at() only looks up, so the threads can
                // share the map, and each result goes to its own slot whatever the finishing
                // order.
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
    // Skipped when only contact sheets were asked for; the pictures are then still drawn and
    // encoded, but no pack is written.
    if (game_pictures && !WriteAssetPack(share + "/" + asset_name::pack_file_name, entries, &error)) {
        std::fprintf(stderr, "curlywink_art: cannot write the pack: %s\n", qPrintable(error));
        return 1;
    }
    // The && chain stops at the first failed write, and a run for contact sheets alone counts as
    // ok without writing.
    const bool ok = !game_pictures
        || (WriteFile(share + "/Curlywink_privacy_policy.html", PrivacyPage())
            && WriteFile(form + "/start_image.png", Png(pictures.at("#start_image")))
            && WriteFile(form + "/lips.png", Png(pictures.at("#lips")))
            && WriteFile(form + "/lips_frames.png", Png(pictures.at("#lips_frames"))));
    if (!ok) {
        std::fprintf(stderr, "curlywink_art: cannot write the page or the form's pictures\n");
        return 1;
    }
    if (game_pictures)
        std::printf("curlywink_art: pack of %zu pictures, %.1f MB, drawn in %.1f s\n", names.size(), pack_bytes / 1e6,
            clock.elapsed() / 1000.0);
    // Independent of the game's pictures, but the option check above still requires the full pair
    // or the contact sheets.
    if (!app_icons.isEmpty() && !WriteAppIcons(app_icons, &error)) {
        std::fprintf(stderr, "curlywink_art: %s\n", qPrintable(error));
        return 1;
    }
    if (!sheets.isEmpty()) {
        if (!WriteContactSheets(sheets, pictures, &error)) {
            std::fprintf(stderr, "curlywink_art: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("curlywink_art: contact sheets in %s (%.1f s)\n", qPrintable(sheets), clock.elapsed() / 1000.0);
    }
    return 0;
}
