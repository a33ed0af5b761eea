// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The blur transition's work on OpenCV's blur and resizing.
#include "blur/blur_module.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

QImage Premultiplied(const QImage& image) {
    return image.format() == kFormat ? image : image.convertToFormat(kFormat);
}

// A view of the picture's pixels for OpenCV; the bytes stay the picture's.
cv::Mat PixelsOf(QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, image.bits(),
                   static_cast<size_t>(image.bytesPerLine()));
}
cv::Mat PixelsOf(const QImage& image) {
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   static_cast<size_t>(image.bytesPerLine()));
}

// The effects run on the game's one thread: a frame waits for them anyway,
// and OpenCV's worker pool only adds jitter to a few-millisecond job.
void RunOpenCvOnThisThread() {
    static const bool once = [] {
        cv::setNumThreads(1);
        return true;
    }();
    (void)once;
}

// Reduction levels of the blur: 1 is the picture itself, then half, quarter, eighth.
constexpr int kLevels[] = {1, 2, 4, 8};
constexpr int kSmallestReducedSide = 16;

// A reduced copy drops the odd last row or column, so that each halving is an
// exact two-by-two average (far cheaper than averaging over a fractional
// ratio); scaling back stretches over the pixel that was left out.
QSize ReducedSize(QSize size, int factor) {
    return {std::max(1, size.width() / factor), std::max(1, size.height() / factor)};
}

QImage Reduce(const QImage& image, QSize size) {
    QImage reduced(size, kFormat);
    if (reduced.isNull()) return {};
    const int step_x = std::max(1, image.width() / size.width());
    const int step_y = std::max(1, image.height() / size.height());
    const cv::Rect whole_steps(0, 0, std::min(image.width(), size.width() * step_x),
                               std::min(image.height(), size.height() * step_y));
    cv::resize(PixelsOf(image)(whole_steps), PixelsOf(reduced), cv::Size(size.width(), size.height()), 0, 0,
               cv::INTER_AREA);
    return reduced;
}

// Which copy a blur of `spread` is worked on: the wider the blur, the smaller
// the copy, but never below a few pixels across.
int LevelFor(double spread, QSize size) {
    int level = spread < 2.5 ? 0 : spread < 5.0 ? 1 : spread < 10.0 ? 2 : 3;
    while (level > 0) {
        const QSize reduced = ReducedSize(size, kLevels[level]);
        if (std::min(reduced.width(), reduced.height()) >= kSmallestReducedSide) break;
        --level;
    }
    return level;
}

// Box passes: one on the picture itself, where only narrow blurs are worked
// out; two on a reduced copy, whose scaling back smooths it further.
int BoxPassesFor(int level) { return level == 0 ? 1 : 2; }

// Box radius whose `passes` passes spread by about `spread` pixels: n boxes of
// radius r have a spread of sqrt(n * r * (r + 1) / 3).
int BoxRadiusFor(double spread, int passes) {
    return std::max(1, static_cast<int>(std::lround(std::sqrt(3.0 * spread * spread / passes + 0.25) - 0.5)));
}

void BoxBlurInPlace(cv::Mat& pixels, int radius, int passes) {
    const cv::Size box(2 * radius + 1, 2 * radius + 1);
    for (int pass = 0; pass < passes; ++pass)
        cv::blur(pixels, pixels, box, cv::Point(-1, -1), cv::BORDER_REPLICATE);
}

// Blurs `work` (the picture at reduction `factor`) in place and returns it at `full_size`.
QImage BlurAndRestore(QImage work, int level, double spread, QSize full_size) {
    cv::Mat pixels = PixelsOf(work);
    const int passes = BoxPassesFor(level);
    BoxBlurInPlace(pixels, BoxRadiusFor(spread / kLevels[level], passes), passes);
    if (work.size() == full_size) return work;
    QImage restored(full_size, kFormat);
    if (restored.isNull()) return {};
    cv::resize(pixels, PixelsOf(restored), cv::Size(full_size.width(), full_size.height()), 0, 0,
               cv::INTER_LINEAR);
    return restored;
}

QImage Blend(const QImage& from, const QImage& to, double weight) {
    QImage blended(from.size(), kFormat);
    if (blended.isNull()) return {};
    cv::Mat out = PixelsOf(blended);
    cv::addWeighted(PixelsOf(from), 1.0 - weight, PixelsOf(to), weight, 0.0, out);
    return blended;
}

