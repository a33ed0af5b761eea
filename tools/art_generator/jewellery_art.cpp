// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Earrings hanging from both ear lobes, and necklaces lying round the neck.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>

#include <cmath>
#include <vector>

namespace art {
namespace {

using namespace doll;

// Each value selects one branch of Earring, which draws the piece relative to the ear lobe it is
// given. The tables of styles pair a shape with two colours, and the public functions turn a
// number from 1 upwards into a table entry and draw it on a canvas of the doll's size. Necklaces
// work the same way through Chain, but most of them follow a curve from NeckCurve. The switches
// have no default, so a new value draws nothing until it gets a case.
enum class Drop { stud, hoop, tear, star, heart, cherries, flower, moon, pearl_drop, bow, strawberry, butterfly, triangle, rainbow };

struct EarringStyle {
    Drop shape;
    QColor colour;
    // The role depends on the shape: the hook's metal for a tear, star or heart, the stems and
    // leaf of the cherries, the middle of a flower, the knot of a bow and the lower wings of a
    // butterfly.
    QColor second;
};

// The position in the table is the earring's number, so 1 is the gold stud and 13 the silver one.
// Inserting or removing an entry in the middle renumbers all that follow, so new ones belong at
// the end. The table is built on the first call and lives until the program ends, which keeps
// references to its entries valid.
const std::vector<EarringStyle>& EarringStyles()
{
    static const std::vector<EarringStyle> styles = {
        {Drop::stud, pal::gold, pal::gold}, {Drop::hoop, pal::gold, pal::gold}, {Drop::tear, pal::sky, pal::silver},
        {Drop::star, pal::lemon, pal::gold}, {Drop::heart, pal::rose, pal::gold}, {Drop::cherries, pal::red, pal::sage},
        {Drop::flower, pal::pink, pal::lemon}, {Drop::moon, pal::silver, pal::silver}, {Drop::pearl_drop, pal::white, pal::gold},
        {Drop::bow, pal::lilac, pal::silver}, {Drop::strawberry, pal::red, pal::mint}, {Drop::butterfly, pal::sky, pal::lilac},
        {Drop::stud, pal::silver, pal::silver}, {Drop::hoop, pal::silver, pal::silver}, {Drop::triangle, pal::mint, pal::gold},
        {Drop::heart, pal::lilac, pal::silver}, {Drop::star, pal::sky, pal::silver}, {Drop::tear, pal::rose, pal::gold},
        {Drop::hoop, pal::pink, pal::pink}, {Drop::flower, pal::sky, pal::white}, {Drop::rainbow, pal::pink, pal::sky},
        {Drop::moon, pal::gold, pal::gold}, {Drop::pearl_drop, pal::lavender, pal::silver}, {Drop::stud, pal::teal, pal::silver},
    };
    return styles;
}

// Draws the wire from the lobe down by length, a dark line first and a narrower metal one on top,
// then the bead that covers its start. Most shapes call it before the piece itself, so that the
// piece hides the lower end of the wire.
void Hook(QPainter& p, QPointF lobe, double length, const QColor& metal)
{
    QPainterPath hook;
    hook.moveTo(lobe);
    hook.lineTo(lobe + QPointF(0, length));
    Line(p, hook, OutlineOf(metal), 7);
    Line(p, hook, metal, 4);
    Ball(p, Circle(lobe, 7), metal, 3);
}

void Earring(QPainter& p, QPointF lobe, const EarringStyle& e)
{
    const QPointF below = lobe + QPointF(0, 34);
    switch (e.shape) {
    case Drop::stud: Ball(p, Circle(lobe + QPointF(0, 4), 15), e.colour, 4); Shine(p, lobe + QPointF(-5, -2), 6, 5, 0.9); break;
    case Drop::hoop: {
        QPainterPath ring = Circle(lobe + QPointF(0, 36), 34);
        // Three passes on one ring, from widest to narrowest, give a dark edge, the metal and a
        // light streak. In any other order the wide pass would hide the others.
        Line(p, ring, OutlineOf(e.colour), 15);
        Line(p, ring, e.colour, 9);
        Line(p, ring, Lighter(e.colour, 0.5), 3);
        break;
    }
    case Drop::tear: {
        Hook(p, lobe, 18, e.second);
        QPainterPath tear;
        const QPointF c = lobe + QPointF(0, 52);
        // The tip lies at 52 - 34 = 18 below the lobe, just where the hook of length 18 ends, so
        // the two numbers belong together.
        tear.moveTo(c + QPointF(0, -34));
        tear.cubicTo(c + QPointF(26, 0), c + QPointF(26, 26), c + QPointF(0, 26));
        tear.cubicTo(c + QPointF(-26, 26), c + QPointF(-26, 0), c + QPointF(0, -34));
        Ball(p, tear, e.colour, 4);
        break;
    }
    case Drop::star: Hook(p, lobe, 20, e.second); Shape(p, Star(below + QPointF(0, 14), 30, 13), e.colour, 4); break;
    case Drop::heart: Hook(p, lobe, 18, e.second); Ball(p, Heart(below + QPointF(0, 8), 28), e.colour, 4); break;
    case Drop::cherries: {
        QPainterPath stems;
        stems.moveTo(lobe);
        stems.quadTo(lobe + QPointF(-14, 20), lobe + QPointF(-16, 48));
        // Goes back to the lobe so that the second stem hangs from it as well, rather than
        // continuing from the end of the first.
        stems.moveTo(lobe);
        stems.quadTo(lobe + QPointF(14, 20), lobe + QPointF(16, 44));
        Line(p, stems, OutlineOf(e.second), 5);
        Shape(p, Ellipse(lobe + QPointF(8, -4), 14, 7), e.second, 3);
        // The cherries sit 12 below the ends of their stems and are drawn later, so they cover
        // them. The left one hangs 4 lower than the right.
        Ball(p, Circle(lobe + QPointF(-16, 60), 15), e.colour, 4);
        Ball(p, Circle(lobe + QPointF(16, 56), 15), e.colour, 4);
        break;
    }
    case Drop::flower:
        Shape(p, Flower(lobe + QPointF(0, 6), 34), e.colour, 4);
        Ball(p, Circle(lobe + QPointF(0, 6), 9), e.second, 3);
        break;
    case Drop::moon: {
        Hook(p, lobe, 16, e.second);
        // The circle cut away is shifted 12 right and 8 up, so the crescent opens to the upper
        // right.
        QPainterPath moon = Circle(below + QPointF(0, 8), 26).subtracted(Circle(below + QPointF(12, 0), 22));
        Shape(p, moon, e.colour, 4);
        break;
    }
    case Drop::pearl_drop:
        Hook(p, lobe, 26, e.second);
        Ball(p, Circle(below + QPointF(0, 8), 18), e.colour, 3);
        break;
    case Drop::bow: {
        const QPointF c = lobe + QPointF(0, 10);
        Shape(p, Ellipse(c + QPointF(-16, 0), 16, 11), e.colour, 3);
        Shape(p, Ellipse(c + QPointF(16, 0), 16, 11), e.colour, 3);
        Ball(p, Circle(c, 7), e.second, 3);
        break;
    }
    case Drop::strawberry: {
        Hook(p, lobe, 14, pal::gold);
        QPainterPath berry;
        const QPointF c = lobe + QPointF(0, 44);
        berry.moveTo(c + QPointF(-24, -16));
        berry.cubicTo(c + QPointF(-26, 16), c + QPointF(-6, 34), c + QPointF(0, 36));
        berry.cubicTo(c + QPointF(6, 34), c + QPointF(26, 16), c + QPointF(24, -16));
        berry.quadTo(c + QPointF(0, -26), c + QPointF(-24, -16));
        Ball(p, berry, e.colour, 4);
        for (QPointF d : {QPointF(-10, -4), QPointF(8, -2), QPointF(-2, 12), QPointF(10, 16), QPointF(-12, 14)})
            Flat(p, Ellipse(c + d, 2.5, 3.5), pal::lemon);
        // The leaves are painted last to lie over the top edge of the berry and the end of the
        // hook.
        Shape(p, Star(c + QPointF(0, -18), 16, 7, 5), e.second, 3);
        break;
    }
    case Drop::butterfly: {
        Hook(p, lobe, 16, pal::silver);
        const QPointF c = lobe + QPointF(0, 44);
        // The sign mirrors both wings about the body, which is drawn after the loop to cover where
        // they meet.
        for (double s : {-1.0, 1.0}) {
            Shape(p, Ellipse(c + QPointF(s * 16, -8), 17, 14), e.colour, 3);
            Shape(p, Ellipse(c + QPointF(s * 12, 12), 12, 10), e.second, 3);
        }
        Flat(p, Ellipse(c, 4, 18), pal::ink);
        break;
    }
    case Drop::triangle: {
        Hook(p, lobe, 14, e.second);
        QPainterPath tri;
        tri.moveTo(lobe + QPointF(0, 20));
        tri.lineTo(lobe + QPointF(26, 70));
        tri.lineTo(lobe + QPointF(-26, 70));
        tri.closeSubpath();
        Shape(p, tri, e.colour, 5);
        break;
    }
    case Drop::rainbow: {
        const QColor bands[] = {pal::pink, pal::lemon, pal::mint, pal::sky};
        for (int i = 0; i < 4; ++i) {
            QPainterPath arc;
            // The radii are 34, 26, 18 and 10. The step of 8 is one less than the line width of 9,
            // so neighbouring bands overlap slightly and leave no gaps.
            const double r = 34 - i * 8;
            arc.arcMoveTo(QRectF(lobe.x() - r, lobe.y() + 40 - r, 2 * r, 2 * r), 0);
            arc.arcTo(QRectF(lobe.x() - r, lobe.y() + 40 - r, 2 * r, 2 * r), 0, 180);
            Line(p, arc, bands[i], 9);
        }
        // The outer arc peaks at 40 - 34 = 6 below the lobe, and a hook of length 6 reaches
        // exactly there.
        Hook(p, lobe, 6, pal::silver);
        break;
    }
    }
}

// Selects the branch of NecklacePicture. Some kinds share one: pendant, star, gem and locket
// differ only in what hangs from the chain, and bow_choker differs from choker only in its
// ornament.
enum class Chain { pearls, pendant, choker, beads, lei, locket, star, gem, bow_choker, shells, daisies, double_beads };

struct NecklaceStyle {
    Chain kind;
    QColor colour;
    // For the hanging kinds this colours the ornament, except for the locket, which takes its
    // colour from the chain. For strung kinds it colours every other bead, flower or shell, and
    // for daisies the flower centres.
    QColor second;
};

// As with the earrings, the order is the numbering: 1 is the white pearls, 10 the shells and 16
// the blue lei. Add new entries at the end to keep the existing numbers.
const std::vector<NecklaceStyle>& NecklaceStyles()
{
    static const std::vector<NecklaceStyle> styles = {
        {Chain::pearls, pal::white, pal::white}, {Chain::pendant, pal::gold, pal::rose}, {Chain::choker, pal::lilac, pal::gold},
        {Chain::beads, pal::pink, pal::sky}, {Chain::lei, pal::pink, pal::lemon}, {Chain::locket, pal::gold, pal::gold},
        {Chain::star, pal::silver, pal::lemon}, {Chain::gem, pal::silver, pal::teal}, {Chain::bow_choker, pal::rose, pal::rose},
        {Chain::shells, pal::cream, pal::peach}, {Chain::daisies, pal::white, pal::lemon}, {Chain::double_beads, pal::mint, pal::lilac},
        {Chain::pearls, pal::lavender, pal::pink}, {Chain::pendant, pal::silver, pal::sky}, {Chain::beads, pal::lemon, pal::orange},
        {Chain::lei, pal::sky, pal::lilac},
    };
    return styles;
}

// The curve a necklace follows, from one side of the neck round the front to the other.
QPainterPath NeckCurve(double drop)
{
    // From behind one side of the neck, over the collar and round the front.
    QPainterPath c;
    // Both ends stay fixed whatever the drop, so longer necklaces still start behind the same
    // points of the neck.
    c.moveTo(axis_x - neck_half - 30, shoulder_y - 18);
    // The middle of a cubic curve takes three quarters of its height from the control points, and
    // 1.35 * 0.75 is about 1.01. Raising drop by 10 therefore lowers the front of the necklace by
    // about 10 pixels.
    c.cubicTo(axis_x - neck_half - 26, necklace_y + drop * 1.35, axis_x + neck_half + 26, necklace_y + drop * 1.35,
        axis_x + neck_half + 30, shoulder_y - 18);
    return c;
}

// Spaces the beads evenly along the curve and alternates the colours, starting with a. Later beads
// overlap earlier ones where they touch.
void Beads(QPainter& p, const QPainterPath& curve, int count, double r, const QColor& a, const QColor& b)
{
    for (int i = 0; i < count; ++i) {
        // The half step keeps beads off both ends and makes the layout symmetrical. With 17 beads
        // the ninth is at 8.5 / 17 = 0.5, right at the front, while an even count such as 14
        // leaves the front between two beads. It also makes the division a floating-point one.
        const QPointF c = curve.pointAtPercent((i + 0.5) / count);
        Ball(p, Circle(c, r), (i % 2) ? b : a, 3);
    }
}

}  // namespace

QImage EarringsPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    // Numbers start at 1 and the table at 0. The number must be between 1 and the size of the
    // table, as the lookup does no range check.
    const EarringStyle& e = EarringStyles()[std::size_t(number - 1)];
    // Both ears get the same drawing, shifted but not mirrored, so a moon opens to the same side
    // on each.
    Earring(p, left_lobe, e);
    Earring(p, right_lobe, e);
    return image;
}

