// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/image_effects.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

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

// Applies `op` to every non-transparent pixel. Fully transparent pixels are
// all zero in premultiplied form and stay so; runs of one colour are worked
// out once.
template <typename Op>
QImage MapPixels(const QImage& source, Op op) {
    if (source.isNull()) return {};
    QImage image = Premultiplied(source).copy();
    if (image.isNull()) return {};
    QRgb last_in = 0;
    QRgb last_out = 0;
    bool have_last = false;
    // The sizes are read once: a call per pixel costs more than the pixel's own work.
    const int width = image.width();
    const int height = image.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) == 0) continue;
            if (!have_last || pixel != last_in) {
                last_in = pixel;
                last_out = op(pixel);
                have_last = true;
            }
            line[x] = last_out;
        }
    }
    return image;
}

int RoundToByte(double value) {
    return std::clamp(static_cast<int>(std::lround(value)), 0, 255);
}

// The hue turn on premultiplied values. Turning the hue keeps the largest and
// the smallest channel and only moves the middle one, so it scales with alpha
// and needs no unpremultiplying.
QRgb TurnHue(QRgb pixel, double sextants) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    const int chroma = high - low;
    if (chroma == 0) return pixel;
    double h;  // position on the colour wheel in sextants, 0 .. 6
    if (high == r) {
        h = static_cast<double>(g - b) / chroma;
        if (h < 0) h += 6.0;
    } else if (high == g) {
        h = 2.0 + static_cast<double>(b - r) / chroma;
    } else {
        h = 4.0 + static_cast<double>(r - g) / chroma;
    }
    h = std::fmod(h + sextants, 6.0);
    if (h < 0) h += 6.0;
    const int sector = std::min(static_cast<int>(h), 5);
    const double f = h - sector;
    const int rising = RoundToByte(low + chroma * f);
    const int falling = RoundToByte(high - chroma * f);
    int nr = low, ng = low, nb = low;
    switch (sector) {
    case 0: nr = high; ng = rising; break;
    case 1: nr = falling; ng = high; break;
    case 2: ng = high; nb = rising; break;
    case 3: ng = falling; nb = high; break;
    case 4: nr = rising; nb = high; break;
    default: nr = high; nb = falling; break;
    }
    return qRgba(nr, ng, nb, qAlpha(pixel));
}

// The toning matrix in 1/1024ths.
struct SepiaRow {
    int r, g, b;
};
constexpr SepiaRow kSepiaRows[3] = {{402, 787, 194}, {357, 702, 172}, {279, 547, 134}};

// The tone of a premultiplied pixel: the matrix is linear, so it applies to
// the stored values directly, capped at the pixel's alpha instead of at 255.
QRgb SepiaToneOfPremultiplied(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel), a = qAlpha(pixel);
    int tone[3];
    for (int i = 0; i < 3; ++i) {
        const SepiaRow& row = kSepiaRows[i];
        tone[i] = std::min(a, (row.r * r + row.g * g + row.b * b + 512) >> 10);
    }
    return qRgba(tone[0], tone[1], tone[2], a);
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

}  // namespace

QImage FillRgbEffect(const QImage& source, QColor colour) {
    const QRgb rgb = colour.rgb();
    // The result depends on alpha alone: one premultiplied colour per alpha.
    std::array<QRgb, 256> by_alpha;
    for (int a = 0; a < 256; ++a) {
        auto times_alpha = [a](int channel) { return (channel * a + 127) / 255; };
        by_alpha[a] = qRgba(times_alpha(qRed(rgb)), times_alpha(qGreen(rgb)), times_alpha(qBlue(rgb)), a);
    }
    return MapPixels(source, [&by_alpha](QRgb pixel) { return by_alpha[qAlpha(pixel)]; });
}

