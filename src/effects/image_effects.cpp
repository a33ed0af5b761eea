// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "effects/image_effects.h"

#include "effects/blur_work.h"

#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>

namespace {

// Recolours, tones and cross-blurs pictures held as premultiplied ARGB32. The hue, fill and sepia
// effects share one pixel loop that works on its own copy and hands each visible pixel to an
// operation. Blurring is delegated to a worker looked up at the time of the call, with plain
// fallbacks when there is none. A transition is first prepared into a pair of pictures, and each
// step then picks or blends them by progress. The pointer to the worker's source is the only
// mutable state that outlives a call.
constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;

// A picture already in kFormat comes back sharing its pixels with the argument, so callers that
// write to the result take a copy() first.
QImage Premultiplied(const QImage& image) {
    return image.format() == kFormat ? image : image.convertToFormat(kFormat);
}

// Held without ownership: nothing here deletes the source, so it has to stay alive while a call
// that loaded it still uses its worker.
std::atomic<BlurWorkSource*> blur_source{nullptr};

// Loads the pointer once, so the null test and the call see the same source even if another thread
// swaps it in between. Callers test the result, as it is null without a source.
BlurWork* TheBlurWork() {
    BlurWorkSource* source = blur_source.load();
    return source ? source->Work() : nullptr;
}


// Applies `op` to every non-transparent pixel. Fully transparent pixels are
// all zero in premultiplied form and stay so; runs of one colour are worked
// out once.
template <typename Op>
QImage MapPixels(const QImage& source, Op op) {
    if (source.isNull()) return {};
    // The explicit copy gives the loop its own buffer; writing through scanLine then never reaches
    // the caller's pixels.
    QImage image = Premultiplied(source).copy();
    // A picture that was not null can still end up null here when its buffer cannot be allocated.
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
            // `op` must depend on the pixel value alone, because its last result is reused for
            // equal pixels. Transparent pixels and row ends do not interrupt a run.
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

// Halves round away from zero, so 127.5 gives 128; the clamp keeps the result a valid channel
// value.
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
    // A grey has no hue to turn, and the divisions below need a chroma above zero.
    if (chroma == 0) return pixel;
    double h;  // position on the colour wheel in sextants, 0 .. 6
    if (high == r) {
        // Lies between -1 and 1, negative when blue exceeds green: (100, 0, 50) gives -0.5, which
        // wraps to 5.5.
        h = static_cast<double>(g - b) / chroma;
        if (h < 0) h += 6.0;
    } else if (high == g) {
        h = 2.0 + static_cast<double>(b - r) / chroma;
    } else {
        h = 4.0 + static_cast<double>(r - g) / chroma;
    }
    // fmod keeps the sign of its first operand, so a turn to the left needs the wrap that follows:
    // red at 0 turned by -1 gives -1, then 5, which is magenta.
    h = std::fmod(h + sextants, 6.0);
    if (h < 0) h += 6.0;
    // Adding 6 to a tiny negative value can round to exactly 6.0; the cap keeps that in the last
    // sector.
    const int sector = std::min(static_cast<int>(h), 5);
    const double f = h - sector;
    // For (200, 100, 0) the hue is 0.5. Turned by one sextant it is 1.5, so the sector is 1, f is
    // 0.5 and falling is 100, which gives (100, 200, 0).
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
// One row per output channel, in the order red, green, blue. The first two rows add up to more
// than 1024, so bright pixels run past the top and rely on the cap: white comes out as (255, 255,
// 239).
constexpr SepiaRow kSepiaRows[3] = {{402, 787, 194}, {357, 702, 172}, {279, 547, 134}};

// The tone of a premultiplied pixel: the matrix is linear, so it applies to
// the stored values directly, capped at the pixel's alpha instead of at 255.
QRgb SepiaToneOfPremultiplied(QRgb pixel) {
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel), a = qAlpha(pixel);
    int tone[3];
    for (int i = 0; i < 3; ++i) {
        const SepiaRow& row = kSepiaRows[i];
        // Adding 512, half of 1024, makes the shift round to nearest. A channel above alpha would
        // not be a valid premultiplied value, hence the cap.
        tone[i] = std::min(a, (row.r * r + row.g * g + row.b * b + 512) >> 10);
    }
    return qRgba(tone[0], tone[1], tone[2], a);
}

}  // namespace

