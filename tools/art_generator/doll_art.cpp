// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The doll: body in two skin tones with open eyes, the eyes behind them, the
// tintable irises, the lips and their smile-and-kiss strip, the start badge.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>

#include <cmath>

namespace art {
namespace {

using namespace doll;

// TonesOf fills these by position in a braced list, and the members are all of one type, so
// reordering them here without reordering both lists there would swap colours with no compile
// error.
struct SkinTones {
    QColor skin, blush, lid, brow, underwear, vest;
};

SkinTones TonesOf(Skin skin)
{
    if (skin == Skin::light)
        return {QColor(0xFF, 0xE2, 0xCF), QColor(0xF8, 0x9C, 0xAE), QColor(0x6E, 0x44, 0x4C), QColor(0xA8, 0x70, 0x5C),
            pal::pink, pal::cream};
    // On deep skin a rose blush in the light skin's tone went muddy and brown
    // brows all but vanished: a brighter berry blush and near-black brows.
    return {QColor(0x8A, 0x55, 0x3C), QColor(0xF2, 0x6E, 0x8C), QColor(0x3A, 0x20, 0x1C), QColor(0x22, 0x12, 0x10),
        pal::pink, pal::cream};
}

// Turns an open centre line into a closed outline. The width is the full thickness, so 48 reaches
// 24 to each side, and the round caps also extend the limb by half the width past both ends of the
// spine. The simplification removes overlaps, so an outline drawn round the result has no inner
// seams.
QPainterPath Limb(const QPainterPath& spine, double width)
{
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(spine).simplified();
}

// One shape serves both sides: s mirrors the x offsets about axis_x, with left meaning smaller x.
// The height of both hands comes from left_hand.
QPainterPath ArmPath(bool left)
{
    const double s = left ? -1 : 1;
    QPainterPath spine;
    spine.moveTo(axis_x + s * 100, shoulder_y + 26);
    // The spine stops 26 above the hand centre, at 922 for a hand at 948. The cap then reaches
    // down to about 946, well inside the hand ellipse, which starts at 918, so arm and hand
    // overlap and can merge.
    spine.cubicTo(axis_x + s * 140, shoulder_y + 80, axis_x + s * 158, shoulder_y + 150, axis_x + s * 164, left_hand.y() - 26);
    QPainterPath arm = Limb(spine, 48);
    arm.addEllipse(QPointF(axis_x + s * 166, left_hand.y()), 27, 30);
    // Must be set before simplified(): under the default odd-even rule the overlap of arm and hand
    // would count as outside and leave a hole at the wrist.
    arm.setFillRule(Qt::WindingFill);
    return arm.simplified();
}

// The spine starts 20 above the hip so that the torso, painted later, hides the rounded top.
// DrawUnderclothes uses the same path to shape the bloomers' legs.
QPainterPath LegPath(bool left)
{
    const double s = left ? -1 : 1;
    QPainterPath spine;
    spine.moveTo(axis_x + s * leg_dx, hip_y - 20);
    spine.lineTo(axis_x + s * (leg_dx + 4), foot_y - 20);
    return Limb(spine, 60);
}

// Runs from the left of the neck down the left side, across the bottom and up the right, and
// closing it draws the top edge. The last three curves mirror the first three in reverse order, so
// a change to one side needs the same change on the other. The vest and bloomers are cut from this
// path too.
QPainterPath TorsoPath()
{
    QPainterPath torso;
    torso.moveTo(axis_x - neck_half - 10, shoulder_y - 6);
    torso.cubicTo(axis_x - shoulder_half + 10, shoulder_y - 6, axis_x - shoulder_half, shoulder_y + 10, axis_x - shoulder_half + 6, shoulder_y + 50);
    torso.cubicTo(axis_x - 102, waist_y - 40, axis_x - 96, waist_y, axis_x - 98, hip_y - 30);
    torso.cubicTo(axis_x - hip_half, hip_y + 20, axis_x - 60, hip_y + 30, axis_x, hip_y + 30);
    torso.cubicTo(axis_x + 60, hip_y + 30, axis_x + hip_half, hip_y + 20, axis_x + 98, hip_y - 30);
    torso.cubicTo(axis_x + 96, waist_y, axis_x + 102, waist_y - 40, axis_x + shoulder_half - 6, shoulder_y + 50);
    torso.cubicTo(axis_x + shoulder_half, shoulder_y + 10, axis_x + shoulder_half - 10, shoulder_y - 6, axis_x + neck_half + 10, shoulder_y - 6);
    torso.closeSubpath();
    return torso;
}

QPainterPath HeadPath()
{
    // A round head, a touch fuller at the cheeks and softly narrower at the chin.
    QPainterPath head;
    // The widest point lies at 0.05 of head_ry below the centre, at y 462. Where two curves meet,
    // their control points lie on one horizontal or vertical line through the joint; keep that
    // when reshaping, or the outline gets a corner.
    const double cx = head_centre.x(), cy = head_centre.y();
    head.moveTo(cx, cy - head_ry);
    head.cubicTo(cx + head_rx * 0.58, cy - head_ry, cx + head_rx, cy - head_ry * 0.55, cx + head_rx, cy + head_ry * 0.05);
    head.cubicTo(cx + head_rx, cy + head_ry * 0.62, cx + head_rx * 0.55, cy + head_ry, cx, cy + head_ry);
    head.cubicTo(cx - head_rx * 0.55, cy + head_ry, cx - head_rx, cy + head_ry * 0.62, cx - head_rx, cy + head_ry * 0.05);
    head.cubicTo(cx - head_rx, cy - head_ry * 0.55, cx - head_rx * 0.58, cy - head_ry, cx, cy - head_ry);
    head.closeSubpath();
    return head;
}

// Paints the lowest layer of the body: the torso and clothes come later and cover the limb tops,
// while the shoes come after both legs to cover their ends.
void DrawLimbs(QPainter& p, const SkinTones& t)
{
    for (bool left : {true, false}) {
        Shape(p, LegPath(left), t.skin, 5);
        Shape(p, ArmPath(left), t.skin, 5);
    }
    // Little shoes with a strap.
    for (bool left : {true, false}) {
        const double s = left ? -1 : 1;
        // The shoe centre is 60 from the middle line while the leg ends at 52, which turns the
        // foot slightly outward. At 100 wide, each shoe starts 10 from the line, leaving a gap of
        // 20 between the pair.
        const QPointF c(axis_x + s * (leg_dx + 12), foot_y + 2);
        QPainterPath shoe;
        shoe.addRoundedRect(QRectF(c.x() - 50, c.y() - 26, 100, 50), 25, 25);
        Shape(p, shoe, pal::rose, 5);
        Line(p, [&] {
            QPainterPath strap;
            strap.moveTo(c.x() - 30, c.y() - 22);
            strap.quadTo(c.x(), c.y() - 8, c.x() + 30, c.y() - 22);
            return strap;
        }(), OutlineOf(pal::rose), 5);
        Shine(p, c + QPointF(-18, -10), 16, 7, 0.7);
    }
}

void DrawUnderclothes(QPainter& p, const SkinTones& t)
{
    const QPainterPath torso = TorsoPath();
    // Vest from the top of the shoulders to the waist, bloomers below: a strip
    // of skin left above it read as a dark band on deep skin.
    QPainterPath vest_area;
    vest_area.addRect(QRectF(0, shoulder_y - 10, doll_w, waist_y + 40 - shoulder_y + 10));
    QPainterPath vest = torso.intersected(vest_area);
    Shape(p, vest, t.vest, 5);
    QPainterPath bloom_area;
    bloom_area.addRect(QRectF(0, waist_y + 30, doll_w, 200));
    QPainterPath legs_top = LegPath(true).united(LegPath(false));
    QPainterPath cut;
    cut.addRect(QRectF(0, waist_y + 30, doll_w, hip_y + 70 - waist_y - 30));
    QPainterPath bloomers = torso.united(legs_top.intersected(cut)).intersected(bloom_area);
    Shape(p, bloomers, t.underwear, 5);
    // A small bow on the vest.
    const QPointF bow(axis_x, shoulder_y + 40);
    Shape(p, Ellipse(bow + QPointF(-14, 0), 14, 9), pal::pink, 3);
    Shape(p, Ellipse(bow + QPointF(14, 0), 14, 9), pal::pink, 3);
    Shape(p, Circle(bow, 6), pal::rose, 3);
}

void DrawFace(QPainter& p, const SkinTones& t)
{
    // Cheeks.
    for (double s : {-1.0, 1.0}) {
        QRadialGradient g(QPointF(axis_x + s * 122, cheek_y), 48);
        g.setColorAt(0, WithAlpha(t.blush, 0.55));
        g.setColorAt(1, WithAlpha(t.blush, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawEllipse(QPointF(axis_x + s * 122, cheek_y), 52, 36);
    }
    // Brows: short soft arcs.
    for (double s : {-1.0, 1.0}) {
        QPainterPath brow;
        brow.moveTo(axis_x + s * (eye_dx - 36), brow_y + 6);
        brow.quadTo(axis_x + s * eye_dx, brow_y - 12, axis_x + s * (eye_dx + 38), brow_y + 4);
        Line(p, brow, t.brow, 10);
    }
    // Nose: a tiny smile of a line.
    QPainterPath nose;
    nose.moveTo(axis_x - 12, 522);
    nose.quadTo(axis_x, 532, axis_x + 12, 522);
    Line(p, nose, Darker(t.skin, 0.55), 5);
}

// Has to run after BodyPicture has cleared the eye openings: these lines straddle the rim, and
// clearing afterwards would wipe out their inner half.
void DrawLids(QPainter& p, const SkinTones& t)
{
    for (double s : {-1.0, 1.0}) {
        const QPointF c(axis_x + s * eye_dx, opening_y);
        // Upper lid line: bolder, with three lashes at the outer corner.
        QPainterPath upper;
        upper.moveTo(c.x() - opening_rx - 2, c.y() + 4);
        // A cubic reaches only three quarters of the way to level control points. With 1.3 * 55 =
        // 71.5, the lid's middle lies about 53 above the centre, close to the opening's top at 55.
        upper.cubicTo(c.x() - opening_rx, c.y() - opening_ry * 1.3, c.x() + opening_rx, c.y() - opening_ry * 1.3,
            c.x() + opening_rx + 2, c.y() + 4);
        // The curve is built from left to right, which for the left eye means from the outer
        // corner inwards. Reversing it makes both lids run from the inner corner to the outer one.
        if (s < 0)
            upper = upper.toReversed();
        Line(p, upper, t.lid, 9);
        QPainterPath lower;
        lower.addEllipse(c, opening_rx, opening_ry);
        Line(p, lower, WithAlpha(t.lid, 0.8), 4);
        for (int i = 0; i < 3; ++i) {
            // Angles in radians, negative because y grows downwards: -0.25, -0.53 and -0.81, or
            // about 14, 30 and 46 degrees above the horizontal. Multiplying the cosine by s puts
            // the lashes on the outer side of each eye.
            const double a = (-0.25 - i * 0.28);
            const QPointF base = c + QPointF(s * std::cos(a) * (opening_rx + 1), std::sin(a) * (opening_ry + 1));
            QPainterPath lash;
            lash.moveTo(base);
            lash.quadTo(base + QPointF(s * 12, -4), base + QPointF(s * 20, -14 + i * 2));
            Line(p, lash, t.lid, 6);
        }
    }
}

}  // namespace

// The holes that BodyPicture cuts. DrawLids traces the same ellipses and DrawEyes paints slightly
// larger whites behind them, so all three rely on the same opening constants.
QPainterPath EyeOpenings()
{
    QPainterPath path;
    for (double s : {-1.0, 1.0})
        path.addEllipse(QPointF(axis_x + s * eye_dx, opening_y), opening_rx, opening_ry);
    return path;
}

QPainterPath FaceArea()
{
    // The face from just above the brows down to the chin, a little inside the head.
    QPainterPath face;
    // The top edge peaks at about y 347, above the brows at 372, and the bottom stops 4 short of
    // chin_y. The left and right control points mirror each other about cx.
    const double cx = head_centre.x();
    face.moveTo(cx - 168, hairline_y + 40);
    face.cubicTo(cx - 150, hairline_y - 10, cx + 150, hairline_y - 10, cx + 168, hairline_y + 40);
    face.cubicTo(cx + 196, 520, cx + 150, chin_y - 4, cx, chin_y - 4);
    face.cubicTo(cx - 150, chin_y - 4, cx - 196, 520, cx - 168, hairline_y + 40);
    face.closeSubpath();
    return face;
}

// Paints from back to front, since each part hides the edges of those before it: limbs, neck,
// torso, clothes, ears, head, face, then the openings and the lids around them.
QImage BodyPicture(Skin skin)
{
    const SkinTones t = TonesOf(skin);
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    DrawLimbs(p, t);
    // Neck, then the torso over its base.
    QPainterPath neck;
    // Runs from 620 to 732. The head, whose chin is at 652, hides the upper end, and the torso
    // painted next hides the lower one, so neither rounded end shows.
    neck.addRoundedRect(QRectF(axis_x - neck_half, neck_top, neck_half * 2, shoulder_y - neck_top + 20), 20, 20);
    Shape(p, neck, Darker(t.skin, 0.08), 5);
    Shape(p, TorsoPath(), t.skin, 5);
    DrawUnderclothes(p, t);
    // Ears behind the head.
    for (double s : {-1.0, 1.0}) {
        const QPainterPath ear = Ellipse(QPointF(axis_x + s * ear_dx, ear_y), 32, 44);
        Shape(p, ear, t.skin, 5);
        Line(p, [&] {
            QPainterPath inner;
            inner.moveTo(axis_x + s * (ear_dx + 6), ear_y - 22);
            inner.quadTo(axis_x + s * (ear_dx + 18), ear_y, axis_x + s * (ear_dx + 4), ear_y + 22);
            return inner;
        }(), Darker(t.skin, 0.4), 5);
    }
    // Head with a soft shade under the chin onto the neck.
    Shape(p, HeadPath(), t.skin, 6);
    DrawFace(p, t);
    // Open the eyes: the eyes picture lies behind the body.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clear mode sets the covered pixels to transparent whatever the brush; normal blending with a
    // transparent colour would change nothing. It removes everything painted so far, so the head
    // and face must already be done.
    p.fillPath(EyeOpenings(), Qt::transparent);
    // Without this the lids would erase pixels instead of painting them.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    DrawLids(p, t);
    return image;
}

namespace {

// Both eyes drawn in canvas coordinates.
void DrawEyes(QPainter& p)
{
    for (double s : {-1.0, 1.0}) {
        const QPointF c(axis_x + s * eye_dx, eye_y);
        // The gradient centre sits 14 below the iris centre, so the white is brightest low down
        // and turns lilac towards the top, like shade from the upper lid.
        QRadialGradient white(c + QPointF(0, 14), 64);
        white.setColorAt(0, QColor(255, 255, 255));
        white.setColorAt(0.7, QColor(0xF6, 0xF2, 0xF8));
        white.setColorAt(1, QColor(0xD8, 0xCF, 0xE4));
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        // Six units larger than the opening on each side, so the edge of the white stays hidden
        // behind the body's skin.
        p.drawEllipse(QPointF(c.x(), opening_y), opening_rx + 6, opening_ry + 6);
        // Iris: warm hazel with a darker rim and lighter lower half.
        QRadialGradient iris(c + QPointF(0, 10), iris_r);
        iris.setColorAt(0, QColor(0xC8, 0x93, 0x5E));
        iris.setColorAt(0.65, QColor(0x8E, 0x5C, 0x3A));
        iris.setColorAt(1, QColor(0x5A, 0x36, 0x24));
        p.setBrush(iris);
        p.setPen(QPen(QColor(0x4A, 0x2A, 0x1E), 3));
        p.drawEllipse(c, iris_r, iris_r);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x1A, 0x22));
        p.drawEllipse(c, pupil_r, pupil_r);
        // Sparkles.
        p.setBrush(QColor(255, 255, 255, 245));
        // The sparkle offsets are not multiplied by s, so both eyes catch the light from the same
        // side. ColoredEyesPicture cuts out circles with these same offsets and radii; change them
        // together.
        p.drawEllipse(c + QPointF(-12, -13), 11, 11);
        p.drawEllipse(c + QPointF(13, 12), 5, 5);
    }
}

}  // namespace

QImage EyesPicture()
{
    // 292 x 128, centred where the game centres the eyes.
    QImage image = Canvas(292, 128);
    QPainter p(&image);
    Prepare(p);
    // Moves eyes_picture_centre to (146, 64), the middle of this picture, so DrawEyes can keep
    // using doll coordinates. The two whites span 2 * (86 + 53) = 278 of the 292 width and 122 of
    // the 128 height, so larger eyes need a larger canvas.
    p.translate(-(eyes_picture_centre.x() - 146), -(eyes_picture_centre.y() - 64));
    DrawEyes(p);
    return image;
}

QImage ColoredEyesPicture()
{
    // Only the irises, as a ring whose alpha lets the real iris show through;
    // pupils and sparkles stay clear so the tint never covers them.
    QImage image = Canvas(252, 80);
    QPainter p(&image);
    Prepare(p);
    // The rings reach 86 + 36 = 122 sideways and 36 up and down from the centre, which leaves a
    // margin of 4 on each side of the 252 x 80 canvas.
    p.translate(-(iris_picture_centre.x() - 126), -(iris_picture_centre.y() - 40));
    for (double s : {-1.0, 1.0}) {
        const QPointF c(axis_x + s * eye_dx, eye_y);
        QRadialGradient g(c, iris_r);
        g.setColorAt(0, QColor(255, 255, 255, 120));
        g.setColorAt(0.5, QColor(255, 255, 255, 150));
        g.setColorAt(0.9, QColor(255, 255, 255, 225));
        g.setColorAt(1, QColor(255, 255, 255, 235));
        QPainterPath ring = Circle(c, iris_r - 1);
        // Both sparkles extend past the pupil's rim, so cutting out the pupil alone would leave
        // parts of them under the tint.
        ring = ring.subtracted(Circle(c, pupil_r)).subtracted(Circle(c + QPointF(-12, -13), 11)).subtracted(
            Circle(c + QPointF(13, 12), 5));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(ring);
    }
    return image;
}

// Draws around the origin, the middle of the mouth, with y growing downwards; the caller places
// and scales the painter. At smile, open and pucker 0 the half-width is 38, a full pucker halves
// it to 19, and a smile widens the mouth and raises its corners.
void DrawLips(QPainter& p, double smile, double open, double pucker, const QColor& colour, bool glitter)
{
    // A pucker draws the lips into a small, full round kiss.
    const double w = 38 * (1 + 0.22 * smile) * (1 - 0.5 * pucker);
    const double lift = 9 * smile - 1 + 2 * pucker;
    const double hu = 12 + 6 * pucker;
    const double hl = 15 + 9 * pucker;
    // With open at 0 this is 0, and the bottom edge of the upper lip and the top edge of the lower
    // lip become the same curve, so the mouth closes without a slit.
    const double gap = 18 * open;
    const double mid = 4 + 5 * smile;  // how far the mouth line dips in the middle
    const QPointF L(-w, -lift), R(w, -lift);

    QPainterPath upper;
    upper.moveTo(L);
    // The upper edge peaks at 0.28 of w on both sides and dips to 0.62 of hu in the middle; at
    // rest that is 12 high at the peaks and about 7.4 between them.
    upper.cubicTo(-w * 0.78, -lift - hu * 0.7, -w * 0.5, -hu - 3, -w * 0.28, -hu);
    upper.quadTo(-w * 0.1, -hu, 0, -hu * 0.62);
    upper.quadTo(w * 0.1, -hu, w * 0.28, -hu);
    upper.cubicTo(w * 0.5, -hu - 3, w * 0.78, -lift - hu * 0.7, R.x(), R.y());
    upper.cubicTo(w * 0.5, mid - gap * 0.3, -w * 0.5, mid - gap * 0.3, L.x(), L.y());
    upper.closeSubpath();

    QPainterPath lower;
    lower.moveTo(R);
    lower.cubicTo(w * 0.5, mid + gap, -w * 0.5, mid + gap, L.x(), L.y());
    lower.cubicTo(-w * 0.7, mid + gap + hl * 1.2, w * 0.7, mid + gap + hl * 1.2, R.x(), R.y());
    lower.closeSubpath();

    // Below this the gap is under 0.36 units, too thin to show. The interior repeats the inner
    // edges of both lips, so those curves must change together, and it is painted first so that
    // the lip outlines cover its rim.
    if (open > 0.02) {
        QPainterPath inside;
        inside.moveTo(R);
        inside.cubicTo(w * 0.5, mid - gap * 0.3, -w * 0.5, mid - gap * 0.3, L.x(), L.y());
        inside.cubicTo(-w * 0.5, mid + gap, w * 0.5, mid + gap, R.x(), R.y());
        inside.closeSubpath();
        Flat(p, inside, QColor(0x8A, 0x32, 0x4A));
        p.save();
        // Keeps the teeth and tongue inside the mouth; the restore below lifts the clip again
        // before the lips are painted.
        p.setClipPath(inside);
        Flat(p, RoundRect(QRectF(-w * 0.55, mid - gap * 0.45, w * 1.1, gap * 0.45 + 2), 4), QColor(255, 255, 255));
        Flat(p, Ellipse(QPointF(0, mid + gap * 0.75), w * 0.42, gap * 0.45), QColor(0xF0, 0x8A, 0x9C));
        p.restore();
    }
    Shape(p, lower, colour, 3.5);
    Shape(p, upper, Darker(colour, 0.12), 3.5);
    Shine(p, QPointF(-w * 0.2, mid + gap + hl * 0.45), w * 0.32, hl * 0.22, 0.75);
    if (glitter) {
        // Made anew with the same seed on each call, so the glitter does not carry on from lips
        // drawn earlier.
        Random r(7);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 14; ++i) {
            const QPointF pt(r.Range(-w * 0.8, w * 0.8), r.Range(-hu * 0.6, mid + gap + hl * 0.7));
            p.setBrush(QColor(255, 255, 255, 210));
            p.drawPath(Star(pt, 3.6, 1.3, 4));
        }
    }
}

