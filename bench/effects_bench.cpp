// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the doll's picture effects take on real pictures: each colour
// effect at the hair picture's own size and at the size it is drawn on a
// 1920 x 1080 window, and every 20 ms tick of a hairstyle's blur transition.
// The blur is measured both as built (OpenCV) and as plain QImage code doing
// the same steps, which is what decided between them.
//
//   curlywink_effects_bench [--threads N]

#include "assets/asset_pack.h"
#include "effects/effect_cache.h"
#include "effects/image_effects.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// With premultiplied colour, transparent pixels add no colour of their own when neighbours are
// averaged. The plain code below also relies on four bytes per pixel.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

struct Timing {
    double median_ms;
    double worst_ms;
};

// The default of 41 runs is odd, so index 20 is the true middle of the sorted times. The first,
// untimed call is not among them.
Timing Measure(const std::function<void()>& work, int runs = 41) {
    work();  // warm up caches and allocators
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

// Gives a null image whenever a step fails: pack or index unreadable, name not found, entry
// unreadable or not a picture. main() tests for that and draws its own pictures instead.
QImage LoadFromPack(const char* name) {
    AssetPack pack;
    QString error;
    if (!pack.Open(QStringLiteral(CURLYWINK_BENCH_SHARE_DIR "/main.0000001.com.tavenkor.Curlywink.obb")) ||
        !pack.ReadIndex(&error))
        return {};
    const int index = pack.Find(name);
    QByteArray bytes;
    if (index < 0 || !pack.ReadEntry(index, &bytes, &error)) return {};
    return QImage::fromData(bytes).convertToFormat(kFormat);
}

// Stand-in when the pack has not been built: a hair-like shape on transparency.
QImage DrawnHair(QColor colour) {
    // The ellipse centres swing between x = 150 and 650 and run down from y = 300 to 885, so every
    // ellipse stays inside the picture with a transparent margin, and the blur has soft edges to
    // work on.
    QImage image(803, 1173, kFormat);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(colour.darker(100 + (i % 5) * 15));
        painter.drawEllipse(QPointF(400 + 250 * std::sin(i * 0.7), 300 + i * 15), 120.0, 260.0);
    }
    return image;
}

// ---- The same blur steps in plain QImage code, for comparison -------------

void PlainBoxRows(const QImage& source, QImage& target, int radius) {
    const int width = source.width();
    // Division by the box width as a 24-bit fixed-point factor. The largest product, 255 << 24
    // plus the rounding half, still fits in 32 bits.
    const unsigned scale = (1u << 24) / (2 * radius + 1);
    for (int y = 0; y < source.height(); ++y) {
        const uchar* s = source.constScanLine(y);
        uchar* d = target.scanLine(y);
        unsigned sum[4];
        for (int c = 0; c < 4; ++c) {
            // The edge pixel stands in for those left of the picture, so it counts radius times
            // for them and once for itself.
            sum[c] = s[c] * unsigned(radius + 1);
            for (int i = 1; i <= radius; ++i) sum[c] += s[std::min(i, width - 1) * 4 + c];
        }
        for (int x = 0; x < width; ++x) {
            // The sum slides along the row: one pixel enters and one leaves per step, so the cost
            // per pixel does not grow with the radius. Both positions are clamped to the row,
            // which repeats the edge pixels.
            const uchar* add = s + std::min(x + radius + 1, width - 1) * 4;
            const uchar* drop = s + std::max(x - radius, 0) * 4;
            for (int c = 0; c < 4; ++c) {
                d[x * 4 + c] = uchar((sum[c] * scale + (1u << 23)) >> 24);
                // The difference may wrap below zero, but unsigned arithmetic wraps back: a sum of
                // 500 with 10 entering and 200 leaving becomes 310.
                sum[c] += unsigned(add[c]) - unsigned(drop[c]);
            }
        }
    }
}

// The same sliding sum downwards, with one sum for each byte of a row, so memory is read row by
// row and not column by column. Source and target must be different images, because rows already
// passed are read again when they leave the box.
void PlainBoxColumns(const QImage& source, QImage& target, int radius) {
    const int bytes = source.width() * 4;
    const int height = source.height();
    const unsigned scale = (1u << 24) / (2 * radius + 1);
    std::vector<unsigned> sum(bytes);
    for (int i = 0; i < bytes; ++i) sum[i] = source.constScanLine(0)[i] * unsigned(radius + 1);
    for (int k = 1; k <= radius; ++k) {
        const uchar* s = source.constScanLine(std::min(k, height - 1));
        for (int i = 0; i < bytes; ++i) sum[i] += s[i];
    }
    for (int y = 0; y < height; ++y) {
        const uchar* add = source.constScanLine(std::min(y + radius + 1, height - 1));
        const uchar* drop = source.constScanLine(std::max(y - radius, 0));
        uchar* d = target.scanLine(y);
        for (int i = 0; i < bytes; ++i) {
            d[i] = uchar((sum[i] * scale + (1u << 23)) >> 24);
            sum[i] += unsigned(add[i]) - unsigned(drop[i]);
        }
    }
}