QImage FillRgbEffect(const QImage& source, QColor colour) {
    const QRgb rgb = colour.rgb();
    // The result depends on alpha alone: one premultiplied colour per alpha.
    std::array<QRgb, 256> by_alpha;
    for (int a = 0; a < 256; ++a) {
        // Adding 127 before dividing by 255 rounds to nearest: channel 100 at alpha 129 is 50.59
        // and gives 51.
        auto times_alpha = [a](int channel) { return (channel * a + 127) / 255; };
        by_alpha[a] = qRgba(times_alpha(qRed(rgb)), times_alpha(qGreen(rgb)), times_alpha(qBlue(rgb)), a);
    }
    return MapPixels(source, [&by_alpha](QRgb pixel) { return by_alpha[qAlpha(pixel)]; });
}

QRect VisiblePixelBounds(const QImage& picture) {
    if (picture.isNull()) return {};
    if (!picture.hasAlphaChannel()) return picture.rect();
    // Both ARGB32 formats keep alpha in the same bits and only alpha is read here, so neither
    // needs converting.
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
    // At least one row is known to show by now, so the upward scan stops without a bounds check.
    int bottom = h - 1;
    while (std::none_of(row(bottom), row(bottom) + w, seen)) --bottom;
    // Each row only needs looking at outside the columns already known to show.
    int left = w;
    // Both start outside the picture, so the first visible row is searched in full. In a picture
    // 10 wide, a row visible at 3 to 5 leaves only columns 0 to 2 and 6 to 9 to be searched in the
    // next.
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
    // Built from two corner points, a QRect includes both, so a single visible pixel gives a 1 x 1
    // rectangle.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QImage HueAdjustEffect(const QImage& source, double hue) {
    // Half turns to sextants of the colour wheel.
    const double sextants = std::clamp(hue, -1.0, 1.0) * 3.0;
    // No turn means no pixel loop; the result may share its buffer with `source`.
    if (sextants == 0.0) return source.isNull() ? QImage() : Premultiplied(source);
    return MapPixels(source, [=](QRgb pixel) { return TurnHue(pixel, sextants); });
}

QRgb HueTurnedColour(QRgb colour, double hue) {
    const double sextants = std::clamp(hue, -1.0, 1.0) * 3.0;
    const QRgb turned = TurnHue(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255), sextants);
    return qRgba(qRed(turned), qGreen(turned), qBlue(turned), qAlpha(colour));
}

// The opaque alpha passed in sets the cap to 255. With the colour's own alpha, a value of 0 there
// would force the tone to black.
QRgb SepiaTone(QRgb colour) {
    const QRgb tone = SepiaToneOfPremultiplied(qRgba(qRed(colour), qGreen(colour), qBlue(colour), 255));
    return qRgb(qRed(tone), qGreen(tone), qBlue(tone));
}

QImage SepiaEffect(const QImage& source, double amount) {
    // The weight runs from 0 to 256, not 255, so that the full amount yields the tone exactly
    // after the shift by 8. Amounts below 1/512 round to 0 and leave the picture as it is.
    const int weight = static_cast<int>(std::lround(std::clamp(amount, 0.0, 1.0) * 256.0));
    if (weight == 0) return source.isNull() ? QImage() : Premultiplied(source);
    return MapPixels(source, [=](QRgb pixel) {
        const QRgb tone = SepiaToneOfPremultiplied(pixel);
        // Plain 100 and toned 140 at weight 64 give (19200 + 8960 + 128) >> 8 = 110. Neither input
        // exceeds alpha, so the mix does not either.
        auto mix = [weight](int plain, int toned) { return (plain * (256 - weight) + toned * weight + 128) >> 8; };
        return qRgba(mix(qRed(pixel), qRed(tone)), mix(qGreen(pixel), qGreen(tone)),
                     mix(qBlue(pixel), qBlue(tone)), qAlpha(pixel));
    });
}