namespace {

inline const QColor lips_colour(0xEC, 0x7C, 0x96);
constexpr int lips_picture_w = 120;
constexpr int lips_picture_h = 74;

// One frame of the lips, with a little heart floating off them (heart 0: none,
// 0..1 its flight from the mouth up and to the side, fading at the end).
QImage LipsFrame(double smile, double open, double pucker, double heart = 0)
{
    QImage image = Canvas(lips_picture_w, lips_picture_h);
    QPainter p(&image);
    Prepare(p);
    // Drawn in doll-canvas units; the game enlarges the picture by lips_scale.
    p.translate(lips_picture_w / 2.0, lips_picture_h / 2.0);
    // Scaling after the translation keeps the origin at the picture's centre, (60, 37), and
    // shrinks only what is drawn from here on, including line widths and the heart.
    p.scale(1 / lips_scale, 1 / lips_scale);
    DrawLips(p, smile, open, pucker, lips_colour);
    if (heart > 0) {
        // The heart flies from near (14, -4) to (42, -20). It grows from 6 to its full size of 15
        // by heart 0.4, and fades over the last quarter: at 0.875 it is half opaque.
        const QPointF at(14 + 28 * heart, -4 - 16 * heart);
        const double size = 6 + 9 * std::min(1.0, heart * 2.5);
        p.setOpacity(heart < 0.75 ? 1.0 : 1.0 - (heart - 0.75) / 0.25);
        Shape(p, Heart(at, size), pal::red, 2.5);
        Shine(p, at + QPointF(-size * 0.3, -size * 0.15), size * 0.18, size * 0.12, 0.8);
    }
    return image;
}

// A half cosine wave from 0 to 1 that starts and ends with zero slope. The clamp holds it flat
// outside that range, which LipsFramesPicture needs when it passes values below 0 or above 1.
double Ease(double t) { return 0.5 - 0.5 * std::cos(M_PI * std::clamp(t, 0.0, 1.0)); }

}  // namespace

