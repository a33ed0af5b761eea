// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Masks (over everything, with the eyes left open) and make-ups (on the skin,
// some with their own painted lips).
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>
#include <QTransform>

#include <cmath>

namespace art {
namespace {

using namespace doll;

// Takes -1 for the eye on the left of the picture and 1 for the one on the right, matching the
// loops over s used throughout.
QPointF EyeCentre(double sign) { return {axis_x + sign * eye_dx, opening_y}; }

// Grow is added to both radii of the eye opening. Masks cut their holes with the default of 10, 0
// follows the opening itself, and MakeUpPicture clears with 2.
QPainterPath EyeHoles(double grow = 10)
{
    QPainterPath holes;
    for (double s : {-1.0, 1.0})
        holes.addEllipse(EyeCentre(s), opening_rx + grow, opening_ry + grow);
    return holes;
}

// A band across the eyes: the classic eye mask.
QPainterPath EyeBand(double half_w, double top, double bottom, double wing)
{
    // Draws the left half first: from the axis out to the wing tip, back along the lower edge and
    // up to a notch for the nose. Wing moves the tip outwards and upwards by the same amount. With
    // a half width of 205, a top of 380 and a wing of 26, the tip is 231 from the axis at y 354.
    QPainterPath band;
    band.moveTo(axis_x, top + 18);
    band.cubicTo(axis_x - 60, top - 6, axis_x - half_w + 30, top - 10 - wing, axis_x - half_w - wing, top - wing);
    band.cubicTo(axis_x - half_w + 10, bottom - 40, axis_x - half_w + 50, bottom, axis_x - 90, bottom);
    band.cubicTo(axis_x - 40, bottom, axis_x - 22, bottom - 46, axis_x, bottom - 44);
    // The mirrored half has to be reversed so that it begins at the nose notch, where the left
    // half ended. Without that, connectPath would draw a line across the band to the top edge.
    QPainterPath right = Mirror(band, axis_x).toReversed();
    band.connectPath(right);
    band.closeSubpath();
    return band;
}

// Each ear has its base from dx - w to dx + w and its tip at dx + lean, h above y. Calling it
// twice with smaller numbers gives the inner ear: the cat's outer tip is at 140 and y 220, the
// inner one at 138 and y 246.
QPainterPath Ears(double dx, double y, double w, double h, double lean)
{
    QPainterPath ears;
    for (double s : {-1.0, 1.0}) {
        QPainterPath ear;
        ear.moveTo(axis_x + s * (dx - w), y);
        ear.quadTo(axis_x + s * (dx + lean * 0.5), y - h * 1.1, axis_x + s * (dx + lean), y - h);
        ear.quadTo(axis_x + s * (dx + w * 0.9), y - h * 0.4, axis_x + s * (dx + w), y + 6);
        ear.closeSubpath();
        ears.addPath(ear);
    }
    return ears;
}

// The three whiskers start 14 apart and end 26 apart, so they fan out. The first goes from y 540
// up to 528, the second stays level at 554, and the third drops from 568 to 580.
void Whiskers(QPainter& p, const QColor& colour)
{
    for (double s : {-1.0, 1.0})
        for (int i = 0; i < 3; ++i) {
            QPainterPath w;
            w.moveTo(axis_x + s * 60, 540 + i * 14);
            w.quadTo(axis_x + s * 110, 530 + i * 18, axis_x + s * 160, 528 + i * 26);
            Line(p, w, colour, 5);
        }
}

// Callers give the left lens and the right one is mirrored from it. The bridge and the arms sit at
// fixed distances from the axis, 34 and 160, whatever the lens looks like, so a new lens shape has
// to reach them.
void Glasses(QPainter& p, const QPainterPath& lens_left, const QColor& frame, const QColor& tint)
{
    const QPainterPath lens_right = Mirror(lens_left, axis_x);
    for (const QPainterPath& lens : {lens_left, lens_right}) {
        Flat(p, lens, WithAlpha(tint, 0.22));
        Line(p, lens, frame, 14);
        // A thin lighter line along the middle of the wide frame line gives it a rounded look.
        Line(p, lens, Lighter(frame, 0.35), 5);
    }
    QPainterPath bridge;
    bridge.moveTo(axis_x - 34, opening_y - 14);
    bridge.quadTo(axis_x, opening_y - 34, axis_x + 34, opening_y - 14);
    Line(p, bridge, frame, 11);
    for (double s : {-1.0, 1.0}) {
        QPainterPath arm;
        arm.moveTo(axis_x + s * 160, opening_y - 14);
        arm.lineTo(axis_x + s * 198, opening_y - 4);
        Line(p, arm, frame, 11);
    }
}

// Scatters stars in a box that is wider than high: spread to either side and 0.6 of it up and
// down. With a size of 9 the outer radius varies from 5.4 to 10.8 while the inner one stays at
// 3.15, so the points remain sharp even on the smallest star.
void Sparkles(QPainter& p, QPointF c, double spread, int count, int seed, const QColor& colour, double size = 9)
{
    Random r(seed);
    for (int i = 0; i < count; ++i) {
        const QPointF pt = c + QPointF(r.Range(-spread, spread), r.Range(-spread * 0.6, spread * 0.6));
        Flat(p, Star(pt, size * r.Range(0.6, 1.2), size * 0.35, 4), colour);
    }
}

}  // namespace

// Paints one mask on a transparent doll-sized canvas. Numbers 1 to 15 have their own case, and any
// other number gets the starry mask. The order inside a case matters, since later shapes cover
// earlier ones.
QImage MaskPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    const QPainterPath holes = EyeHoles();
    // Paints the band at once and also returns its outline with the eye holes cut out. Cases that
    // decorate the band use that path as a clip, which keeps the decoration off the eyes.
    const auto band = [&](const QColor& colour, double wing = 0, double top = 380, double bottom = 520) {
        const QPainterPath mask = EyeBand(205, top, bottom, wing).subtracted(holes);
        Shape(p, mask, colour, 6);
        return mask;
    };
    switch (number) {
    case 1: {  // masquerade
        const QPainterPath m = band(pal::pink, 26);
        p.save();
        p.setClipPath(m);
        Line(p, EyeHoles(18), pal::gold, 8);
        p.restore();
        Line(p, EyeHoles(0), OutlineOf(pal::pink), 5);
        for (int i = 0; i < 3; ++i) {
            // The feathers turn around one point at the side of the mask, by 20, 34 and 48
            // degrees, and open like a fan. The gold ball is painted afterwards, over the place
            // where they meet the band.
            QPainterPath feather = Ellipse(QPointF(axis_x + 230 + i * 16, 340 - i * 30), 18, 56);
            QTransform tr;
            tr.translate(axis_x + 230, 380);
            tr.rotate(20 + i * 14);
            tr.translate(-(axis_x + 230), -380);
            Shape(p, tr.map(feather), i == 1 ? pal::lilac : pal::sky, 4);
        }
        Ball(p, Circle(QPointF(axis_x + 205, 378), 16), pal::gold, 4);
        break;
    }
    case 2: band(pal::navy, 0, 392, 510); Flat(p, Star(QPointF(axis_x, 402), 16, 7), pal::lemon); break;  // hero
    case 3: {  // cat
        Shape(p, Ears(130, 330, 50, 110, 10).subtracted(holes), pal::grey, 6);
        Flat(p, Ears(130, 316, 26, 70, 8), pal::pink);
        band(pal::grey, 14);
        Shape(p, Heart(QPointF(axis_x, 530), 16), pal::rose, 4);
        Whiskers(p, OutlineOf(pal::grey));
        break;
    }
    case 4: {  // bunny
        for (double s : {-1.0, 1.0}) {
            QPainterPath ear = Ellipse(QPointF(axis_x + s * 80, 182), 40, 110);
            Shape(p, ear, pal::white, 6);
            Flat(p, Ellipse(QPointF(axis_x + s * 80, 190), 18, 78), pal::pink);
        }
        QPainterPath band_top;
        // The arc starts at 165 degrees and the negative sweep takes it clockwise over the top to
        // 15 degrees. It is the upper part of the ellipse, running across the lower ends of the
        // ears.
        band_top.arcMoveTo(QRectF(axis_x - 200, 262, 400, 300), 165);
        band_top.arcTo(QRectF(axis_x - 200, 262, 400, 300), 165, -150);
        // Turning the arc into an area lets Shape fill the hairband and outline it like a solid
        // piece, which a plain line could not do.
        QPainterPathStroker st;
        st.setWidth(26);
        st.setCapStyle(Qt::RoundCap);
        Shape(p, st.createStroke(band_top), pal::pink, 4);
        Shape(p, Ellipse(QPointF(axis_x, 532), 20, 14), pal::rose, 4);
        Shape(p, RoundRect(QRectF(axis_x - 14, 600, 28, 26), 6), pal::white, 4);
        Whiskers(p, OutlineOf(pal::pink));
        break;
    }
    case 5: {  // panda
        for (double s : {-1.0, 1.0}) {
            QPainterPath patch = Ellipse(EyeCentre(s) + QPointF(s * 6, 8), 74, 80);
            QTransform tr;
            tr.translate(EyeCentre(s).x(), EyeCentre(s).y());
            tr.rotate(s * 25);
            tr.translate(-EyeCentre(s).x(), -EyeCentre(s).y());
            // The holes are subtracted after the patch has been rotated. Cutting them earlier
            // would tilt the holes too, and they would no longer match the upright eye openings.
            Shape(p, tr.map(patch).subtracted(holes), QColor(0x4A, 0x42, 0x52), 5);
            Shape(p, Circle(QPointF(axis_x + s * 170, 280), 46), QColor(0x4A, 0x42, 0x52), 5);
        }
        Shape(p, Ellipse(QPointF(axis_x, 532), 22, 15), QColor(0x4A, 0x42, 0x52), 4);
        break;
    }
    case 6: {  // fox
        Shape(p, Ears(130, 330, 56, 120, 20).subtracted(holes), pal::orange, 6);
        Flat(p, Ears(130, 316, 28, 76, 16), pal::cream);
        const QPainterPath m = band(pal::orange, 30, 375, 530);
        p.save();
        // The pale muzzle is larger than the part that should show. The clip trims it to the fox
        // mask, including the nose notch in the lower edge.
        p.setClipPath(m);
        Flat(p, Ellipse(QPointF(axis_x, 560), 70, 80), pal::cream);
        p.restore();
        Shape(p, Ellipse(QPointF(axis_x, 530), 18, 13), QColor(0x5A, 0x3A, 0x40), 3);
        break;
    }
    case 7: {  // butterfly face paint
        for (double s : {-1.0, 1.0}) {
            QPainterPath upper = Ellipse(EyeCentre(s) + QPointF(s * 30, -30), 96, 74);
            QPainterPath lower = Ellipse(QPointF(axis_x + s * 100, 540), 58, 44);
            const QColor col = s < 0 ? pal::lilac : pal::sky;
            // The upper wings reach across the eyes, so the holes are cut from them as well. The
            // body is painted after both sides and covers the middle.
            Shape(p, upper.subtracted(holes), WithAlpha(col, 0.9), 5);
            Shape(p, lower, WithAlpha(pal::pink, 0.9), 5);
            Flat(p, Circle(QPointF(axis_x + s * 190, 400), 10), WithAlpha(pal::white, 0.9));
            Flat(p, Circle(QPointF(axis_x + s * 110, 546), 9), WithAlpha(pal::white, 0.9));
        }
        Shape(p, Ellipse(QPointF(axis_x, 450), 12, 64), pal::berry, 4);
        break;
    }
    case 8: {  // heart glasses
        const QPainterPath lens = Heart(EyeCentre(-1) + QPointF(0, 6), 74);
        Glasses(p, lens, pal::rose, pal::pink);
        break;
    }
    case 9: {  // star glasses
        const QPainterPath lens = Star(EyeCentre(-1) + QPointF(0, 4), 92, 56);
        Glasses(p, lens, pal::gold, pal::lemon);
        break;
    }
    case 10: Glasses(p, Circle(EyeCentre(-1), 68), QColor(0x8A, 0x6E, 0xC8), pal::lavender); break;  // round spectacles
    case 11: {  // sunglasses
        QPainterPath lens;
        lens.addRoundedRect(QRectF(axis_x - eye_dx - 70, opening_y - 56, 140, 112), 50, 50);
        const QPainterPath right = Mirror(lens, axis_x);
        // The dark glass is painted here at 150 of 255, about 59% opaque, so what lies beneath
        // still shows through. Glasses then adds the frame on top.
        Flat(p, lens, QColor(0x5A, 0x40, 0x70, 150));
        Flat(p, right, QColor(0x5A, 0x40, 0x70, 150));
        Glasses(p, lens, pal::teal, QColor(0, 0, 0, 0));
        for (double s : {-1.0, 1.0})
            Line(p, [&] {
                QPainterPath shine;
                // The offsets are not multiplied by s, so the shine slants the same way on both
                // lenses, as if lit from one side.
                shine.moveTo(EyeCentre(s) + QPointF(-40, -20));
                shine.lineTo(EyeCentre(s) + QPointF(-14, -40));
                return shine;
            }(), QColor(255, 255, 255, 200), 8);
        break;
    }
    case 12: {  // unicorn
        band(pal::white, 10);
        QPainterPath horn;
        horn.moveTo(axis_x - 34, 330);
        horn.lineTo(axis_x, 160);
        horn.lineTo(axis_x + 34, 330);
        horn.closeSubpath();
        Shape(p, horn, pal::lemon, 6);
        // The three slanting lines step up by 50 and shorten with the horn: their half lengths are
        // 26, 19 and 12.
        for (int i = 0; i < 3; ++i)
            Line(p, [&] {
                QPainterPath l;
                l.moveTo(axis_x - 26 + i * 7, 300 - i * 50);
                l.lineTo(axis_x + 26 - i * 7, 280 - i * 50);
                return l;
            }(), OutlineOf(pal::lemon), 4);
        Shape(p, Flower(QPointF(axis_x - 150, 372), 40), pal::pink, 4);
        Shape(p, Flower(QPointF(axis_x + 150, 372), 40), pal::lilac, 4);
        break;
    }
    case 13: {  // frog
        for (double s : {-1.0, 1.0}) {
            Shape(p, Circle(QPointF(axis_x + s * 100, 300), 62), pal::mint, 6);
            Flat(p, Circle(QPointF(axis_x + s * 100, 300), 36), pal::white);
            Flat(p, Circle(QPointF(axis_x + s * 104, 304), 18), pal::ink);
        }
        band(pal::mint, 0, 385, 505);
        break;
    }
    case 14: {  // flower face paint
        Shape(p, Flower(QPointF(axis_x - 130, 560), 44), WithAlpha(pal::pink, 0.92), 4);
        Shape(p, Flower(QPointF(axis_x + 140, 520), 34), WithAlpha(pal::lilac, 0.92), 4);
        Shape(p, Flower(QPointF(axis_x + 40, 340), 28), WithAlpha(pal::sky, 0.92), 4);
        for (QPointF c : {QPointF(axis_x - 130, 560), QPointF(axis_x + 140, 520), QPointF(axis_x + 40, 340)})
            Flat(p, Circle(c, 9), pal::lemon);
        // Three leaves trail away from the first flower, at y 610, 602 and 594.
        for (double a = 0; a < 3; ++a)
            Flat(p, Ellipse(QPointF(axis_x - 170 + a * 24, 610 - a * 8), 12, 6), WithAlpha(pal::sage, 0.9));
        break;
    }
    case 15: {  // bear
        for (double s : {-1.0, 1.0}) {
            Shape(p, Circle(QPointF(axis_x + s * 160, 280), 56), pal::brown, 6);
            Flat(p, Circle(QPointF(axis_x + s * 160, 284), 30), pal::peach);
        }
        Shape(p, Ellipse(QPointF(axis_x, 548), 56, 44), pal::peach, 5);
        Shape(p, Ellipse(QPointF(axis_x, 530), 22, 15), QColor(0x5A, 0x3A, 0x40), 3);
        break;
    }
    default: {  // 16 starry mask
        const QPainterPath m = band(pal::lilac, 20);
        p.save();
        p.setClipPath(m);
        // The fixed seed keeps the arrangement tied to this mask. Stars may fall anywhere in the
        // box around the band, and the clip removes what lands outside it or in the eye holes.
        Random r(16);
        for (int i = 0; i < 16; ++i)
            Flat(p, Star(QPointF(r.Range(axis_x - 220, axis_x + 220), r.Range(380, 520)), 12, 5), pal::lemon);
        p.restore();
        Line(p, EyeHoles(0), OutlineOf(pal::lilac), 5);
        Shape(p, Star(QPointF(axis_x + 200, 372), 34, 15), pal::gold, 5);
        break;
    }
    }
    return image;
}

