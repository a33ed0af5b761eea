// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The 24 dresses (24 is the hooded costume) and the princess gown that comes
// with hairstyle 22. A dress is a bodice, sleeves and a skirt or trousers,
// with a pattern clipped inside and a few trims.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>

#include <cmath>
#include <vector>

namespace art {
namespace {

using namespace doll;

// SkirtPath turns each value into an outline. A value without a case there would leave its switch
// and get the flared shape with the starting hem of 1000 and half width of 190. The tutu also has
// its own painting branch in DressPicture.
enum class Skirt { a_line, full, gown, tutu, straight, trousers, shorts, mermaid, coat };
// The trailing underscores are needed because short and long are C++ keywords. SleevesPath gives
// an empty path for both none and straps; DressPicture draws the straps itself and cuts the bodice
// lower for them.
enum class Sleeves { none, straps, puff, short_, long_ };
// PaintPattern has one case per value. Plain paints nothing, so callers can pass a pattern without
// testing it first.
enum class Pattern { plain, dots, stripes, stars, flowers, gingham, hearts, scales, rainbow, sparkles };
// Apart from no_trim, the values are single bits, so a style can combine them with | in one
// unsigned number. For example, belt | ruffle is 1 + 256 = 257, and DressPicture tests the bits
// one by one. A new trim needs an unused bit.
enum Trim : unsigned {
    no_trim = 0,
    belt = 1u << 0,
    bow_front = 1u << 1,
    collar = 1u << 2,
    buttons = 1u << 3,
    pockets = 1u << 4,
    bib = 1u << 5,
    sailor = 1u << 6,
    fur = 1u << 7,
    ruffle = 1u << 8,
    side_stripes = 1u << 9,
    pleats = 1u << 10,
};

// The list in DressStyles fills these fields by position, so reordering them or adding one in the
// middle means editing the rows too.
struct DressStyle {
    QColor colour;
    Skirt skirt;
    Sleeves sleeves;
    Pattern pattern;
    // Plain and rainbow ignore this colour: the first draws nothing and the second brings its own
    // six bands.
    QColor pattern_colour;
    unsigned trims;
    // A default QColor is invalid, and DressPicture reads that as "no separate top". Bodice and
    // sleeves then take the main colour and the pattern.
    QColor top = QColor();  // a separate top (t-shirt under overalls, and so on)
};

// Row order is the numbering: dress n sits at index n - 1, so rows must not be inserted or removed
// in the middle. Row 24 is not read, because DressPicture draws the costume before it looks here,
// but it keeps the princess gown at index 24 for number 25. The list is built once, on the first
// call, and the returned reference stays valid afterwards.
const std::vector<DressStyle>& DressStyles()
{
    static const std::vector<DressStyle> styles = {
        {pal::lemon, Skirt::a_line, Sleeves::straps, Pattern::flowers, pal::white, belt},                       // 1 sundress
        {pal::pink, Skirt::full, Sleeves::puff, Pattern::dots, pal::white, bow_front | belt},                   // 2 party dress
        {pal::lilac, Skirt::gown, Sleeves::puff, Pattern::sparkles, pal::white, belt | ruffle},                 // 3 ball gown
        {pal::rose, Skirt::tutu, Sleeves::straps, Pattern::plain, pal::white, no_trim},                         // 4 tutu
        {pal::blue, Skirt::trousers, Sleeves::short_, Pattern::plain, pal::white, bib | pockets | buttons, pal::cream},  // 5 overalls
        {pal::pink, Skirt::a_line, Sleeves::short_, Pattern::plain, pal::white, pleats, pal::mint},              // 6 tee and skirt
        {pal::coral, Skirt::trousers, Sleeves::short_, Pattern::plain, pal::white, belt | buttons},             // 7 jumpsuit
        {pal::lemon, Skirt::coat, Sleeves::long_, Pattern::plain, pal::white, collar | buttons | pockets},      // 8 raincoat
        {pal::sky, Skirt::trousers, Sleeves::long_, Pattern::stars, pal::lemon, buttons},                       // 9 pyjamas
        {pal::navy, Skirt::shorts, Sleeves::short_, Pattern::plain, pal::white, side_stripes},                  // 10 sporty
        {pal::navy, Skirt::a_line, Sleeves::short_, Pattern::plain, pal::white, collar | pleats, pal::white},   // 11 school
        {pal::red, Skirt::a_line, Sleeves::puff, Pattern::dots, pal::white, collar},                            // 12 dots
        {pal::white, Skirt::straight, Sleeves::short_, Pattern::stripes, pal::navy, sailor},                    // 13 stripes
        {pal::navy, Skirt::full, Sleeves::straps, Pattern::stars, pal::lemon, belt},                            // 14 stars
        {pal::cream, Skirt::a_line, Sleeves::puff, Pattern::flowers, pal::pink, ruffle},                        // 15 flowers
        {pal::pink, Skirt::a_line, Sleeves::short_, Pattern::gingham, pal::white, bow_front},                   // 16 gingham
        {pal::lavender, Skirt::full, Sleeves::short_, Pattern::hearts, pal::rose, belt},                        // 17 hearts
        {pal::red, Skirt::coat, Sleeves::long_, Pattern::plain, pal::white, fur | buttons},                     // 18 winter coat
        {pal::teal, Skirt::mermaid, Sleeves::straps, Pattern::scales, pal::mint, no_trim},                      // 19 mermaid
        {pal::white, Skirt::full, Sleeves::puff, Pattern::rainbow, pal::white, no_trim},                        // 20 rainbow
        {pal::sage, Skirt::shorts, Sleeves::short_, Pattern::plain, pal::white, bib | buttons, pal::lemon},     // 21 dungarees
        {pal::peach, Skirt::a_line, Sleeves::straps, Pattern::plain, pal::white, ruffle | bow_front},           // 22 ruffles
        {pal::mint, Skirt::tutu, Sleeves::long_, Pattern::dots, pal::white, no_trim, pal::lilac},               // 23 cardigan and tutu
        {pal::white, Skirt::trousers, Sleeves::long_, Pattern::plain, pal::pink, no_trim},                      // 24 costume (own drawing)
        {pal::pink, Skirt::gown, Sleeves::puff, Pattern::sparkles, pal::gold, belt | ruffle | bow_front},       // 25 princess gown
    };
    return styles;
}

// Turns a line into a closed area with round ends, so that it can be filled, outlined and united
// like other shapes. A raw stroke outline may cross itself at bends, and simplified() merges those
// crossings into a clean edge.
QPainterPath Stroke(const QPainterPath& spine, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(spine).simplified();
}

// Traces the neckline from left to right, goes down the right side, crosses below the waist and
// returns up the left side with the same offsets negated. A change on one side must be repeated on
// the other to stay symmetrical. The lower edge lies at waist_y + 16, so it overlaps a skirt that
// starts at waist_y.
QPainterPath Bodice()
{
    QPainterPath b;
    b.moveTo(axis_x - neck_half - 6, shoulder_y - 12);
    b.quadTo(axis_x, shoulder_y + 26, axis_x + neck_half + 6, shoulder_y - 12);
    b.cubicTo(axis_x + shoulder_half + 4, shoulder_y - 8, axis_x + shoulder_half + 8, shoulder_y + 30, axis_x + shoulder_half, shoulder_y + 60);
    b.cubicTo(axis_x + 104, waist_y - 30, axis_x + 100, waist_y, axis_x + 102, waist_y + 16);
    b.lineTo(axis_x - 102, waist_y + 16);
    b.cubicTo(axis_x - 100, waist_y, axis_x - 104, waist_y - 30, axis_x - shoulder_half, shoulder_y + 60);
    b.cubicTo(axis_x - shoulder_half - 8, shoulder_y + 30, axis_x - shoulder_half - 4, shoulder_y - 8, axis_x - neck_half - 6, shoulder_y - 12);
    b.closeSubpath();
    return b;
}

// Declared ahead of its definition because SkirtPath calls it first.
QPainterPath Flared(double hem_y, double hem_half, int scallops, double scallop_depth);

// Cases that end in break only choose a hem height and half width, and the shared call at the end
// builds the outline. Mermaid, trousers and shorts return their own paths. DressPicture also uses
// the bounding box of the result to place the ruffle and the fur hem.
QPainterPath SkirtPath(Skirt skirt)
{
    double hem_y = 1000, hem_half = 190;
    switch (skirt) {
    case Skirt::a_line: hem_y = 1010; hem_half = 180; break;
    case Skirt::full: hem_y = 1020; hem_half = 225; break;
    case Skirt::gown: hem_y = 1140; hem_half = 265; break;
    case Skirt::tutu: hem_y = 960; hem_half = 230; break;
    case Skirt::straight: hem_y = 1000; hem_half = 140; break;
    case Skirt::coat: hem_y = 1030; hem_half = 165; break;
    // The sides stay narrow until y 1080, about 100 from the axis, then swing out to 190 for the
    // tail at 1160.
    case Skirt::mermaid: {
        QPainterPath m;
        m.moveTo(axis_x - 104, waist_y);
        m.cubicTo(axis_x - 120, 960, axis_x - 90, 1040, axis_x - 100, 1080);
        m.quadTo(axis_x - 200, 1150, axis_x - 190, 1160);
        m.lineTo(axis_x + 190, 1160);
        m.quadTo(axis_x + 200, 1150, axis_x + 100, 1080);
        m.cubicTo(axis_x + 90, 1040, axis_x + 120, 960, axis_x + 104, waist_y);
        m.closeSubpath();
        return m;
    }
    case Skirt::trousers:
    case Skirt::shorts: {
        // Shorts and trousers differ in this value alone, the y where the legs end.
        const double end = skirt == Skirt::shorts ? 980 : foot_y - 26;
        QPainterPath legs;
        for (double s : {-1.0, 1.0}) {
            QPainterPath leg;
            // The two s * 4 and leg_dx offsets put the middle of the leg at leg_dx + 4 from the
            // axis, with 44 to either side. The height is measured from hip_y - 40, so the lower
            // edge lands exactly on end.
            leg.addRoundedRect(QRectF(axis_x + s * leg_dx - 44 + s * 4, hip_y - 40, 88, end - hip_y + 40), 24, 24);
            legs = legs.united(leg);
        }
        // The seat reaches down to hip_y + 40 while the legs begin at hip_y - 40. That overlap of
        // 80 lets united() join them into one outline without a seam at the hips.
        QPainterPath seat;
        seat.addRoundedRect(QRectF(axis_x - 104, waist_y, 208, hip_y - waist_y + 40), 40, 40);
        return legs.united(seat);
    }
    }
    return Flared(hem_y, hem_half, 6, 20);
}

// Starts at the left of the waist, runs down and out to the hem, follows the scallops to the right
// and climbs back. The corners take 30 from either end of the hem. With a half width of 180, the
// scallops share 360 - 60 = 300, so six of them are 50 wide each. The count must be above zero, or
// the hem loses its middle section.
QPainterPath Flared(double hem_y, double hem_half, int scallops, double scallop_depth)
{
    QPainterPath s;
    s.moveTo(axis_x - 102, waist_y);
    s.cubicTo(axis_x - 120, waist_y + 60, axis_x - hem_half, hem_y - 80, axis_x - hem_half, hem_y - 14);
    s.quadTo(axis_x - hem_half, hem_y + 6, axis_x - hem_half + 30, hem_y + 6);
    // A gently scalloped hem.
    for (int i = 0; i < scallops; ++i) {
        // x0 and x1 are computed from the index rather than added up, so the last scallop ends
        // where the right corner begins. A quadratic curve reaches half way to its control point:
        // a depth of 20 makes bumps 10 deep.
        const double x0 = axis_x - hem_half + 30 + (2 * hem_half - 60) * i / scallops;
        const double x1 = axis_x - hem_half + 30 + (2 * hem_half - 60) * (i + 1) / scallops;
        s.quadTo((x0 + x1) / 2, hem_y + 6 + scallop_depth, x1, hem_y + 6);
    }
    s.quadTo(axis_x + hem_half, hem_y + 6, axis_x + hem_half, hem_y - 14);
    s.cubicTo(axis_x + hem_half, hem_y - 80, axis_x + 120, waist_y + 60, axis_x + 102, waist_y);
    s.closeSubpath();
    return s;
}

// Builds both sleeves as one path so that DressPicture can unite them with the bodice and give the
// whole top a single outline. Puffs are ellipses; short and long sleeves are a centre line widened
// by Stroke, to 72 and 62.
QPainterPath SleevesPath(Sleeves sleeves)
{
    QPainterPath all;
    for (double s : {-1.0, 1.0}) {
        switch (sleeves) {
        case Sleeves::none:
        case Sleeves::straps: break;
        case Sleeves::puff: all.addEllipse(QPointF(axis_x + s * 118, shoulder_y + 26), 50, 44); break;
        case Sleeves::short_: {
            QPainterPath spine;
            spine.moveTo(axis_x + s * 100, shoulder_y + 24);
            spine.lineTo(axis_x + s * 134, shoulder_y + 82);
            all.addPath(Stroke(spine, 72));
            break;
        }
        case Sleeves::long_: {
            QPainterPath spine;
            spine.moveTo(axis_x + s * 100, shoulder_y + 26);
            spine.cubicTo(axis_x + s * 140, shoulder_y + 80, axis_x + s * 158, shoulder_y + 150, axis_x + s * 164, left_hand.y() - 40);
            all.addPath(Stroke(spine, 62));
            break;
        }
        }
    }
    // The fill rule has to be set before simplified(), which uses it to decide what is inside.
    // Under Qt's default odd-even rule, an area covered twice would become a hole.
    all.setFillRule(Qt::WindingFill);
    return all.simplified();
}

// Lays marks over the bounding box of the area and lets the clip cut them to shape, so the loops
// need not know the outline. The clip is undone by restore(), which means a new case must leave
// the switch with break and not return. Marks cut at the edge are expected.
void PaintPattern(QPainter& p, const QPainterPath& area, Pattern pattern, const QColor& colour, int seed)
{
    p.save();
    p.setClipPath(area);
    const QRectF b = area.boundingRect();
    switch (pattern) {
    case Pattern::plain: break;
    case Pattern::dots:
        // Rows start 20 below the top, so dividing the distance by 46 and dropping the fraction
        // gives the row number: 20 gives 0 and 66 gives 1. Odd rows move by 23, half a step, which
        // staggers the dots.
        for (double y = b.top() + 20; y < b.bottom(); y += 46)
            for (double x = b.left() + ((int((y - b.top()) / 46) % 2) ? 23 : 0); x < b.right(); x += 46)
                Flat(p, Circle(QPointF(x, y), 10), WithAlpha(colour, 0.9));
        break;
    case Pattern::stripes:
        for (double y = b.top() + 12; y < b.bottom(); y += 44)
            Flat(p, RoundRect(QRectF(b.left(), y, b.width(), 20), 0), WithAlpha(colour, 0.9));
        break;
    case Pattern::stars:
    case Pattern::hearts:
    case Pattern::flowers:
    case Pattern::sparkles: {
        Random r{std::uint32_t(seed)};
        // Sparkles are small, so they sit closer together than the other three scattered marks.
        const double step = pattern == Pattern::sparkles ? 44 : 70;
        for (double y = b.top() + 24; y < b.bottom(); y += step)
            for (double x = b.left() + ((int((y - b.top()) / step) % 2) ? step / 2 : 0); x < b.right(); x += step) {
                // A shift of up to 8 either way hides the regular grid. It is small beside the
                // steps of 44 and 70, so the marks stay evenly spread.
                const QPointF c(x + r.Range(-8, 8), y + r.Range(-8, 8));
                if (pattern == Pattern::stars)
                    Flat(p, Star(c, 16, 7, 5, r.Range(-0.3, 0.3)), colour);
                else if (pattern == Pattern::hearts)
                    Flat(p, Heart(c, 14), colour);
                else if (pattern == Pattern::sparkles)
                    Flat(p, Star(c, r.Range(6, 11), 3, 4), WithAlpha(colour, 0.9));
                else {
                    Flat(p, Flower(c, 26), WithAlpha(colour, 0.95));
                    Flat(p, Circle(c, 6), pal::lemon);
                }
            }
        break;
    }
    case Pattern::gingham:
        // Vertical and horizontal bands are 20 wide with gaps of 20. Both are 45% opaque, so where
        // they cross the cover rises to 1 - 0.55 * 0.55, about 70%, and that gives the woven
        // check.
        for (double x = b.left(); x < b.right(); x += 40)
            Flat(p, RoundRect(QRectF(x, b.top(), 20, b.height()), 0), WithAlpha(colour, 0.45));
        for (double y = b.top(); y < b.bottom(); y += 40)
            Flat(p, RoundRect(QRectF(b.left(), y, b.width(), 20), 0), WithAlpha(colour, 0.45));
        break;
    case Pattern::scales:
        for (double y = b.top(); y < b.bottom() + 30; y += 30)
            for (double x = b.left() + ((int((y - b.top()) / 30) % 2) ? 20 : 0); x < b.right(); x += 40) {
                QPainterPath arc;
                // Qt counts angles anticlockwise from the right, so a sweep of 180 starting at 180
                // runs from the left point through the bottom to the right one. The result is the
                // lower half of a circle, and the row shift of 20 is half of the 40 between
                // columns.
                arc.arcMoveTo(QRectF(x - 20, y - 20, 40, 40), 180);
                arc.arcTo(QRectF(x - 20, y - 20, 40, 40), 180, 180);
                Line(p, arc, WithAlpha(colour, 0.9), 4);
            }
        break;
    case Pattern::rainbow: {
        const QColor bands[] = {pal::pink, pal::orange, pal::lemon, pal::mint, pal::sky, pal::lilac};
        // Six bands share the height of the area. Each is drawn one unit too tall so that no gap
        // shows where two meet; the next band covers the extra, and the clip removes it from the
        // last.
        const double h = (b.height()) / 6;
        for (int i = 0; i < 6; ++i)
            Flat(p, RoundRect(QRectF(b.left(), b.top() + i * h, b.width(), h + 1), 0), bands[i]);
        break;
    }
    }
    p.restore();
}

// Used again after patterns and folds, because these are painted up to the edge of the shape and
// cover the inner half of its line. The width matches the 6 given to Shape.
void Outline(QPainter& p, const QPainterPath& path, const QColor& fill) { Line(p, path, OutlineOf(fill), 6); }

void DrawCostume(QPainter& p)
{
    // A bunny onesie: the hood frames the face and hides hair, ears and neck.
    const QColor fur = pal::white;
    const QColor inner = pal::pink;
    QPainterPath suit = Bodice().united(SkirtPath(Skirt::trousers)).united(SleevesPath(Sleeves::long_));
    QPainterPath neck;
    neck.addRoundedRect(QRectF(axis_x - 110, 600, 220, 140), 50, 50);
    // The same face opening is cut from the suit and from the hood. Leaving out either cut would
    // put fabric over the doll's face.
    const QPainterPath face = Ellipse(QPointF(axis_x, head_centre.y() + 18), 176, 178);
    suit = suit.united(neck).subtracted(face);
    Shape(p, suit, fur, 6);
    // Tummy patch and paws.
    Shape(p, Ellipse(QPointF(axis_x, 880), 70, 90), inner, 5);
    for (double s : {-1.0, 1.0}) {
        Shape(p, Ellipse(QPointF(axis_x + s * 166, left_hand.y() - 36), 34, 16), inner, 4);
        // The feet use leg_dx + 4, the same centre that SkirtPath gives to the trouser legs.
        Shape(p, Ellipse(QPointF(axis_x + s * (leg_dx + 4), foot_y - 30), 44, 14), inner, 4);
    }
    // Ears on top of the hood.
    for (double s : {-1.0, 1.0}) {
        QPainterPath ear = Ellipse(QPointF(axis_x + s * 92, 172), 50, 104);
        QTransform t;
        // Qt applies the last call to the points first: move the pivot to the origin, rotate, then
        // move it back. The pivot is at y 250, near the foot of the ear, and the sign of s tips
        // the ears outwards by 12 degrees on both sides.
        t.translate(axis_x + s * 92, 250);
        t.rotate(s * 12);
        t.translate(-(axis_x + s * 92), -250);
        ear = t.map(ear);
        Shape(p, ear, fur, 6);
        Flat(p, t.map(Ellipse(QPointF(axis_x + s * 92, 180), 24, 74)), inner);
    }
    // The hood is painted after the ears so that it covers their lower ends. Its centre is 24
    // higher than that of the face opening, which makes the rim 114 thick at the top and 66 under
    // the chin.
    QPainterPath hood = Ellipse(QPointF(axis_x, head_centre.y() - 6), 262, 268);
    hood = hood.subtracted(face);
    Shape(p, hood, fur, 6);
    Line(p, face, Darker(fur, 0.4), 8);
    // Little whisker dots on the hood cheeks.
    for (double s : {-1.0, 1.0})
        Flat(p, Circle(QPointF(axis_x + s * 210, 560), 14), WithAlpha(inner, 0.8));
    // A fluffy tail peeking out at the side.
    Ball(p, Circle(QPointF(axis_x + 126, 930), 30), fur, 5);
}

}  // namespace

// Paints one dress on a transparent doll-sized canvas, in doll coordinates, so the picture needs
// no offset. Later layers cover earlier ones: skirt, ruffle, straps or sleeves with the bodice,
// then the trims. Numbers run from 1 to 25, and apart from 24 they index the style list directly.
QImage DressPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    if (number == 24) {
        DrawCostume(p);
        return image;
    }
    const DressStyle& d = DressStyles()[std::size_t(number - 1)];
    const bool separate_top = d.top.isValid();
    const QPainterPath bodice = Bodice();
    const QPainterPath skirt = SkirtPath(d.skirt);
    const QPainterPath sleeves = SleevesPath(d.sleeves);

