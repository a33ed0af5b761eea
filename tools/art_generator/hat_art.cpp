// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The eight hats, sitting on top of any hairstyle.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>

#include <cmath>

namespace art {
namespace {

using namespace doll;

// Paints one hat, chosen by number, onto a fresh canvas the size of the whole doll. Nothing is
// positioned by the caller: shapes are placed from the shared axis_x and from brim_y, and y grows
// downwards, so brim_y minus something is higher up the head. Painting order is the layering, with
// later shapes covering earlier ones, so brims generally go down before the crown or dome that
// stands in them. Cases that change the transform or the clip wrap that in save and restore, so
// later shapes are not affected.
constexpr double brim_y = 300;  // where a hat meets the hair
// Used by the crown alone, in units from before its 0.86 scaling, so the real shift is about 29
// pixels upwards.
constexpr double crown_lift = -34;  // the crown sits on top, not at the hairline

// Builds a ribbon centred on axis_x, where y is the bottom edge at its two ends and h reaches
// upwards from there. A positive curve makes the middle sag and a negative one arches it. The
// curve moves a control point, so the middle shifts by only half of it: 28 gives a dip of 14.
QPainterPath Band(double y, double half, double h, double curve)
{
    QPainterPath b;
    b.moveTo(axis_x - half, y);
    b.quadTo(axis_x, y + curve, axis_x + half, y);
    b.lineTo(axis_x + half, y - h);
    b.quadTo(axis_x, y - h + curve, axis_x - half, y - h);
    b.closeSubpath();
    return b;
}

}  // namespace

// Numbers 1 to 7 have their own case; every other value, not just 8, draws the bow, so a bad
// number gives a picture rather than an error.
QImage HatPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    switch (number) {
    case 1: {  // crown
        // Small and high on the head: a wide crown down at the hairline sank
        // into the bunny hood, its band across the top of the face.
        p.save();
        p.translate(axis_x, brim_y + 20);
        p.scale(0.86, 0.86);
        // Applied to points before the scale and the first translate. A base corner at y 320
        // becomes 320 + 0.86 * (320 - 320 - 34), about 291, and its half width of 150 becomes 129.
        p.translate(-axis_x, -(brim_y + 20) + crown_lift);
        QPainterPath crown;
        const double y = brim_y - 10;
        crown.moveTo(axis_x - 150, y + 30);
        crown.lineTo(axis_x - 170, y - 110);
        crown.lineTo(axis_x - 90, y - 40);
        crown.lineTo(axis_x, y - 150);
        crown.lineTo(axis_x + 90, y - 40);
        crown.lineTo(axis_x + 170, y - 110);
        crown.lineTo(axis_x + 150, y + 30);
        crown.quadTo(axis_x, y + 10, axis_x - 150, y + 30);
        crown.closeSubpath();
        Shape(p, crown, pal::gold, 7);
        Shape(p, Band(y + 26, 152, 36, -18), Darker(pal::gold, 0.15), 5);
        // The centres lie 6 or 8 above the crown's points, so each ball caps its point.
        for (QPointF c : {QPointF(axis_x - 170, y - 116), QPointF(axis_x, y - 158), QPointF(axis_x + 170, y - 116)})
            Ball(p, Circle(c, 16), pal::pink, 4);
        Ball(p, Heart(QPointF(axis_x, y - 30), 28), pal::rose, 4);
        Ball(p, Circle(QPointF(axis_x - 90, y + 8), 12), pal::sky, 3);
        Ball(p, Circle(QPointF(axis_x + 90, y + 8), 12), pal::mint, 3);
        p.restore();
        break;
    }
    case 2: {  // sun hat
        const QPainterPath brim = Ellipse(QPointF(axis_x, brim_y + 10), 310, 70);
        Shape(p, brim, pal::lemon, 7);
        QPainterPath dome;
        dome.moveTo(axis_x - 160, brim_y + 10);
        // The curve stops well short of its control points: with ends at 310 and controls at 150,
        // the top is 0.25 * 310 + 0.75 * 150 = 190. Work out the top this way before moving
        // anything that should touch it.
        dome.cubicTo(axis_x - 170, brim_y - 150, axis_x + 170, brim_y - 150, axis_x + 160, brim_y + 10);
        dome.quadTo(axis_x, brim_y + 40, axis_x - 160, brim_y + 10);
        Shape(p, dome, pal::lemon, 7);
        Shape(p, Band(brim_y + 14, 162, 38, 28), pal::pink, 5);
        Shape(p, Flower(QPointF(axis_x + 140, brim_y - 12), 52), pal::white, 4);
        Ball(p, Circle(QPointF(axis_x + 140, brim_y - 12), 14), pal::orange, 3);
        break;
    }
    case 3: {  // beanie
        QPainterPath dome;
        dome.moveTo(axis_x - 200, brim_y + 50);
        dome.cubicTo(axis_x - 220, brim_y - 190, axis_x + 220, brim_y - 190, axis_x + 200, brim_y + 50);
        dome.closeSubpath();
        Shape(p, dome, pal::mint, 7);
        p.save();
        // The ribs start at y 150, above the dome's top at 170, and need trimming to its outline.
        // The clip must be gone before the cuff and pompom, which both reach outside the dome.
        p.setClipPath(dome);
        for (int i = -5; i <= 5; ++i) {
            QPainterPath rib;
            // Ribs fan out from 22 apart at the top to 38 at the bottom, so the outermost runs
            // from 110 to 190 off the axis.
            rib.moveTo(axis_x + i * 22, brim_y - 150);
            rib.quadTo(axis_x + i * 36, brim_y - 40, axis_x + i * 38, brim_y + 40);
            Line(p, rib, WithAlpha(OutlineOf(pal::mint), 0.35), 5);
        }
        p.restore();
        Shape(p, RoundRect(QRectF(axis_x - 214, brim_y + 10, 428, 64), 30), Darker(pal::mint, 0.2), 6);
        const QPainterPath pompom = Wavy(Circle(QPointF(axis_x, brim_y - 150), 52), 6, 30);
        Shape(p, pompom, pal::pink, 6);
        break;
    }
    case 4: {  // cap
        QPainterPath dome;
        dome.moveTo(axis_x - 190, brim_y + 40);
        dome.cubicTo(axis_x - 200, brim_y - 150, axis_x + 200, brim_y - 150, axis_x + 190, brim_y + 40);
        dome.quadTo(axis_x, brim_y + 10, axis_x - 190, brim_y + 40);
        QPainterPath peak;
        peak.moveTo(axis_x - 180, brim_y + 30);
        peak.quadTo(axis_x - 40, brim_y + 10, axis_x + 120, brim_y + 24);
        peak.quadTo(axis_x + 300, brim_y + 40, axis_x + 330, brim_y + 70);
        peak.quadTo(axis_x + 150, brim_y + 90, axis_x - 180, brim_y + 50);
        peak.closeSubpath();
        // The peak goes first so that the dome hides its back edge.
        Shape(p, peak, pal::blue, 6);
        Shape(p, dome, pal::sky, 7);
        Shape(p, Star(QPointF(axis_x, brim_y - 50), 40, 18), pal::lemon, 5);
        Ball(p, Circle(QPointF(axis_x, brim_y - 136), 14), pal::blue, 4);
        break;
    }
    case 5: {  // friendly witch hat
        const QPainterPath brim = Ellipse(QPointF(axis_x, brim_y + 20), 290, 56);
        Shape(p, brim, pal::lilac, 7);
        QPainterPath cone;
        cone.moveTo(axis_x - 150, brim_y + 20);
        // The tip flops to the side low enough to stay on screen in a wide window.
        cone.cubicTo(axis_x - 110, brim_y - 130, axis_x - 20, brim_y - 200, axis_x + 120, brim_y - 212);
        cone.quadTo(axis_x + 60, brim_y - 160, axis_x + 150, brim_y + 20);
        cone.quadTo(axis_x, brim_y + 44, axis_x - 150, brim_y + 20);
        Shape(p, cone, pal::lilac, 7);
        Shape(p, Band(brim_y + 16, 148, 36, 24), pal::pink, 5);
        Shape(p, Star(QPointF(axis_x + 10, brim_y - 90), 30, 13), pal::lemon, 4);
        Shape(p, Star(QPointF(axis_x + 52, brim_y - 150), 18, 8), pal::lemon, 4);
        Shape(p, Star(QPointF(axis_x + 124, brim_y - 214), 20, 9), pal::lemon, 4);
        break;
    }
    case 6: {  // flower wreath
        QPainterPath ring;
        ring.arcMoveTo(QRectF(axis_x - 220, brim_y - 60, 440, 200), 180);
        // Qt counts angles anticlockwise from the right, so a sweep of -180 from the left end
        // passes over the top and gives the upper half of the ellipse.
        ring.arcTo(QRectF(axis_x - 220, brim_y - 60, 440, 200), 180, -180);
        QPainterPathStroker st;
        st.setWidth(14);
        Shape(p, st.createStroke(ring), pal::sage, 3);
        const QColor colours[] = {pal::pink, pal::white, pal::lilac, pal::lemon, pal::sky};
        for (int i = 0; i <= 10; ++i) {
            // Sampled from the bare arc, not from its stroked outline, so flowers sit on the
            // middle of the stem: 0 is the left end, 5 the top, 10 the right end.
            const QPointF c = ring.pointAtPercent(i / 10.0);
            if (i % 2)
                Shape(p, Ellipse(c + QPointF(0, -20), 14, 26), pal::sage, 3);
            Shape(p, Flower(c, i % 3 == 0 ? 52 : 42), colours[i % 5], 4);
            // Flowers 3 and 8 have lemon petals, where a lemon middle would not show, so theirs is
            // orange.
            Ball(p, Circle(c, 10), i % 5 == 3 ? pal::orange : pal::lemon, 3);
        }
        break;
    }
    case 7: {  // little top hat
        const QPainterPath brim = Ellipse(QPointF(axis_x + 20, brim_y - 10), 170, 36);
        QPainterPath crown;
        // The whole hat is centred 20 right of the axis. The crown ends at brim_y - 10, the brim's
        // centre line, and so hides the back of the brim.
        crown.addRoundedRect(QRectF(axis_x + 20 - 100, brim_y - 220, 200, 210), 24, 24);
        Shape(p, brim, pal::ink, 6);
        Shape(p, crown, Lighter(pal::ink, 0.15), 6);
        Shape(p, RoundRect(QRectF(axis_x - 80, brim_y - 74, 200, 40), 8), pal::rose, 4);
        Shape(p, Flower(QPointF(axis_x + 92, brim_y - 54), 38), pal::pink, 4);
        Ball(p, Circle(QPointF(axis_x + 92, brim_y - 54), 10), pal::lemon, 3);
        Shine(p, QPointF(axis_x - 30, brim_y - 170), 20, 40, 0.4);
        break;
    }
    default: {  // 8 big bow
        const QPointF c(axis_x + 40, brim_y - 30);
        const double s = 120;
        QPainterPath left;
        left.moveTo(c);
        left.cubicTo(c + QPointF(-s * 0.9, -s * 0.9), c + QPointF(-s * 1.4, s * 0.1), c + QPointF(-s * 1.1, s * 0.6));
        left.quadTo(c + QPointF(-s * 0.5, s * 0.5), c);
        Shape(p, left, pal::red, 7);
        Shape(p, Mirror(left, c.x()), pal::red, 7);
        p.save();
        // Spots may land anywhere in a box around the bow, so both loops together act as the clip.
        // The loops reach about 143 to each side, just inside the 150 used for the spots.
        p.setClipPath(left.united(Mirror(left, c.x())));
        Random r(8);
        for (int i = 0; i < 30; ++i)
            Flat(p, Circle(QPointF(r.Range(c.x() - 150, c.x() + 150), r.Range(c.y() - 110, c.y() + 80)), 9), QColor(255, 255, 255, 210));
        p.restore();
        // Painted last and unclipped, so the knot covers the point where the two loops meet.
        Ball(p, Ellipse(c, 36, 40), Darker(pal::red, 0.1), 6);
        break;
    }
    }
    return image;
}

}  // namespace art