// Lists the make-ups whose case in MakeUpPicture calls PaintedLips; 16 is the default case there.
// Adding or removing lips in one place means changing the other as well.
bool MakeUpHasLips(int number)
{
    switch (number) {
    case 2: case 4: case 7: case 8: case 9: case 10: case 12: case 13: case 14: case 15: case 16: return true;
    default: return false;
    }
}

namespace {

// The colour fades to nothing at a radius of 58, inside the ellipse's half width of 62, so the
// sides show no edge. The lower height of 44 flattens the round glow.
void Blush(QPainter& p, const QColor& colour, double strength = 0.6)
{
    for (double s : {-1.0, 1.0}) {
        QRadialGradient g(QPointF(axis_x + s * 122, cheek_y), 58);
        g.setColorAt(0, WithAlpha(colour, strength));
        g.setColorAt(1, WithAlpha(colour, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(axis_x + s * 122, cheek_y), 62, 44);
    }
}

// Colours the upper half of an ellipse somewhat larger than the eye opening. The gradient starts
// clear at the top edge, reaches 75% of the first colour about a third of the way down and ends in
// 90% of the second. It also covers the upper part of the eye, which MakeUpPicture clears at the
// end.
void Shadow(QPainter& p, const QColor& top, const QColor& bottom, double reach = 30)
{
    for (double s : {-1.0, 1.0}) {
        const QPointF c = EyeCentre(s);
        QPainterPath lid = Ellipse(c + QPointF(s * 4, -4), opening_rx + 18, opening_ry + reach);
        QPainterPath upper;
        upper.addRect(QRectF(c.x() - 90, c.y() - 120, 180, 120));
        lid = lid.intersected(upper);
        QLinearGradient g(QPointF(0, c.y() - opening_ry - reach), QPointF(0, c.y()));
        g.setColorAt(0, WithAlpha(top, 0.0));
        g.setColorAt(0.35, WithAlpha(top, 0.75));
        g.setColorAt(1, WithAlpha(bottom, 0.9));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(lid);
    }
}

// Adds a flick at the outer corner of each eye, from 8 inside the opening's half width to 30
// beyond it, rising as it goes. Multiplying x by s makes both flicks point away from the nose.
void Liner(QPainter& p, const QColor& colour)
{
    for (double s : {-1.0, 1.0}) {
        const QPointF c = EyeCentre(s);
        QPainterPath wing;
        wing.moveTo(c + QPointF(s * (opening_rx - 8), -opening_ry * 0.5));
        wing.quadTo(c + QPointF(s * (opening_rx + 16), -opening_ry * 0.4), c + QPointF(s * (opening_rx + 30), -opening_ry * 0.8));
        Line(p, wing, colour, 8);
    }
}

// The painter is moved to the mouth for DrawLips, and restore() puts it back so that later shapes
// land in doll coordinates again. A case that uses this belongs in MakeUpHasLips.
void PaintedLips(QPainter& p, const QColor& colour, bool glitter = false, double smile = 0.1)
{
    p.save();
    p.translate(lips_centre);
    DrawLips(p, smile, 0, 0, colour, glitter);
    p.restore();
}

// Both cheeks draw from one generator, so the right side is not a mirror image of the left. Seven
// marks a side fall 60 to 150 from the axis; dots vary in size, while hearts stay at 7.
void Freckles(QPainter& p, const QColor& colour, bool hearts)
{
    Random r(3);
    for (double s : {-1.0, 1.0})
        for (int i = 0; i < 7; ++i) {
            const QPointF c(axis_x + s * r.Range(60, 150), r.Range(505, 560));
            if (hearts)
                Flat(p, Heart(c, 7), WithAlpha(colour, 0.85));
            else
                Flat(p, Circle(c, r.Range(3.5, 6)), WithAlpha(colour, 0.7));
        }
}

}  // namespace

// Layers one make-up on a transparent doll-sized canvas and then cuts the eyes out. A case must
// therefore leave the switch with break, because an early return would skip that last step.
// Numbers without a case get the heart freckles.
QImage MakeUpPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    switch (number) {
    case 1: Blush(p, pal::rose, 0.7); break;
    case 2: Blush(p, pal::pink); PaintedLips(p, QColor(0xF2, 0x6C, 0x9E)); break;
    case 3: Blush(p, pal::peach, 0.4); Freckles(p, QColor(0xA8, 0x6A, 0x50), false); break;
    case 4: Liner(p, pal::ink); PaintedLips(p, QColor(0xE0, 0x40, 0x58)); break;
    case 5: Shadow(p, pal::lavender, pal::lilac); break;
    case 6:
        for (double s : {-1.0, 1.0})
            Shape(p, Heart(QPointF(axis_x + s * 124, 548), 22), pal::rose, 3);
        break;
    case 7:
        Shadow(p, pal::lemon, pal::gold);
        // The two eyes use different seeds, 71 and 72, so the glitter does not repeat from one to
        // the other.
        Sparkles(p, EyeCentre(-1) + QPointF(0, -60), 50, 8, 71, QColor(255, 255, 255, 230), 7);
        Sparkles(p, EyeCentre(1) + QPointF(0, -60), 50, 8, 72, QColor(255, 255, 255, 230), 7);
        PaintedLips(p, QColor(0xF0, 0x88, 0xA8), true);
        break;
    case 8: Shape(p, Star(QPointF(axis_x + 140, 548), 26, 12), pal::lemon, 3); PaintedLips(p, pal::coral); break;
    case 9: {
        const QColor rainbow[] = {pal::pink, pal::lemon, pal::mint, pal::sky};
        for (int i = 0; i < 4; ++i) {
            p.save();
            for (double s : {-1.0, 1.0}) {
                const QPointF c = EyeCentre(s);
                QPainterPath arc;
                arc.arcMoveTo(QRectF(c.x() - opening_rx - 8 - i * 9, c.y() - opening_ry - 8 - i * 9, 2 * (opening_rx + 8 + i * 9),
                                  2 * (opening_ry + 8 + i * 9)), 20);
                arc.arcTo(QRectF(c.x() - opening_rx - 8 - i * 9, c.y() - opening_ry - 8 - i * 9, 2 * (opening_rx + 8 + i * 9),
                              2 * (opening_ry + 8 + i * 9)), 20, 140);
                Line(p, arc, WithAlpha(rainbow[i], 0.85), 10);
            }
            p.restore();
        }
        PaintedLips(p, pal::rose);
        break;
    }
    case 10: Shadow(p, pal::sky, pal::blue); Liner(p, pal::navy); PaintedLips(p, pal::berry); break;
    case 11:
        Sparkles(p, QPointF(axis_x - 122, 545), 50, 7, 111, WithAlpha(pal::gold, 0.95), 9);
        Sparkles(p, QPointF(axis_x + 122, 545), 50, 7, 112, WithAlpha(pal::gold, 0.95), 9);
        break;
    case 12: Blush(p, pal::peach, 0.6); PaintedLips(p, QColor(0xF4, 0x9A, 0x80)); break;
    case 13: Shadow(p, pal::lavender, pal::berry); PaintedLips(p, QColor(0xA8, 0x4E, 0x9C)); break;
    case 14: Blush(p, pal::gold, 0.35); Shadow(p, pal::peach, pal::orange, 20); PaintedLips(p, QColor(0xD8, 0x8C, 0x7E)); break;
    case 15:
        for (double s : {-1.0, 1.0}) {
            Shape(p, Flower(QPointF(axis_x + s * 126, 550), 30), WithAlpha(pal::pink, 0.95), 3);
            Flat(p, Circle(QPointF(axis_x + s * 126, 550), 7), pal::lemon);
        }
        PaintedLips(p, QColor(0xE8, 0x5A, 0x80));
        break;
    default:
        Freckles(p, pal::rose, true);
        PaintedLips(p, QColor(0xF0, 0x50, 0x8C), true, 0.3);
        break;
    }
    // Make-up never covers the open eyes.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(EyeHoles(2), Qt::transparent);
    return image;
}

}  // namespace art