QImage SkinTonedCard(const QImage& light, const QImage& dark, double sepia, double dark_opacity) {
    if (light.isNull()) return {};
    QImage card = Premultiplied(light).copy();
    // A null dark card has size 0 x 0 and so also ends here, with the light card untoned.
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
            // Equality marks what lies outside the skin, and it works on raw values because both
            // cards are in the same format. It has to be tested before toning, which would change
            // the light pixel.
            if (plain == top) continue;
            const QRgb toned = SepiaToneOfPremultiplied(plain);
            const QRgb under = qRgba(mix(qRed(plain), qRed(toned), tone), mix(qGreen(plain), qGreen(toned), tone),
                                     mix(qBlue(plain), qBlue(toned), tone), qAlpha(plain));
            // Alpha is mixed too, since the two cards may differ in it; the toning step before
            // left it alone.
            line[x] = qRgba(mix(qRed(under), qRed(top), cover), mix(qGreen(under), qGreen(top), cover),
                            mix(qBlue(under), qBlue(top), cover), mix(qAlpha(under), qAlpha(top), cover));
        }
    }
    return card;
}

double BlurTransitionSpread(double progress, QSize size) {
    const double p = std::clamp(progress, 0.0, 100.0) / 100.0;
    // A 400 x 600 picture has a widest spread of 8 pixels; at progress 25 the sine of 45 degrees
    // brings it to about 5.7.
    const double widest = 0.02 * std::min(size.width(), size.height());
    return widest * std::sin(std::numbers::pi * p);
}


// Without the blur module the transitions still run their course, as a cut
// at their middle; the module's work is asked for at each use, so a module
// that comes in late is used from then on.
QImage BlurPremultiplied(const QImage& source, double spread) {
    if (source.isNull()) return {};
    if (BlurWork* work = TheBlurWork()) return work->Blurred(source, spread);
    return Premultiplied(source);
}

BlurTransitionPictures PrepareBlurTransition(const QImage& from, const QImage& to) {
    // A worker takes over the whole preparation. The fallback below leaves the reduced copies
    // null, as its steps do not read them.
    if (BlurWork* work = TheBlurWork()) return work->Prepared(from, to);
    BlurTransitionPictures pictures;
    if (from.isNull() && to.isNull()) return pictures;
    const QImage to_premultiplied = to.isNull() ? QImage() : Premultiplied(to);
    if (from.isNull()) {
        pictures.from = QImage(to_premultiplied.size(), kFormat);
        pictures.from.fill(Qt::transparent);
    } else {
        pictures.from = Premultiplied(from);
    }
    const QSize size = pictures.from.size();
    if (to_premultiplied.size() == size) {
        pictures.to = to_premultiplied;
    } else {
        pictures.to = QImage(size, kFormat);
        if (pictures.to.isNull()) return {};
        pictures.to.fill(Qt::transparent);
        // With `to` null the canvas stays transparent, and `from` fades out against it.
        if (!to_premultiplied.isNull()) {
            // A 200 x 100 picture fitted into 100 x 100 becomes 100 x 50 and is drawn at (0, 25).
            const QImage scaled = to_premultiplied.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            QPainter painter(&pictures.to);
            painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
        }
    }
    if (pictures.from.isNull()) return {};
    return pictures;
}

QImage BlurTransitionEffect(const BlurTransitionPictures& pictures, double progress) {
    if (pictures.from.isNull()) return {};
    const double p = std::clamp(progress, 0.0, 100.0) / 100.0;
    // Both ends are answered before the worker is asked, so they return the prepared pictures
    // themselves.
    if (p <= 0.0) return pictures.from;
    if (p >= 1.0) return pictures.to;
    if (BlurWork* work = TheBlurWork()) return work->Step(pictures, progress);
    // Progress of exactly 50 already shows `to`.
    return p < 0.5 ? pictures.from : pictures.to;
}

// Prepares afresh on every call; for many steps of one transition, prepare once and use the other
// overload.
QImage BlurTransitionEffect(const QImage& from, const QImage& to, double progress) {
    return BlurTransitionEffect(PrepareBlurTransition(from, to), progress);
}

// Null brings the fallbacks back. A call already running keeps the worker it has fetched.
void SetBlurWorkSource(BlurWorkSource* source) { blur_source.store(source); }