QImage LipsPicture() { return LipsFrame(0, 0, 0); }

QImage LipsFramesPicture()
{
    // About a second: a quick smile, a big puckered kiss that sends off a
    // little heart, then back to rest (the first and last frames are the rest).
    constexpr int columns = 5, rows = 9, frames = 43;
    QImage strip = Canvas(lips_picture_w * columns, lips_picture_h * rows);
    QPainter p(&strip);
    for (int i = 0; i < frames; ++i) {
        // Dividing by frames - 1 makes t reach exactly 1 on the last frame, so it lands on the
        // rest pose that LipsPicture also draws.
        const double t = double(i) / (frames - 1);
        double smile = 0, open = 0, pucker = 0, heart = 0;
        if (t < 0.2) {
            // The first factor rises until t = 0.1 and then stays at 1, while the second stays at
            // 1 until then and falls to 0 at 0.2. Their product is one bump with its peak of 0.8
            // at t = 0.1.
            smile = Ease(t / 0.1) * (1 - Ease((t - 0.1) / 0.1)) * 0.8;
        } else if (t < 0.9) {
            // Rises from t 0.2 to 0.32, holds until 0.7 and is back at 0 by 0.9. Smile and pucker
            // are both 0 where the phases meet, so the mouth does not jump.
            pucker = t < 0.32 ? Ease((t - 0.2) / 0.12) : (t < 0.7 ? 1.0 : 1.0 - Ease((t - 0.7) / 0.2));
            if (t > 0.36 && t < 0.88)
                heart = (t - 0.36) / 0.52;
        }
        // Cells fill row by row: frame 7 goes to column 2, row 1, at (240, 74). The 5 x 9 grid has
        // 45 cells for 43 frames, so nothing is drawn into the last two.
        p.drawImage(QPoint((i % columns) * lips_picture_w, (i / columns) * lips_picture_h), LipsFrame(smile, open, pucker, heart));
    }
    return strip;
}

