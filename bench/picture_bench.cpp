// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What decoding the pack's pictures costs, the game's way (the fast PNG
// reader, then the conversion it keeps) beside Qt's reader alone:
//   curlywink_picture_bench [ROUNDS]
// prints the start background's decode, a doll picture's (hair_001_big) and
// every picture's decode summed,
// each the median of ROUNDS (default 5).
#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "bench_figures.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>

#include <cstdio>
#include <cstdlib>

namespace {

// The conversion to premultiplied ARGB counts towards the time. Bytes that cannot be read give a
// null image, which converts to another null image, so a bad picture does not stop the run.
QImage ByQtAlone(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The reason for a failed decode stays in a local and is dropped, so a picture that does not
// decode still adds its time and is not reported.
QImage TheGamesWay(const QByteArray& bytes, const std::string& name)
{
    QImage picture;
    QString why;
    DecodePackPicture(bytes, name, &picture, &why);
    return picture;
}

// Wall time of one call, from nanoseconds: 2,500,000 ns gives 2.5. The callers' lambdas drop the
// decoded image, so freeing it is timed too.
template <typename Decode>
double Milliseconds(Decode decode)
{
    QElapsedTimer clock;
    clock.start();
    decode();
    return double(clock.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Text that is not a number, 0 or a negative count gives one round, so the lists to be
    // summarised are never empty.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    AssetPack pack;
    QString error;
    if (!pack.Open(QDir(QStringLiteral(CURLYWINK_BENCH_SHARE_DIR)).filePath(asset_name::pack_file_name))
        || !pack.ReadIndex(&error)) {
        std::fprintf(stderr, "no pack: %s\n", qPrintable(error));
        return 1;
    }
    std::vector<std::pair<std::string, QByteArray>> pictures;
    QByteArray start;
    QByteArray doll;
    // Every entry is read before any clock starts, so the figures hold decoding without the
    // reading of the pack.
    for (std::size_t i = 0; i < pack.asset_names.size(); ++i) {
        QByteArray bytes;
        // An entry that cannot be read is left out, and the printed count of pictures leaves it
        // out too.
        if (!pack.ReadEntry(int(i), &bytes, &error))
            continue;
        if (pack.asset_names[i] == asset_name::background_start)
            start = bytes;
        if (pack.asset_names[i] == "hair_001_big")
            doll = bytes;
        pictures.emplace_back(pack.asset_names[i], bytes);
    }
    std::vector<double> start_game, start_qt, doll_game, doll_qt, all_game, all_qt;
    // Both readers take turns within each round, so a slow spell of the machine tends to fall on
    // both figures rather than on one.
    for (int round = 0; round < rounds; ++round) {
        start_game.push_back(Milliseconds([&] { TheGamesWay(start, asset_name::background_start); }));
        start_qt.push_back(Milliseconds([&] { ByQtAlone(start); }));
        doll_game.push_back(Milliseconds([&] { TheGamesWay(doll, "hair_001_big"); }));
        doll_qt.push_back(Milliseconds([&] { ByQtAlone(doll); }));
        // One measurement spans the whole list: the figure is a round's total, not a mean per
        // picture.
        all_game.push_back(Milliseconds([&] {
            for (const auto& [name, bytes] : pictures)
                TheGamesWay(bytes, name);
        }));
        all_qt.push_back(Milliseconds([&] {
            for (const auto& [name, bytes] : pictures)
                ByQtAlone(bytes);
        }));
    }
    std::printf("start background, the game's way   %7.1f ms   (Qt's reader %7.1f ms)\n", Summarise(start_game).median,
                Summarise(start_qt).median);
    std::printf("a doll picture, the game's way      %7.1f ms   (Qt's reader %7.1f ms)\n", Summarise(doll_game).median,
                Summarise(doll_qt).median);
    std::printf("all %zu pictures, the game's way  %7.1f ms   (Qt's reader %7.1f ms)\n", pictures.size(),
                Summarise(all_game).median, Summarise(all_qt).median);
    return 0;
}