    // Top first (it may be a different piece of clothing), then the skirt over it.
    const QColor top_colour = separate_top ? d.top : d.colour;
    if (d.skirt == Skirt::tutu) {
        // Layers of soft tulle, each a little shorter and paler.
        for (int layer = 0; layer < 3; ++layer) {
            // The longest layer comes first so that the shorter ones leave its hem visible. The
            // hems fall at 975, 947 and 919, with half widths of 222, 206 and 190 and with 9, 8
            // and 7 scallops.
            const QPainterPath tulle = Flared(975 - layer * 28, 222 - layer * 16, 9 - layer, 26);
            const QColor colour = Lighter(d.colour, 0.12 * layer);
            Shape(p, tulle, colour, 5);
            p.save();
            p.setClipPath(tulle);
            for (int i = -6; i <= 6; ++i) {
                QPainterPath fold;
                fold.moveTo(axis_x + i * 12, waist_y + 10);
                fold.lineTo(axis_x + i * 36, 1000);
                Line(p, fold, WithAlpha(Lighter(colour, 0.6), 0.55), 5);
            }
            p.restore();
        }
        // These numbers repeat the outline of the last layer (975 - 56, 222 - 32, 9 - 2), so the
        // pattern stays on the top tulle. If the layer formula changes, they must change with it.
        PaintPattern(p, Flared(919, 190, 7, 26), d.pattern, d.pattern_colour, number * 13);
    } else {
        Shape(p, skirt, d.colour, 6);
        // The seed depends on the dress number. The skirt uses 13 times the number and the top 7
        // times, so dress 14 gets 182 and 98 and its stars are not scattered alike on both.
        PaintPattern(p, skirt, d.pattern, d.pattern_colour, number * 13);
        if (d.trims & pleats) {
            p.save();
            p.setClipPath(skirt);
            // Nine lines fan out from 20 apart near the waist to 42 apart at y 1030. They run past
            // the a-line hem, and the clip ends them at the scallops.
            for (int i = -4; i <= 4; ++i) {
                QPainterPath fold;
                fold.moveTo(axis_x + i * 20, waist_y + 20);
                fold.lineTo(axis_x + i * 42, 1030);
                Line(p, fold, WithAlpha(OutlineOf(d.colour), 0.4), 4);
            }
            p.restore();
        }
        // Soft light folds suit the wide, flared skirts. They run to y 1160, just beyond the gown,
        // which is the longest of the three, and the clip shortens them for the others.
        if (d.skirt == Skirt::full || d.skirt == Skirt::gown || d.skirt == Skirt::a_line) {
            p.save();
            p.setClipPath(skirt);
            for (int i = -3; i <= 3; ++i) {
                QPainterPath fold;
                fold.moveTo(axis_x + i * 24, waist_y + 40);
                fold.quadTo(axis_x + i * 50, 950, axis_x + i * 62, 1160);
                Line(p, fold, WithAlpha(Lighter(d.colour, 0.6), 0.5), 6);
            }
            p.restore();
        }
        Outline(p, skirt, d.colour);
    }
    if (d.trims & ruffle) {
        const QRectF b = skirt.boundingRect();
        for (int i = 0; i < 9; ++i) {
            // Nine circles are spread from 34 inside the left edge to 34 inside the right. On an
            // a-line skirt, 360 wide, they are 36.5 apart and overlap; on a gown, 530 wide, they
            // are 57.75 apart and stand separately.
            const double x = b.left() + 34 + (b.width() - 68) * i / 8;
            Shape(p, Circle(QPointF(x, b.bottom() - 12), 22), Lighter(d.colour, 0.5), 4);
        }
    }

