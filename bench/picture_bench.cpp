// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What decoding the pack's pictures costs, the game's way (the fast PNG
// reader, then the conversion it keeps) beside Qt's reader alone:
//   curlywink_picture_bench [ROUNDS]
// prints the start background's decode, a doll picture's (hair_001_big) and
// every picture's decode summed, each the median of ROUNDS (default 5); and
// each of the 40 hairstyles' pictures decoded in turn, kept as the game keeps
// them (so every decode takes fresh memory), beside the same decodes with
// each picture thrown away at once (its memory reused by the next).
//   curlywink_picture_bench hostile
// decodes pictures made to cost far more than their size (many compressed
// text chunks, image data inflating on past the rows), each in a process of
// its own, and prints its time and that process's peak memory.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "bench_figures.h"
#include "core/visible_bounds.h"
#include "support/png_fixture.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

// One hostile picture decoded the game's way in a child process: the time,
// the child's peak memory, and what came of it.
void DecodeApart(const char* what, const QByteArray& bytes)
{
    std::fflush(stdout);  // nothing of the parent's printed twice
    const pid_t child = ::fork();
    if (child == 0) {
        QImage picture;
        QString why;
        QElapsedTimer clock;
        clock.start();
        const bool decoded = DecodePackPicture(bytes, "hair_007_big", &picture, &why);
        std::printf("%-44s %8.1f KB  %8.1f ms  %s", what, bytes.size() / 1024.0, double(clock.nsecsElapsed()) / 1e6,
                    decoded ? "decoded" : qPrintable(why));
        std::fflush(stdout);
        ::_exit(0);
    }
    int status = 0;
    rusage usage {};
    ::wait4(child, &status, 0, &usage);
    std::printf("  peak %6.1f MB\n", double(usage.ru_maxrss) / 1024.0);
}

int Hostile()
{
    using namespace png_fixture;
    QByteArray rows;
    for (int y = 0; y < 16; ++y)
        rows += char(0) + QByteArray(16 * 4, char(y * 16));
    const QByteArray gamma = Chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4));
    const QByteArray texts = CompressedTexts(7900000);  // two chunks of 7.7 KB each
    for (const int pairs : {50, 500}) {
        QByteArray many;
        for (int i = 0; i < pairs; ++i)
            many += texts;
        const QByteArray label = QByteArray::number(2 * pairs) + " compressed texts of 7.9 MB each";
        DecodeApart(label.constData(), WithStream(16, 16, 8, 6, LongStream(rows, 0), gamma + many));
    }
    DecodeApart("16 x 16 with image data going on for 1 GB", WithStream(16, 16, 8, 6, LongStream(rows, qint64(1) << 30)));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "hostile") == 0)
        return Hostile();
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
    for (std::size_t i = 0; i < pack.asset_names.size(); ++i) {
        QByteArray bytes;
        if (!pack.ReadEntry(int(i), &bytes, &error))
            continue;
        if (pack.asset_names[i] == asset_name::background_start)
            start = bytes;
        if (pack.asset_names[i] == "hair_001_big")
            doll = bytes;
        pictures.emplace_back(pack.asset_names[i], bytes);
    }
    std::vector<double> start_game, start_qt, doll_game, doll_qt, all_game, all_qt;
    for (int round = 0; round < rounds; ++round) {
        start_game.push_back(Milliseconds([&] { TheGamesWay(start, asset_name::background_start); }));
        start_qt.push_back(Milliseconds([&] { ByQtAlone(start); }));
        doll_game.push_back(Milliseconds([&] { TheGamesWay(doll, "hair_001_big"); }));
        doll_qt.push_back(Milliseconds([&] { ByQtAlone(doll); }));
        std::vector<QImage> kept;  // as the game's cache keeps them
        all_game.push_back(Milliseconds([&] {
            for (const auto& [name, bytes] : pictures)
                kept.push_back(TheGamesWay(bytes, name));
        }));
        kept.clear();
        all_qt.push_back(Milliseconds([&] {
            for (const auto& [name, bytes] : pictures)
                ByQtAlone(bytes);
        }));
    }
    // The hairstyles' pictures one after another, as a child turns through their pages.
    std::vector<QByteArray> hair;
    for (int n = 1; n <= 40; ++n)
        for (const auto& [name, bytes] : pictures)
            if (name == ItemPictureName("hair", n, "_big"))
                hair.push_back(bytes);
    std::vector<double> hair_kept, hair_dropped;
    for (int round = 0; round < rounds; ++round) {
        std::vector<QImage> kept;
        for (const QByteArray& bytes : hair)
            hair_kept.push_back(Milliseconds([&] { kept.push_back(TheGamesWay(bytes, "hair_001_big")); }));
        kept.clear();
        for (const QByteArray& bytes : hair)
            hair_dropped.push_back(Milliseconds([&] { TheGamesWay(bytes, "hair_001_big"); }));
    }
    // A hair picture kept as its visible part while nobody shows it, made whole again when worn.
    std::vector<double> made_whole;
    qsizetype whole_bytes = 0, part_bytes = 0;
    for (int round = 0; round < rounds; ++round) {
        std::vector<QImage> worn;
        for (const QByteArray& bytes : hair) {
            const QImage part = VisiblePartOf(TheGamesWay(bytes, "hair_001_big"));
            made_whole.push_back(Milliseconds([&] { worn.push_back(WholePictureOf(part)); }));
            whole_bytes += worn.back().sizeInBytes();
            part_bytes += part.sizeInBytes();
        }
    }
    const Figures kept = Summarise(hair_kept);
    const Figures dropped = Summarise(hair_dropped);
    std::printf("%zu hair pictures, each kept          median %5.1f ms  90th %5.1f ms\n", hair.size(), kept.median,
                kept.p90);
    std::printf("%zu hair pictures, each thrown away   median %5.1f ms  90th %5.1f ms  (not the game's way)\n",
                hair.size(), dropped.median, dropped.p90);
    std::printf("%zu hair pictures made whole from their part   median %5.2f ms  90th %5.2f ms  (the part %.0f %% of it)\n",
                hair.size(), Summarise(made_whole).median, Summarise(made_whole).p90,
                100.0 * double(part_bytes) / double(std::max<qsizetype>(1, whole_bytes)));
    std::printf("start background, the game's way   %7.1f ms   (Qt's reader %7.1f ms)\n", Summarise(start_game).median,
                Summarise(start_qt).median);
    std::printf("a doll picture, the game's way      %7.1f ms   (Qt's reader %7.1f ms)\n", Summarise(doll_game).median,
                Summarise(doll_qt).median);
    std::printf("all %zu pictures, kept, the game's way %7.1f ms   (Qt's reader %7.1f ms)\n", pictures.size(),
                Summarise(all_game).median, Summarise(all_qt).median);
    return 0;
}
