// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The drawing of the whole set, shared by the pack and the contact sheets.
// Every picture depends only on its name, so the bytes are the same on every
// run however the work is spread over the cores.
#include "all_pictures.h"

#include "art_kit.h"
#include "families.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace art;

struct Job {
    std::string name;
    std::function<QImage()> draw;
};

// Runs the jobs on every core, printing progress now and then.
void RunAll(const std::vector<Job>& jobs, std::vector<QImage>& out, const char* stage, int& done_total, int grand_total)
{
    out.assign(jobs.size(), QImage());
    std::atomic<std::size_t> next{0};
    std::atomic<int> done{0};
    std::mutex print;
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < jobs.size(); i = next++) {
                out[i] = jobs[i].draw();
                const int d = ++done + done_total;
                if (d % 25 == 0 || d == grand_total) {
                    std::lock_guard<std::mutex> lock(print);
                    std::printf("  %s: %d/%d pictures\n", stage, d, grand_total);
                    std::fflush(stdout);
                }
            }
        });
    for (auto& t : threads)
        t.join();
    done_total += int(jobs.size());
}

// "hair_007_big" -> family "hair", number 7, suffix "_big".
bool SplitItemName(const std::string& name, std::string* family, int* number, std::string* suffix)
{
    const auto first = name.find('_');
    if (first == std::string::npos || name.size() < first + 4)
        return false;
    const std::string digits = name.substr(first + 1, 3);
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
    if (picture.group == PictureGroup::icon) return [n] { return IconPicture(n); };
    if (picture.group != PictureGroup::doll)
        return {};
    std::string family, suffix;
    int number = 0;
    if (!SplitItemName(n, &family, &number, &suffix))
        return {};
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

std::function<QImage()> SecondStageDrawing(const PictureName& picture, const std::map<std::string, QImage>& doll)
{
    using namespace asset_name;
    const std::string& n = picture.name;
    if (n == doll_card) return [&doll] { return DollCard(doll); };
    if (n == DarkSkinCardName(doll_card)) return [&doll] { return DollCard(doll, Skin::deep); };
    if (n == arrow_back) return [] { return ArrowCard(false, false); };
    if (n == arrow_forward) return [] { return ArrowCard(true, false); };
    if (n == arrow_back_pressed) return [] { return ArrowCard(false, true); };
    if (n == arrow_forward_pressed) return [] { return ArrowCard(true, true); };
    if (n == hand_point) return [] { return HandPointPicture(); };
    if (n == about_panel) return [&doll] { return AboutPanel(doll); };
    if (n == exit_panel) return [&doll] { return ExitPanel(doll); };
    std::string family, suffix;
    int number = 0;
    if (picture.group == PictureGroup::card && SplitItemName(n, &family, &number, &suffix) && suffix == "_small")
        return [family, number, &doll] { return ItemCard(family, number, doll); };
    if (picture.group == PictureGroup::card && SplitItemName(n, &family, &number, &suffix) && suffix == "_small_black")
        return [family, number, &doll] { return ItemCard(family, number, doll, Skin::deep); };
    return {};
}

}  // namespace

namespace art {

std::optional<std::map<std::string, QImage>> DrawAllPictures(
    const CardCatalogue& catalogue, const std::vector<PictureName>& names, const char* program)
{
    // The game shows an accessory layer only for the styles it lists; a style
    // drawn with accessories but not listed would lose them on coloured hair.
    for (int n = 1; n <= catalogue.number_of_hairstyles; ++n)
        if (HairHasAccessories(n) != HairstyleHasAccessory(n)) {
            std::fprintf(stderr, "%s: hairstyle %d: its accessories and the game's list disagree\n", program, n);
            return std::nullopt;
        }

    // Stage one: everything that stands on its own.
    std::vector<Job> first;
    std::vector<Job> second;
    std::map<std::string, QImage> pictures;
    for (const auto& picture : names)
        if (auto draw = FirstStageDrawing(picture))
            first.push_back({picture.name, draw});
    // The form's pictures and the gown of the special outfit are drawn with them.
    first.push_back({"#lips", [] { return LipsPicture(); }});
    first.push_back({"#lips_frames", [] { return LipsFramesPicture(); }});
    first.push_back({"#start_image", [] { return StartBadgePicture(); }});
    const int total = int(names.size()) + 3;
    int done = 0;
    std::printf("%s: drawing %d pictures\n", program, total);
    std::vector<QImage> drawn;
    RunAll(first, drawn, "drawing", done, total);
    for (std::size_t i = 0; i < first.size(); ++i)
        pictures[first[i].name] = drawn[i];

    // Stage two: cards and panels, made from the finished doll pictures.
    for (const auto& picture : names)
        if (!pictures.count(picture.name)) {
            auto draw = SecondStageDrawing(picture, pictures);
            if (!draw) {
                std::fprintf(stderr, "%s: no drawing for %s\n", program, picture.name.c_str());
                return std::nullopt;
            }
            second.push_back({picture.name, draw});
        }
    RunAll(second, drawn, "drawing", done, total);
    for (std::size_t i = 0; i < second.size(); ++i)
        pictures[second[i].name] = drawn[i];
    return pictures;
}

}  // namespace art
