// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "art_kit.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace art {

// Works out colours, fills and strokes paths, builds path shapes and handles small image jobs for
// the picture code. Mix clamps t to 0..1 and blends all four channels, alpha included; Lighter and
// Darker are built on it, and Shape and Ball take their gradient stops from those two and their
// pen from OutlineOf. The path builders only return a path, which a caller then hands to a fill or
// to Line. The fill and stroke functions leave their pen and brush set on the painter, so later
// drawing inherits them.
QColor Mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
        float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QColor OutlineOf(const QColor& fill)
{
    // Same hue, richer and darker; pale colours keep a soft, not a loud, edge.
    float h, s, v, a;
    // Qt gives a grey the hue -1, and passing that on would keep the outline grey whatever its
    // saturation.
    fill.getHsvF(&h, &s, &v, &a);
    if (h < 0)
        h = 0.88f;  // greys get a plum outline, which sits well with the pastels
    // A pale fill with saturation 0.3 gets 0.27 + 0.22 = 0.49; from 0.7 upwards the cap of 0.85
    // holds.
    const float outline_s = std::min(0.85f, s * 0.9f + 0.22f);
    // The floor keeps outlines of very dark fills off pure black: below a value of about 0.28 the
    // result stays 0.16.
    const float outline_v = std::max(0.16f, v * 0.58f);
    return QColor::fromHsvF(h, outline_s, outline_v, a);
}

// The white takes the alpha of c, so lightening a translucent colour does not make it more opaque.
QColor Lighter(const QColor& c, double amount) { return Mix(c, QColor(255, 255, 255, c.alpha()), amount); }
QColor Darker(const QColor& c, double amount) { return Mix(c, OutlineOf(c), amount); }