// `to` fitted inside `size` keeping its proportions, centred on transparency.
QImage FitInto(const QImage& to, QSize size) {
    if (to.size() == size) return to;
    QImage fitted(size, kFormat);
    if (fitted.isNull()) return {};
    fitted.fill(Qt::transparent);
    if (to.isNull()) return fitted;
    const QSize scaled_size = to.size().scaled(size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    QImage scaled(scaled_size, kFormat);
    if (scaled.isNull()) return fitted;
    const bool shrinking = scaled_size.width() < to.width();
    cv::resize(PixelsOf(to), PixelsOf(scaled), cv::Size(scaled_size.width(), scaled_size.height()), 0,
               0, shrinking ? cv::INTER_AREA : cv::INTER_LINEAR);
    const int left = (size.width() - scaled_size.width()) / 2;
    const int top = (size.height() - scaled_size.height()) / 2;
    cv::Mat place = PixelsOf(fitted)(cv::Rect(left, top, scaled_size.width(), scaled_size.height()));
    PixelsOf(scaled).copyTo(place);
    return fitted;
}


class OpenCvBlur final : public BlurWork {
public:
    QImage Blurred(const QImage& source, double spread) override;
    BlurTransitionPictures Prepared(const QImage& from, const QImage& to) override;
    QImage Step(const BlurTransitionPictures& pictures, double progress) override;
};

QImage OpenCvBlur::Blurred(const QImage& source, double spread) {
    if (source.isNull()) return {};
    QImage image = Premultiplied(source);
    if (spread < 1.0) return image;
    RunOpenCvOnThisThread();
    try {
        const int level = LevelFor(spread, image.size());
        QImage work = level == 0 ? image.copy() : Reduce(image, ReducedSize(image.size(), kLevels[level]));
        if (work.isNull()) return image;
        QImage blurred = BlurAndRestore(std::move(work), level, spread, image.size());
        return blurred.isNull() ? image : blurred;
    } catch (const cv::Exception&) {
        return image;  // out of memory: better sharp than nothing
    }
}

BlurTransitionPictures OpenCvBlur::Prepared(const QImage& from, const QImage& to) {
    BlurTransitionPictures pictures;
    if (from.isNull() && to.isNull()) return pictures;
    RunOpenCvOnThisThread();
    try {
        const QImage to_premultiplied = to.isNull() ? QImage() : Premultiplied(to);
        if (from.isNull()) {
            pictures.from = QImage(to_premultiplied.size(), kFormat);
            pictures.from.fill(Qt::transparent);
        } else {
            pictures.from = Premultiplied(from);
        }
        pictures.to = FitInto(to_premultiplied, pictures.from.size());
        if (pictures.from.isNull() || pictures.to.isNull()) return {};
        // Each copy is made from the one before: an area average of an area
        // average is the same average and a quarter of the work.
        for (std::size_t i = 0; i < pictures.from_reduced.size(); ++i) {
            const QSize size = ReducedSize(pictures.from.size(), kLevels[i + 1]);
            const QImage& from_base = i == 0 ? pictures.from : pictures.from_reduced[i - 1];
            const QImage& to_base = i == 0 ? pictures.to : pictures.to_reduced[i - 1];
            pictures.from_reduced[i] = Reduce(from_base, size);
            pictures.to_reduced[i] = Reduce(to_base, size);
        }
    } catch (const cv::Exception&) {
        return {};
    }
    return pictures;
}

QImage OpenCvBlur::Step(const BlurTransitionPictures& pictures, double progress) {
    if (pictures.from.isNull()) return {};
    const double p = std::clamp(progress, 0.0, 100.0) / 100.0;
    if (p <= 0.0) return pictures.from;
    if (p >= 1.0) return pictures.to;
    const QSize size = pictures.from.size();
    const double spread = BlurTransitionSpread(progress, size);
    try {
        if (spread < 1.0) return Blend(pictures.from, pictures.to, p);
        // Blurring is linear: the blur of the blend is the blend of the blurs,
        // so one blur serves both pictures.
        const int level = LevelFor(spread, size);
        const QImage& from = level == 0 ? pictures.from : pictures.from_reduced[level - 1];
        const QImage& to = level == 0 ? pictures.to : pictures.to_reduced[level - 1];
        if (from.isNull() || to.isNull()) return Blend(pictures.from, pictures.to, p);
        QImage blended = Blend(from, to, p);
        if (blended.isNull()) return {};
        return BlurAndRestore(std::move(blended), level, spread, size);
    } catch (const cv::Exception&) {
        return p < 0.5 ? pictures.from : pictures.to;
    }
}

}  // namespace

extern "C" BlurWork* curlywink_blur_module(int version) {
    static OpenCvBlur blur;
    return version == blur_module_version ? &blur : nullptr;
}