    if (d.sleeves == Sleeves::straps) {
        for (double s : {-1.0, 1.0}) {
            QPainterPath strap;
            strap.moveTo(axis_x + s * 66, shoulder_y - 6);
            strap.lineTo(axis_x + s * 72, shoulder_y + 60);
            Line(p, Stroke(strap, 24), OutlineOf(top_colour), 5);
            Flat(p, Stroke(strap, 24), top_colour);
        }
        QPainterPath low;
        // Keeping just the part of the bodice below shoulder_y + 40 makes a straight, low
        // neckline. The straps end at shoulder_y + 60 and are painted earlier, so their lowest 20
        // units vanish behind the top.
        low.addRect(QRectF(0, shoulder_y + 40, doll_w, doll_h));
        const QPainterPath top = bodice.intersected(low);
        Shape(p, top, top_colour, 6);
        PaintPattern(p, top, d.pattern, d.pattern_colour, number * 7);
    } else {
        Shape(p, bodice.united(sleeves), top_colour, 6);
        const QPainterPath top = bodice.united(sleeves);
        // A separate top stays plain, as on dress 23, where the dots belong to the tutu and not to
        // the cardigan.
        if (!separate_top)
            PaintPattern(p, top, d.pattern, d.pattern_colour, number * 7);
        Outline(p, top, top_colour);
        if (d.sleeves == Sleeves::puff)
            for (double s : {-1.0, 1.0}) {
                QPainterPath gather;
                gather.moveTo(axis_x + s * 80, shoulder_y + 50);
                gather.quadTo(axis_x + s * 120, shoulder_y + 80, axis_x + s * 160, shoulder_y + 46);
                Line(p, gather, WithAlpha(OutlineOf(top_colour), 0.7), 5);
            }
    }