QImage NecklacePicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    // Takes numbers from 1 to the size of the necklace table, under the same rule as
    // EarringsPicture.
    const NecklaceStyle& n = NecklaceStyles()[std::size_t(number - 1)];
    // A fixed point that does not follow NeckCurve. If the drop of the chain below changes, the
    // ornament has to be moved by hand to keep hanging from it.
    const QPointF front(axis_x, necklace_y + 30);
    switch (n.kind) {
    case Chain::pearls: Beads(p, NeckCurve(36), 17, 12, n.colour, n.second); break;
    case Chain::pendant:
    case Chain::star:
    case Chain::gem:
    case Chain::locket: {
        const QPainterPath chain = NeckCurve(28);
        Line(p, chain, OutlineOf(n.colour), 7);
        Line(p, chain, n.colour, 4);
        // All four ornaments are centred here and painted after the chain, so they cover its
        // lowest part.
        const QPointF c = front + QPointF(0, 22);
        if (n.kind == Chain::pendant)
            Ball(p, Heart(c, 26), n.second, 4);
        else if (n.kind == Chain::star)
            Shape(p, Star(c, 30, 13), n.second, 4);
        else if (n.kind == Chain::gem) {
            QPainterPath gem;
            gem.moveTo(c + QPointF(0, -26));
            gem.lineTo(c + QPointF(22, -4));
            gem.lineTo(c + QPointF(0, 28));
            gem.lineTo(c + QPointF(-22, -4));
            gem.closeSubpath();
            Ball(p, gem, n.second, 4);
        } else {
            Ball(p, Ellipse(c, 24, 28), n.colour, 4);
            Flat(p, Heart(c + QPointF(0, 2), 10), OutlineOf(n.colour));
        }
        break;
    }
    case Chain::choker:
    case Chain::bow_choker: {
        QPainterPath band;
        // Chokers use their own shallow curve at fixed heights instead of NeckCurve, so they do
        // not move with necklace_y. The ends are at 668 and the middle sags to 679.
        band.moveTo(axis_x - neck_half - 2, 668);
        band.quadTo(axis_x, 690, axis_x + neck_half + 2, 668);
        QPainterPathStroker st;
        st.setWidth(22);
        st.setCapStyle(Qt::RoundCap);
        // The stroker widens the curve by 11 on each side into a fillable band, so at the front it
        // covers 668 to 690. The ornaments are placed to overlap that stretch.
        Shape(p, st.createStroke(band), n.colour, 4);
        if (n.kind == Chain::bow_choker) {
            const QPointF c(axis_x, 684);
            Shape(p, Ellipse(c + QPointF(-22, 0), 22, 14), n.colour, 4);
            Shape(p, Ellipse(c + QPointF(22, 0), 22, 14), n.colour, 4);
            Ball(p, Circle(c, 9), n.second, 3);
        } else {
            Shape(p, Circle(QPointF(axis_x, 694), 14), n.second, 4);
        }
        break;
    }
    case Chain::beads: Beads(p, NeckCurve(42), 14, 15, n.colour, n.second); break;
    case Chain::double_beads:
        // The drops of 26 and 64 put the rows about 38 apart at the front. The second row swaps
        // the colours, so each row starts with a different one.
        Beads(p, NeckCurve(26), 13, 10, n.colour, n.second);
        Beads(p, NeckCurve(64), 15, 11, n.second, n.colour);
        break;
    case Chain::lei: {
        const QPainterPath curve = NeckCurve(46);
        // The cord is drawn first so that the flowers lie on it, and it stays visible in any gaps
        // between them.
        Line(p, curve, pal::sage, 6);
        for (int i = 0; i < 7; ++i) {
            // With 7 flowers the fourth falls at 3.5 / 7 = 0.5, the middle of the front. The outer
            // ones and every second one from there take the main colour, four in all.
            const QPointF c = curve.pointAtPercent((i + 0.5) / 7);
            Shape(p, Flower(c, 27), (i % 2) ? n.second : n.colour, 3);
            Flat(p, Circle(c, 6), pal::white);
        }
        break;
    }
    case Chain::shells: {
        const QPainterPath curve = NeckCurve(34);
        Line(p, curve, pal::brown, 4);
        for (int i = 0; i < 5; ++i) {
            // Five shells sit at 10, 30, 50, 70 and 90 percent of the cord, so the third hangs at
            // the front.
            const QPointF c = curve.pointAtPercent((i + 0.5) / 5);
            QPainterPath shell;
            // The shell is drawn from its lower point up the left side and down the right, 16
            // above and below the cord. The shells stay upright instead of turning with the curve.
            shell.moveTo(c + QPointF(0, 16));
            shell.cubicTo(c + QPointF(-26, 6), c + QPointF(-18, -16), c + QPointF(0, -16));
            shell.cubicTo(c + QPointF(18, -16), c + QPointF(26, 6), c + QPointF(0, 16));
            Shape(p, shell, (i % 2) ? n.second : n.colour, 3);
        }
        break;
    }
    case Chain::daisies: {
        const QPainterPath curve = NeckCurve(34);
        Line(p, curve, pal::sage, 6);
        for (int i = 0; i < 7; ++i) {
            const QPointF c = curve.pointAtPercent((i + 0.5) / 7);
            // Uses the same spacing as the lei, but all petals share one colour and the second
            // colour goes to the centres.
            Shape(p, Flower(c, 24, 6), n.colour, 3);
            Flat(p, Circle(c, 6), n.second);
        }
        break;
    }
    }
    return image;
}

}  // namespace art