QImage StartBadgePicture()
{
    // A round "tap to play" badge: a big play triangle with a little heart.
    QImage image = Canvas(320, 320);
    QPainter p(&image);
    Prepare(p);
    const QPointF c(160, 160);
    // The shadow: 8 lower and 2 wider than the badge, it shows mainly below it and ends at y 306,
    // inside the 320 canvas.
    Flat(p, Circle(c + QPointF(0, 8), 138), QColor(0xC8, 0x5A, 0x9A, 60));
    Ball(p, Circle(c, 136), pal::rose, 0);
    Line(p, Circle(c, 124), QColor(255, 255, 255, 235), 12);
    QPainterPath play;
    play.moveTo(c + QPointF(-42, -62));
    play.lineTo(c + QPointF(70, 0));
    play.lineTo(c + QPointF(-42, 62));
    play.closeSubpath();
    // A thick pen in the fill's own white rounds the triangle's corners and enlarges it by 13 all
    // round, so the tip reaches 83 from the centre instead of 70.
    p.setPen(QPen(QColor(255, 255, 255), 26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(play);
    Shape(p, Heart(c + QPointF(78, -78), 30), pal::lemon, 5);
    Flat(p, Star(c + QPointF(-86, 70), 18, 7, 4), QColor(255, 255, 255, 230));
    Shine(p, c + QPointF(-56, -70), 44, 24, 0.45);
    return image;
}

}  // namespace art