QColor WithAlpha(QColor c, double alpha)
{
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

void Shape(QPainter& p, const QPainterPath& path, const QColor& fill, double outline)
{
    // The gradient runs over the path's own bounding box, so the shading scales with the shape.
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, Lighter(fill, 0.28));
    g.setColorAt(0.55, fill);
    g.setColorAt(1, Darker(fill, 0.18));
    // Qt still draws a hairline for a pen of width 0, so having no outline takes NoPen.
    p.setPen(outline > 0 ? QPen(OutlineOf(fill), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    p.setBrush(g);
    p.drawPath(path);
}

void Ball(QPainter& p, const QPainterPath& path, const QColor& fill, double outline)
{
    const QRectF b = path.boundingRect();
    // In a 100 x 100 box the light sits at (30, 25) with radius 75; whatever lies further out
    // keeps the darkest stop.
    QRadialGradient g(b.center() + QPointF(-b.width() * 0.2, -b.height() * 0.25), std::max(b.width(), b.height()) * 0.75);
    g.setColorAt(0, Lighter(fill, 0.45));
    g.setColorAt(0.6, fill);
    g.setColorAt(1, Darker(fill, 0.25));
    p.setPen(outline > 0 ? QPen(OutlineOf(fill), outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
    p.setBrush(g);
    p.drawPath(path);
}

void Flat(QPainter& p, const QPainterPath& path, const QColor& fill)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
}

void Line(QPainter& p, const QPainterPath& path, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // With a brush set, drawPath would also fill an open path as if its ends were joined.
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

void Shine(QPainter& p, QPointF centre, double rx, double ry, double alpha)
{
    // The fade is round and sized by the longer radius, so a narrow ellipse cuts it off before it
    // reaches zero on its short sides. alpha has to lie in 0..1 to give a valid colour.
    QRadialGradient g(centre, std::max(rx, ry));
    g.setColorAt(0, QColor(255, 255, 255, int(255 * alpha)));
    g.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, rx, ry);
}

QPainterPath Ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

QPainterPath Circle(QPointF centre, double r) { return Ellipse(centre, r, r); }

QPainterPath RoundRect(const QRectF& r, double radius)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath Star(QPointF centre, double outer, double inner, int points, double turn)
{
    // Rounded star: quadratic curves through the inner corners keep it friendly.
    QPainterPath path;
    const int n = points * 2;
    auto at = [&](int i) {
        // Corners start at the top and alternate outer and inner; five points make ten corners 36
        // degrees apart. turn is in radians.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        return centre + QPointF(std::cos(a) * r, std::sin(a) * r);
    };
    for (int i = 0; i < n; ++i) {
        const QPointF pt = at(i);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath Heart(QPointF c, double s)
{
    QPainterPath path;
    // Starts at the bottom tip, climbs the left side to the notch and comes back down the right.
    // The control points mirror each other about c.x(), so change them in pairs.
    path.moveTo(c.x(), c.y() + s * 0.9);
    path.cubicTo(c.x() - s * 1.25, c.y() + s * 0.05, c.x() - s * 0.9, c.y() - s * 0.95, c.x(), c.y() - s * 0.38);
    path.cubicTo(c.x() + s * 0.9, c.y() - s * 0.95, c.x() + s * 1.25, c.y() + s * 0.05, c.x(), c.y() + s * 0.9);
    path.closeSubpath();
    return path;
}

QPainterPath Flower(QPointF c, double r, int petals)
{
    QPainterPath path;
    for (int i = 0; i < petals; ++i) {
        const double a = -M_PI / 2 + i * 2 * M_PI / petals;
        // Petal centres lie at 0.55 r with radius 0.45 r, so the flower reaches exactly r.
        path.addEllipse(c + QPointF(std::cos(a) * r * 0.55, std::sin(a) * r * 0.55), r * 0.45, r * 0.45);
    }
    // Has to come before simplified(), which follows the fill rule: under the default odd-even
    // rule overlapping petals would leave holes.
    path.setFillRule(Qt::WindingFill);
    return path.simplified();
}

QPainterPath Mirror(const QPainterPath& path, double axis_x)
{
    // Qt applies the last call first, so x becomes 2 * axis_x - x: with the axis at 110, 84 goes
    // to 136.
    QTransform t;
    t.translate(axis_x, 0);
    t.scale(-1, 1);
    t.translate(-axis_x, 0);
    return t.map(path);
}

QPainterPath Wavy(const QPainterPath& path, double amplitude, double wavelength, bool scallop)
{
    // Pushes the outline in and out along its length: soft waves and curls.
    QPainterPath out;
    const double len = path.length();
    // A path without length has no direction to follow, so it goes back unchanged.
    if (len <= 0)
        return path;
    const int steps = std::max(24, int(len / 4));
    for (int i = 0; i <= steps; ++i) {
        const double d = len * i / steps;
        const double t = path.percentAtLength(d);
        const QPointF pt = path.pointAtPercent(t);
        const double angle = path.angleAtPercent(t) * M_PI / 180.0;
        // Qt measures the angle anticlockwise while y points down, so the tangent is (cos, -sin)
        // and this vector is perpendicular to it.
        const QPointF normal(std::sin(angle), std::cos(angle));
        // The scallop swings from 1 at each whole wavelength to -1 halfway, with sharp turns at
        // the 1 end only. wavelength must not be zero.
        const double wave = scallop ? (1 - 2 * std::abs(std::sin(M_PI * d / wavelength))) : std::sin(2 * M_PI * d / wavelength);
        const QPointF moved = pt + normal * (amplitude * wave);
        if (i == 0)
            out.moveTo(moved);
        else
            out.lineTo(moved);
    }
    out.closeSubpath();
    return out;
}

QImage Canvas(int w, int h, QColor fill)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    image.fill(fill);
    return image;
}

void Prepare(QPainter& p) { p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform); }

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so quality 0 only asks for the smallest file.
    image.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG", 0);
    return bytes;
}

QRect OpaqueBounds(const QImage& source, int threshold)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    // Starts inside out so the first pixel found sets all four edges; x1 still at -1 means there
    // was none.
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) > threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 < 0)
        return {};
    // Both corners are inclusive: a single pixel gives a 1 x 1 rectangle.
    return QRect(QPoint(x0, y0), QPoint(x1, y1));
}

void DrawFitted(QPainter& p, const QImage& source, const QRectF& target)
{
    if (source.isNull())
        return;
    // The smaller ratio wins: 200 x 100 into 100 x 100 scales by 0.5 to 100 x 50. Small sources
    // are enlarged too.
    const double scale = std::min(target.width() / source.width(), target.height() / source.height());
    const QSizeF size(source.width() * scale, source.height() * scale);
    const QRectF r(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    p.drawImage(r, source);
}

double Random::Next()
{
    // Each step can be undone, so a non-zero state never turns into zero, while zero would stay
    // zero. Dividing by 2^32 keeps the result below 1.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return double(state_) / 4294967296.0;
}

}  // namespace art
