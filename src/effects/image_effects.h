// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>

// The picture effects of the doll's layers: recolouring the eyes, hair and skin
// and the blur that fades one hairstyle into the next.
//
// Every function is pure: it takes pictures in any format, works on them as
// QImage::Format_ARGB32_Premultiplied and returns that format. A null picture
// gives a null picture. Working premultiplied keeps transparent edges from
// turning dark when pixels are mixed, and lets the colour operations run on the
// stored values without dividing by alpha.

// Every pixel takes `colour` and keeps its own alpha. The colour's alpha is
// ignored: the colour panel has none, and the game's start colours carry 0 or 1
// there.
QImage FillRgbEffect(const QImage& source, QColor colour);

// Turns every pixel's hue by `hue` half turns: 1 and -1 are both 180 degrees,
// 1/3 takes red to yellow, -1/3 takes red to magenta. Values outside -1 .. 1
// are clamped. Saturation, brightness and alpha stay as they were.
QImage HueAdjustEffect(const QImage& source, double hue);
// The same turn for one opaque colour (its alpha is kept).
QRgb HueTurnedColour(QRgb colour, double hue);

// Blends each pixel toward its sepia tone by `amount` (0 .. 1, clamped):
// 0 leaves the picture alone, 1 is the full tone (SepiaTone).
QImage SepiaEffect(const QImage& source, double amount);

// A card that shows the doll, her skin as the doll's skin bar shows it: where
// the card drawn with her dark skin differs from the light one (her skin and
// its outline), the light card toned by `sepia` (as SepiaEffect) with the
// dark one over it at `dark_opacity` (0 .. 1, clamped); every other pixel is
// the light card's. Cards of different sizes give the light card.
QImage SkinTonedCard(const QImage& light, const QImage& dark, double sepia, double dark_opacity);

// The smallest rectangle holding every pixel of `picture` that is not fully
// transparent; empty when none is, the whole picture when it has no alpha.
// The colour effects keep every pixel's alpha, so it holds for their results.
QRect VisiblePixelBounds(const QImage& picture);

// The sepia tone of one opaque colour: the classic warm-brown toning matrix,
// each channel capped at full brightness.
QRgb SepiaTone(QRgb colour);

// How blurred the blur transition is at `progress` (0 .. 100) on a picture of
// `size`: the Gaussian-like spread in pixels, 0 at both ends and largest at 50,
// where it is 2% of the picture's shorter side.
double BlurTransitionSpread(double progress, QSize size);

// Blurs a premultiplied picture with a spread of about `spread` pixels (box
// passes; edges repeat the border pixel). Spreads from 2.5 pixels on are
// worked out on a half, quarter or eighth size copy and scaled back: at that
// width the blur hides anything the smaller copy loses, and it is many times
// cheaper. The work is the blur module's (effects/blur_work.h), on OpenCV
// run on the calling thread alone; without the module the picture comes back
// unblurred, and a transition (below) cuts at its middle.
QImage BlurPremultiplied(const QImage& source, double spread);

// The pictures one blur transition is made from, prepared once so that each
// step of it only blends, blurs and scales small copies.
struct BlurTransitionPictures {
    QImage from;  // premultiplied
    QImage to;    // premultiplied, fitted to `from`'s size
    // Half, quarter and eighth size copies of both, for wide blurs.
    std::array<QImage, 3> from_reduced;
    std::array<QImage, 3> to_reduced;
};

// Prepares a transition from `from` into `to`. The result has `from`'s size;
// `to` is scaled to fit inside it keeping its proportions and centred, the
// way a viewer shows a picture whole. With one picture null the other fades
// in or out against transparency.
BlurTransitionPictures PrepareBlurTransition(const QImage& from, const QImage& to);

// `from` blends into `to` as `progress` runs 0 .. 100 (clamped): at 0 the
// result is exactly `from`, at 100 exactly `to`, in between the blend with
// weight progress/100, blurred by BlurTransitionSpread.
QImage BlurTransitionEffect(const BlurTransitionPictures& pictures, double progress);
QImage BlurTransitionEffect(const QImage& from, const QImage& to, double progress);
