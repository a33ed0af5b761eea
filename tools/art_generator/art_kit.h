// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The drawing kit every family of pictures shares: the palette, filled shapes
// with a soft gradient and an outline in a darker tone of the fill, a seeded
// random source, and small image helpers.

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include "layout/screen_metrics.h"

#include <cstdint>

namespace art {

// The canvases of the game's picture families.
inline constexpr int doll_w = 803;
inline constexpr int doll_h = 1173;
inline constexpr int card_w = 220;
inline constexpr int card_h = 320;
// The background plane's design size is the backgrounds' own.
inline constexpr int background_w = int(ScreenMetrics::background_design_width);
inline constexpr int background_h = int(ScreenMetrics::background_design_height);
inline constexpr int icon_size = 256;
inline constexpr int panel_w = 810;
inline constexpr int panel_h = 1440;

// The window colour every background fades into.
inline const QColor window_colour = QColor::fromRgba(0xFFFFF0F3);

// The pastel palette.
namespace pal {
inline const QColor pink(0xF7, 0xA8, 0xC4);
inline const QColor rose(0xEE, 0x7F, 0xA6);
inline const QColor coral(0xF6, 0x9C, 0x8A);
inline const QColor peach(0xFC, 0xC8, 0xA0);
inline const QColor lemon(0xFB, 0xE5, 0x8C);
inline const QColor mint(0xA8, 0xE3, 0xC5);
inline const QColor sage(0xB5, 0xD3, 0x9D);
inline const QColor sky(0x9C, 0xCF, 0xF2);
inline const QColor blue(0x7F, 0xA8, 0xE8);
inline const QColor lilac(0xC7, 0xA8, 0xEE);
inline const QColor lavender(0xDD, 0xCC, 0xF6);
inline const QColor cream(0xFF, 0xF6, 0xE4);
inline const QColor white(0xFF, 0xFD, 0xFB);
inline const QColor gold(0xF4, 0xC8, 0x4A);
inline const QColor silver(0xD6, 0xDC, 0xE6);
inline const QColor teal(0x7C, 0xCF, 0xC8);
inline const QColor berry(0xC8, 0x5A, 0x9A);
inline const QColor navy(0x5A, 0x6E, 0xB0);
inline const QColor ink(0x4A, 0x36, 0x4E);
inline const QColor red(0xEF, 0x6F, 0x7A);
inline const QColor orange(0xF8, 0xAE, 0x6A);
inline const QColor brown(0xB0, 0x7A, 0x5A);
inline const QColor grey(0xB8, 0xB4, 0xC0);
}  // namespace pal

// The outline tone of a fill: the same hue, darker and a little richer.
QColor OutlineOf(const QColor& fill);
QColor Lighter(const QColor& c, double amount);  // mixes towards white
QColor Darker(const QColor& c, double amount);   // mixes towards the outline tone
QColor Mix(const QColor& a, const QColor& b, double t);
QColor WithAlpha(QColor c, double alpha);

// Fills a shape with a soft top-to-bottom gradient of `fill` and outlines it
// in its darker tone. outline 0 draws no outline.
void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 5.0);
// The same with a radial light from the upper left, for round things.
void Ball(QPainter& p, const QPainterPath& path, const QColor& fill, double outline = 5.0);
// Just a flat fill.
void Flat(QPainter& p, const QPainterPath& path, const QColor& fill);
// A stroke with round caps.
void Line(QPainter& p, const QPainterPath& path, const QColor& colour, double width);
// A soft white shine spot.
void Shine(QPainter& p, QPointF centre, double rx, double ry, double alpha = 0.55);

QPainterPath Ellipse(QPointF centre, double rx, double ry);
QPainterPath Circle(QPointF centre, double r);
QPainterPath RoundRect(const QRectF& r, double radius);
QPainterPath Star(QPointF centre, double outer, double inner, int points = 5, double turn = 0.0);
QPainterPath Heart(QPointF centre, double size);
QPainterPath Flower(QPointF centre, double r, int petals = 5);
QPainterPath Mirror(const QPainterPath& path, double axis_x);  // mirrored about x = axis_x
// Soft waves along an outline; scallop gives round curls.
QPainterPath Wavy(const QPainterPath& path, double amplitude, double wavelength, bool scallop = false);

// A transparent canvas and a painter with antialiasing ready.
QImage Canvas(int w, int h, QColor fill = Qt::transparent);
void Prepare(QPainter& p);

QByteArray Png(const QImage& image);
// The rectangle holding every pixel with alpha above `threshold`.
QRect OpaqueBounds(const QImage& image, int threshold = 8);
// Draws `source` into `target` centred and scaled to fit (keeping proportions).
void DrawFitted(QPainter& p, const QImage& source, const QRectF& target);

// A small deterministic random source (fixed seeds only).
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double Next();  // 0 .. 1
    double Range(double lo, double hi) { return lo + (hi - lo) * Next(); }

private:
    std::uint32_t state_;
};

}  // namespace art