// The two buffers take turns, rows from a into b and columns from b into a, so each pass ends with
// its result in a. Repeated box passes come close to a Gaussian blur.
QImage PlainBlur(const QImage& source, int radius, int passes = 3) {
    QImage a = source.copy();
    QImage b(source.size(), kFormat);
    for (int pass = 0; pass < passes; ++pass) {
        PlainBoxRows(a, b, radius);
        PlainBoxColumns(b, a, radius);
    }
    return a;
}

// Both pictures must have the same size and four bytes per pixel, and the weight must lie between
// 0 and 1, or 256 - w would wrap. At 0.5, w is 128, and 100 and 200 give 38528 >> 8 = 150. Weights
// 0 and 1 return one picture exactly.
QImage PlainBlend(const QImage& from, const QImage& to, double weight) {
    QImage out(from.size(), kFormat);
    const unsigned w = unsigned(std::lround(weight * 256));
    for (int y = 0; y < from.height(); ++y) {
        const uchar* f = from.constScanLine(y);
        const uchar* t = to.constScanLine(y);
        uchar* o = out.scanLine(y);
        for (int i = 0; i < from.width() * 4; ++i) o[i] = uchar((f[i] * (256 - w) + t[i] * w + 128) >> 8);
    }
    return out;
}

// One tick of the transition done the same way as the game's, in plain code:
// blend the reduced copies, blur, scale back with Qt's smooth scaling.
QImage PlainTransitionTick(const std::vector<QImage>& from_levels, const std::vector<QImage>& to_levels,
                           double progress) {
    const QSize size = from_levels[0].size();
    const double p = progress / 100.0;
    const double spread = BlurTransitionSpread(progress, size);
    // A spread under one pixel is not worth a blur, so the full-size pictures are just blended.
    if (spread < 1.0) return PlainBlend(from_levels[0], to_levels[0], p);
    // The wider the blur, the smaller the copy it runs on. From level 1 on, the spread left after
    // dividing by the factor starts at 1.25 pixels, enough to hide the lost detail when scaled
    // back.
    const int level = spread < 2.5 ? 0 : spread < 5.0 ? 1 : spread < 10.0 ? 2 : 3;
    const int factor = 1 << level;
    const double s = spread / factor;
    const int passes = level == 0 ? 1 : 2;
    // A box of radius r has variance (r * r + r) / 3, and passes add up, so this solves for the r
    // that gives s squared. A spread of 4 uses level 1, so s is 2; with two passes the radius is
    // sqrt(6.25) - 0.5 = 2.
    const int radius = std::max(1, int(std::lround(std::sqrt(3.0 * s * s / passes + 0.25) - 0.5)));
    QImage work = PlainBlur(PlainBlend(from_levels[level], to_levels[level], p), radius, passes);
    return level == 0 ? work : work.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Entry i is reduced by 1 << i, which is how PlainTransitionTick() indexes it. Adding factor - 1
// before dividing keeps even a one-pixel side from becoming 0; a width of 803 gives 402 at half
// size.
std::vector<QImage> PlainLevels(const QImage& image) {
    std::vector<QImage> levels{image};
    for (int factor : {2, 4, 8})
        levels.push_back(image.scaled((image.size() + QSize(factor - 1, factor - 1)) / factor,
                                      Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return levels;
}

// The progress of every tick of one transition: 20 ms apart until the first
// tick past 1500 ms.
std::vector<double> TickProgresses() {
    std::vector<double> progresses;
    // Gives 76 values, from 1.33 up to 100. The ticks at 1500 and 1520 ms both give 100, the
    // second through the cap.
    for (int elapsed = 20; elapsed <= 1520; elapsed += 20) progresses.push_back(std::min(100.0, elapsed * 100.0 / 1500));
    return progresses;
}

// Five runs over all progresses, sorted together: the median is a typical tick and the worst is
// the dearest one. There is no warm-up call, so first-use costs can show in the worst figure.
Timing MeasureRun(const std::function<void(double)>& tick, const std::vector<double>& progresses) {
    std::vector<double> times;
    for (int repeat = 0; repeat < 5; ++repeat)
        for (double progress : progresses) {
            QElapsedTimer timer;
            timer.start();
            tick(progress);
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void Row(const char* what, Timing timing) {
    std::printf("  %-44s %7.2f ms  (worst %6.2f)\n", what, timing.median_ms, timing.worst_ms);
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // The effects put OpenCV on one thread at their first blur; --threads N
    // overrides that afterwards to show what the worker pool would do.
    (void)BlurPremultiplied(QImage(64, 64, kFormat), 2.0);
    // indexOf() gives -1 when the option is missing; the option as the last word, without a
    // number, is ignored too.
    const int threads_at = static_cast<int>(arguments.indexOf(QStringLiteral("--threads")));
    if (threads_at >= 0 && threads_at + 1 < arguments.size()) cv::setNumThreads(arguments[threads_at + 1].toInt());

    QImage hair = LoadFromPack("hair_007_big");
    QImage next_hair = LoadFromPack("hair_012_big");
    const bool from_pack = !hair.isNull() && !next_hair.isNull();
    // If either picture is missing both are drawn, so a pack picture is never paired with a drawn
    // one.
    if (!from_pack) {
        hair = DrawnHair(QColor(160, 90, 40));
        next_hair = DrawnHair(QColor(230, 200, 90));
    }
    std::printf("pictures: %s, %dx%d; OpenCV threads: %d\n", from_pack ? "hair_007_big -> hair_012_big from the pack" : "drawn stand-ins",
                hair.width(), hair.height(), cv::getNumThreads());

    const std::vector<double> progresses = TickProgresses();
    for (QSize size : {hair.size(), QSize(600, 880)}) {
        const QImage from = hair.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Scaled to the size of the first picture, because blending walks both pixel by pixel.
        const QImage to = next_hair.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        std::printf("\n%d x %d\n", size.width(), size.height());
        Row("FillRgbEffect", Measure([&] { (void)FillRgbEffect(from, QColor(0x05, 0x05, 0xCC)); }));
        Row("HueAdjustEffect 0.3", Measure([&] { (void)HueAdjustEffect(from, 0.3); }));
        Row("SepiaEffect 0.6", Measure([&] { (void)SepiaEffect(from, 0.6); }));
        Row("fill + hue (the coloured eyes' chain)",
            Measure([&] { (void)HueAdjustEffect(FillRgbEffect(from, QColor(0x05, 0x05, 0xCC)), 0.3); }));
        EffectCache cache;
        cache.SetHueAdjustEffect(true, 0.3);
        // Fills the cache before the timing, so the row below shows what a repeated frame costs.
        cache.Output(from);
        Row("EffectCache frame, nothing changed", Measure([&] { (void)cache.Output(from); }));

        // The spread halfway through the transition, also used for the full-size comparison at the
        // end.
        const double widest = BlurTransitionSpread(50, size);
        Row("BlurPremultiplied, widest spread", Measure([&] { (void)BlurPremultiplied(from, widest); }));
        Row("PrepareBlurTransition (once per transition)", Measure([&] { (void)PrepareBlurTransition(from, to); }));
        // Prepared once outside the timing, so the tick rows hold only the work repeated on every
        // tick.
        const BlurTransitionPictures prepared = PrepareBlurTransition(from, to);
        Row("BlurTransitionEffect tick, whole run",
            MeasureRun([&](double p) { (void)BlurTransitionEffect(prepared, p); }, progresses));
        Row("  the same, at progress 50", Measure([&] { (void)BlurTransitionEffect(prepared, 50); }));
        EffectCache viewer;
        viewer.SetBlurTransitionEffect(true, to);
        viewer.Output(from);
        Row("EffectCache tick (new progress), whole run", MeasureRun([&](double p) {
                // A new progress before each Output() makes the cache work again, unlike the
                // unchanged frame measured above.
                viewer.SetBlurTransitionProgress(p);
                (void)viewer.Output(from);
            }, progresses));

        std::printf("  -- plain QImage code, same steps --\n");
        // The reduced copies are made ahead here as well, so the plain ticks compare fairly with
        // the prepared ones.
        const std::vector<QImage> from_levels = PlainLevels(from);
        const std::vector<QImage> to_levels = PlainLevels(to);
        Row("plain transition tick, whole run",
            MeasureRun([&](double p) { (void)PlainTransitionTick(from_levels, to_levels, p); }, progresses));
        Row("plain transition tick at progress 50",
            Measure([&] { (void)PlainTransitionTick(from_levels, to_levels, 50); }, 21));
        std::printf("  -- without the reduced copies (full-size blur at progress 50) --\n");
        // The same formula for three passes, where the 3 cancels out: a spread of 12 gives 11.51,
        // rounded to radius 12 and a box 25 pixels wide.
        const int full_radius = std::max(1, int(std::lround(std::sqrt(widest * widest + 0.25) - 0.5)));
        Row("OpenCV three box passes, full size", Measure([&] {
                // cv::blur works in place here, so each run needs its own copy or the blurs would
                // pile up. Making the copy is part of the time, as it is in PlainBlur().
                QImage copy = from.copy();
                // Wraps the copy's own memory without duplicating it, with the image's line length
                // as the row step, so the copy must outlive the matrix.
                cv::Mat pixels(copy.height(), copy.width(), CV_8UC4, copy.bits(), size_t(copy.bytesPerLine()));
                for (int pass = 0; pass < 3; ++pass)
                    cv::blur(pixels, pixels, cv::Size(2 * full_radius + 1, 2 * full_radius + 1), cv::Point(-1, -1),
                             cv::BORDER_REPLICATE);
            }, 21));
        // Eleven runs only, still odd, so index 5 is the middle.
        Row("plain three box passes, full size", Measure([&] { (void)PlainBlur(from, full_radius); }, 11));
    }
    return 0;
}