    if (d.trims & bib) {
        QPainterPath b;
        // The bib uses the main colour and ends at waist_y + 26, so it overlaps the trousers and
        // reads as one garment with them over the separate top.
        b.addRoundedRect(QRectF(axis_x - 70, shoulder_y + 56, 140, waist_y - shoulder_y - 30), 20, 20);
        Shape(p, b, d.colour, 5);
        for (double s : {-1.0, 1.0}) {
            QPainterPath strap;
            strap.moveTo(axis_x + s * 56, shoulder_y + 64);
            strap.lineTo(axis_x + s * 78, shoulder_y - 4);
            // The outline follows a strap 22 wide and the fill is 18 wide, which leaves a darker
            // rim on both sides.
            Line(p, Stroke(strap, 22), OutlineOf(d.colour), 4);
            Flat(p, Stroke(strap, 18), d.colour);
            Ball(p, Circle(QPointF(axis_x + s * 56, shoulder_y + 70), 9), pal::gold, 3);
        }
        Shape(p, RoundRect(QRectF(axis_x - 32, shoulder_y + 90, 64, 46), 10), Lighter(d.colour, 0.2), 4);
    }
    if (d.trims & pockets) {
        for (double s : {-1.0, 1.0})
            Shape(p, RoundRect(QRectF(axis_x + s * 70 - 28, 930, 56, 50), 12), Lighter(d.colour, 0.15), 4);
    }
    if (d.trims & belt) {
        QPainterPath band;
        // The band runs from waist_y - 4 to waist_y + 26 and so covers the lower edge of the
        // bodice at waist_y + 16. The bow is painted after it and sits on top.
        band.addRoundedRect(QRectF(axis_x - 104, waist_y - 4, 208, 30), 12, 12);
        Shape(p, band, Darker(d.colour, 0.3), 4);
    }
    if (d.trims & bow_front) {
        const QPointF c(axis_x, waist_y + 10);
        Shape(p, Ellipse(c + QPointF(-34, 0), 34, 22), Lighter(d.colour, 0.3), 4);
        Shape(p, Ellipse(c + QPointF(34, 0), 34, 22), Lighter(d.colour, 0.3), 4);
        // The loops have a half width of 34 and are centred 34 to either side, so they touch in
        // the middle. The knot hides that point.
        Ball(p, Circle(c, 13), d.colour, 4);
    }
    if (d.trims & collar) {
        for (double s : {-1.0, 1.0}) {
            QPainterPath flap;
            flap.moveTo(axis_x, shoulder_y + 12);
            flap.quadTo(axis_x + s * 30, shoulder_y - 16, axis_x + s * 62, shoulder_y - 10);
            flap.quadTo(axis_x + s * 70, shoulder_y + 34, axis_x, shoulder_y + 24);
            Shape(p, flap, pal::white, 4);
        }
    }
    if (d.trims & sailor) {
        QPainterPath v;
        v.moveTo(axis_x - 80, shoulder_y - 6);
        v.lineTo(axis_x, shoulder_y + 80);
        v.lineTo(axis_x + 80, shoulder_y - 6);
        Line(p, v, pal::navy, 18);
        Shape(p, Ellipse(QPointF(axis_x, shoulder_y + 86), 20, 14), pal::red, 4);
    }
    // Four buttons run down the axis, 50 apart from shoulder_y + 60. With a bib they are gold like
    // its strap buttons; otherwise they are a lighter shade of the dress.
    if (d.trims & buttons) {
        for (int i = 0; i < 4; ++i)
            Ball(p, Circle(QPointF(axis_x, shoulder_y + 60 + i * 50), 8), d.trims & bib ? pal::gold : Lighter(d.colour, 0.5), 3);
    }
    if (d.trims & fur) {
        const QRectF b = skirt.boundingRect();
        QPainterPath hem;
        hem.addRoundedRect(QRectF(b.left() - 4, b.bottom() - 30, b.width() + 8, 34), 17, 17);
        Shape(p, hem, pal::white, 4);
        Shape(p, RoundRect(QRectF(axis_x - 60, shoulder_y - 22, 120, 32), 16), pal::white, 4);
        // The cuffs are centred 164 from the axis, where the long sleeve's centre line ends. At 68
        // wide they stand out 3 on either side of a sleeve that is 62 wide.
        for (double s : {-1.0, 1.0})
            Shape(p, RoundRect(QRectF(axis_x + s * 164 - 34, left_hand.y() - 58, 68, 26), 13), pal::white, 4);
    }
    if (d.trims & side_stripes) {
        for (double s : {-1.0, 1.0}) {
            QPainterPath stripe;
            stripe.moveTo(axis_x + s * 110, shoulder_y + 40);
            stripe.lineTo(axis_x + s * 100, waist_y + 10);
            Line(p, stripe, pal::white, 10);
            QPainterPath leg;
            // The leg's outer edge is at leg_dx + 48. A stripe 10 wide centred on leg_dx + 40
            // stays 3 inside it, and its end at y 960 stops 20 above the hem of the shorts.
            leg.moveTo(axis_x + s * (leg_dx + 40), hip_y - 30);
            leg.lineTo(axis_x + s * (leg_dx + 40), 960);
            Line(p, leg, pal::white, 10);
        }
        Shape(p, Star(QPointF(axis_x - 50, shoulder_y + 80), 20, 9), pal::lemon, 3);
    }
    return image;
}

}  // namespace art