QRect VisiblePixelBounds(const QImage& picture) {
    if (picture.isNull()) return {};
    if (!picture.hasAlphaChannel()) return picture.rect();
    const QImage argb = picture.format() == QImage::Format_ARGB32_Premultiplied ||
                                picture.format() == QImage::Format_ARGB32
                            ? picture
                            : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = argb.width();
    const int h = argb.height();
    const auto row = [&argb](int y) { return reinterpret_cast<const QRgb*>(argb.constScanLine(y)); };
    const auto seen = [](QRgb pixel) { return qAlpha(pixel) != 0; };
    int top = 0;
    while (top < h && std::none_of(row(top), row(top) + w, seen)) ++top;
    if (top == h) return {};
    int bottom = h - 1;
    while (std::none_of(row(bottom), row(bottom) + w, seen)) --bottom;
    // Each row only needs looking at outside the columns already known to show.
    int left = w;
    int right = -1;
    for (int y = top; y <= bottom; ++y) {
        const QRgb* line = row(y);
        for (int x = 0; x < left; ++x)
            if (seen(line[x])) {
                left = x;
                break;
            }
        for (int x = w - 1; x > right; --x)
            if (seen(line[x])) {
                right = x;
                break;
            }
    }
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage HueAdjustEffect(const QImage& source, double hue) {
    // Half turns to sextants of the colour wheel.
    const double sextants = std::clamp(hue, -1.0, 1.0) * 3.0;
    if (sextants == 0.0) return source.isNull() ? QImage() : Premultiplied(source);
    return MapPixels(source, [=](QRgb pixel) { return TurnHue(pixel, sextants); });
}

QRgb HueTurnedColour(QRgb colour, double hue) {
    const double sextants = std::clamp(hue, -1.0, 1.0) * 3.0;
    const QRgb turned = TurnHue(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255), sextants);
    return qRgba(qRed(turned), qGreen(turned), qBlue(turned), qAlpha(colour));
}

QRgb SepiaTone(QRgb colour) {
    const QRgb tone = SepiaToneOfPremultiplied(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255));
    return qRgb(qRed(tone), qGreen(tone), qBlue(tone));
}

QImage SepiaEffect(const QImage& source, double amount) {
    const int weight = static_cast<int>(std::lround(std::clamp(amount, 0.0, 1.0) * 256.0));
    if (weight == 0) return source.isNull() ? QImage() : Premultiplied(source);
    return MapPixels(source, [=](QRgb pixel) {
        const QRgb tone = SepiaToneOfPremultiplied(pixel);
        auto mix = [weight](int plain, int toned) { return (plain * (256 - weight) + toned * weight + 128) >> 8; };
        return qRgba(mix(qRed(pixel), qRed(tone)), mix(qGreen(pixel), qGreen(tone)),
                     mix(qBlue(pixel), qBlue(tone)), qAlpha(pixel));
    });
}

QImage SkinTonedCard(const QImage& light, const QImage& dark, double sepia, double dark_opacity) {
    if (light.isNull()) return {};
    QImage card = Premultiplied(light).copy();
    if (card.isNull() || dark.size() != light.size()) return card;
    const QImage over = Premultiplied(dark);
    const int tone = static_cast<int>(std::lround(std::clamp(sepia, 0.0, 1.0) * 256.0));
    const int cover = static_cast<int>(std::lround(std::clamp(dark_opacity, 0.0, 1.0) * 256.0));
    const auto mix = [](int under, int top, int weight) { return (under * (256 - weight) + top * weight + 128) >> 8; };
    const int width = card.width();
    const int height = card.height();
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(card.scanLine(y));
        const auto* dark_line = reinterpret_cast<const QRgb*>(over.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb plain = line[x];
            const QRgb top = dark_line[x];
            if (plain == top) continue;
            const QRgb toned = SepiaToneOfPremultiplied(plain);
            const QRgb under = qRgba(mix(qRed(plain), qRed(toned), tone), mix(qGreen(plain), qGreen(toned), tone),
                                     mix(qBlue(plain), qBlue(toned), tone), qAlpha(plain));
            line[x] = qRgba(mix(qRed(under), qRed(top), cover), mix(qGreen(under), qGreen(top), cover),
                            mix(qBlue(under), qBlue(top), cover), mix(qAlpha(under), qAlpha(top), cover));
        }
    }
    return card;
}

double BlurTransitionSpread(double progress, QSize size) {
    const double p = std::clamp(progress, 0.0, 100.0) / 100.0;
    const double widest = 0.02 * std::min(size.width(), size.height());
    return widest * std::sin(std::numbers::pi * p);
}

QImage BlurPremultiplied(const QImage& source, double spread) {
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

BlurTransitionPictures PrepareBlurTransition(const QImage& from, const QImage& to) {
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

QImage BlurTransitionEffect(const BlurTransitionPictures& pictures, double progress) {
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

QImage BlurTransitionEffect(const QImage& from, const QImage& to, double progress) {
    return BlurTransitionEffect(PrepareBlurTransition(from, to), progress);
}
