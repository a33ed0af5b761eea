// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The forty hairstyles. Each is built from a few parts (the cap over the head,
// side curtains, a fringe, buns, tails, braids and little accessories) that
// leave the face free. The same drawing makes the plain picture and, drawn in
// greys, the shading from which the recolourable "_big_black" picture comes.
// A style's bows, tiara, clips, band and ties are left out of the shading and
// drawn alone in "_big_accessory", so they keep their colours on coloured hair.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {
namespace {

using namespace doll;

// Turns a style number into pictures by running one routine, DrawStyle, under different Tints. The
// number picks a row of the style table; the row's length, texture, fringe and extras decide which
// paths are built, and the Tint supplies the colours and switches. DrawStyle works from back to
// front, so the order of its blocks is the layering. Numbers must lie within 1 to 40, because
// number - 1 indexes the table directly. HairBlackPicture then goes over its grey drawing pixel by
// pixel and turns lightness into colour and alpha.
enum class Texture { straight, wavy, curly };
enum class Fringe { none, blunt, swept_right, swept_left, curtain, wispy, pixie };
// Each value is a bit of its own, so a style can hold several at once, as style 11 does with
// top_bun | bow. The enum is unscoped so that its values convert to unsigned without casts when
// they are joined or tested.
enum Extra : unsigned {
    no_extra = 0,
    top_bun = 1u << 0,
    space_buns = 1u << 1,
    high_pigtails = 1u << 2,
    low_pigtails = 1u << 3,
    side_ponytail = 1u << 4,
    two_braids = 1u << 5,
    side_braid = 1u << 6,
    afro_puff = 1u << 7,
    bow = 1u << 8,
    headband = 1u << 9,
    star_clips = 1u << 10,
    tiara = 1u << 11,
    cat_buns = 1u << 12,
    soft_spikes = 1u << 13,
    heart_bun = 1u << 14,
    flower_clip = 1u << 15,
    streaks = 1u << 16,
    braid_crown = 1u << 17,
    star_puff = 1u << 18,
    puff_pigtails = 1u << 19,
};

// The table fills this by position, so the order of the fields must match the order of the values
// in every row.
struct Style {
    QColor colour;
    // A length over 600 adds side curtains. At 600 or less the cap is cut instead, never higher
    // than ear_cover, so the 470 of style 1 still reaches down to 556.
    double length;     // y where the hair ends
    Texture texture;
    Fringe fringe;
    unsigned extras;
    // Lifts the top of the cap by its full amount, but pushes the bottom down by only a fifth of
    // it; CapPath shows how.
    double volume;     // extra height over the head
    // Counted for each side, so the whole cap grows by twice this value.
    double width;      // extra width at the sides
    // Colours the ties, bows, bands and clips, and also the inside of the cat buns. A row that
    // leaves it out gets pink.
    QColor accent = pal::pink;
};

namespace c {
const QColor blonde(0xF3, 0xD2, 0x7A), golden(0xE6, 0xB4, 0x4E), light_brown(0xBE, 0x86, 0x58), brown(0x8E, 0x5C, 0x3E),
    dark_brown(0x62, 0x3E, 0x2C), black(0x3C, 0x30, 0x3E), red(0xDC, 0x6A, 0x40), auburn(0xA8, 0x4A, 0x32),
    ginger(0xE6, 0x8E, 0x4C), silver(0xD4, 0xD6, 0xE0), grey(0xAE, 0xAA, 0xB6), pink(0xF4, 0x9C, 0xC4),
    lilac(0xBC, 0x9C, 0xEA), mint(0x8E, 0xDC, 0xC2), sky(0x8C, 0xC6, 0xF0), platinum(0xF6, 0xEA, 0xCA),
    coral(0xF4, 0x8C, 0x80), rose(0xE8, 0x6E, 0x9A);
}

// Heights on the doll canvas, where y grows downward, so a larger value means longer hair. Besides
// filling the table they serve as thresholds: ears for the size of the top bun, chin for the
// length of the braids, shoulder for the inner edge of the curtains. The underscore in long_
// avoids the keyword.
constexpr double ears = 505, chin = 640, shoulder = 770, mid = 880, long_ = 1000, very_long = 1090;

// A row's position is its style number, so a row inserted in the middle would renumber all those
// after it. The table is built on the first call and handed out by reference from then on.
const std::vector<Style>& Styles()
{
    using T = Texture;
    using F = Fringe;
    static const std::vector<Style> styles = {
        {c::brown, 470, T::straight, F::pixie, no_extra, 18, 0},                          // 1 pixie
        {c::black, chin, T::straight, F::blunt, no_extra, 16, 10},                        // 2 bob
        {c::blonde, shoulder, T::straight, F::curtain, no_extra, 18, 6},                  // 3 shoulder
        {c::auburn, long_, T::straight, F::swept_right, no_extra, 20, 8},                 // 4 long straight
        {c::golden, long_, T::wavy, F::none, headband, 24, 16, pal::mint},                 // 5 long wavy
        {c::dark_brown, shoulder, T::curly, F::none, no_extra, 40, 34},                   // 6 curly
        {c::black, ears, T::curly, F::none, afro_puff | headband, 14, 8, pal::lemon},      // 7 afro puff
        {c::red, chin, T::straight, F::blunt, two_braids, 16, 4, pal::mint},               // 8 braids
        {c::light_brown, ears, T::straight, F::wispy, high_pigtails, 16, 4, pal::pink},    // 9 pigtails
        {c::blonde, ears, T::straight, F::swept_right, side_ponytail, 18, 2, pal::sky},    // 10 ponytail
        {c::brown, ears, T::straight, F::none, top_bun | bow, 12, 0, pal::rose},           // 11 bun
        {c::pink, ears, T::straight, F::blunt, space_buns, 16, 2, pal::lemon},             // 12 space buns
        {c::platinum, chin, T::straight, F::swept_left, no_extra, 18, 10},                // 13 side part
        {c::black, long_, T::straight, F::blunt, no_extra, 18, 10},                       // 14 long fringe
        {c::golden, shoulder, T::wavy, F::curtain, bow, 22, 14, pal::pink},                // 15 wavy with bow
        {c::auburn, chin, T::wavy, F::curtain, low_pigtails, 16, 4, pal::lemon},           // 16 low pigtails
        {c::red, long_, T::curly, F::none, no_extra, 36, 30},                             // 17 long curls
        {c::lilac, chin, T::wavy, F::wispy, star_clips, 20, 12, pal::lemon},               // 18 lilac bob
        {c::blonde, ears, T::straight, F::swept_right, side_braid, 18, 4, pal::pink},      // 19 side braid
        {c::brown, ears, T::curly, F::none, no_extra, 34, 22},                            // 20 short curls
        {c::silver, very_long, T::wavy, F::curtain, no_extra, 22, 14},                    // 21 very long
        {c::golden, ears, T::wavy, F::curtain, top_bun | tiara, 14, 4, pal::lilac},        // 22 princess up-do
        {c::mint, long_, T::straight, F::blunt, star_clips, 18, 8, pal::lemon},            // 23 mint
        {c::dark_brown, chin, T::curly, F::none, no_extra, 70, 60},                       // 24 big afro
        {c::black, ears, T::straight, F::swept_left, side_ponytail | bow, 16, 0, pal::rose},// 25 high pony
        {c::ginger, 480, T::straight, F::swept_right, no_extra, 22, 4},                   // 26 swept pixie
        {c::brown, chin, T::straight, F::none, headband, 16, 8, pal::rose},                // 27 bob and band
        {c::sky, long_, T::straight, F::curtain, space_buns, 16, 6, pal::pink},            // 28 half buns
        {c::pink, ears, T::wavy, F::wispy, cat_buns, 14, 4, pal::lilac},                   // 29 cat buns
        {c::coral, 480, T::straight, F::none, soft_spikes, 10, 2},                        // 30 spikes
        {c::dark_brown, long_, T::straight, F::none, two_braids, 14, 2, pal::lemon},       // 31 long braids
        {c::light_brown, shoulder, T::wavy, F::blunt, no_extra, 20, 18},                  // 32 flicks
        {c::auburn, long_, T::wavy, F::swept_left, top_bun, 16, 10, pal::mint},            // 33 half-up
        {c::rose, ears, T::straight, F::blunt, heart_bun, 14, 2, pal::lemon},              // 34 heart bun
        {c::black, ears, T::curly, F::none, puff_pigtails, 20, 6, pal::pink},              // 35 puffs
        {c::platinum, very_long, T::straight, F::swept_right, flower_clip, 20, 8, pal::pink},// 36 flower
        {c::grey, chin, T::wavy, F::pixie, bow, 22, 14, pal::sky},                         // 37 silver bob
        {c::sky, long_, T::wavy, F::swept_left, streaks, 22, 12},                         // 38 rainbow
        {c::blonde, shoulder, T::straight, F::none, braid_crown, 14, 8, pal::pink},        // 39 braid crown
        {c::lilac, 480, T::curly, F::none, star_puff, 14, 6, pal::lemon},                  // 40 star puff
    };
    return styles;
}

// The colours a part is painted with: the plain picture uses the hair colour,
// the shading pass uses greys whose lightness says dark strand or highlight.
struct Tint {
    // The shade draws strands and darkens the foot of each gradient, the light draws the shine and
    // brightens the gradient's top, and the line is the outline.
    QColor base, shade, light, line;
    // Read only by Own; the hair colours of the shading pass are greys already.
    bool shading = false;
    // Which parts are drawn: the hair itself, its accessories, or both.
    bool hair = true;
    // Ties, bows, bands, clips, the tiara and the crown's flower depend on this switch.
    // HairBlackPicture turns it off so that they leave no mark in the shading.
    bool accessories = true;
};

// Both part switches keep their default of true, so a caller that wants less clears one of them in
// its own copy.
Tint HairTint(const QColor& colour)
{
    return {colour, Darker(colour, 0.55), Lighter(colour, 0.55), OutlineOf(colour), false};
}

// The base sits at the middle of the scale because HairBlackPicture measures from there: 128 keeps
// almost all of its alpha, while the shade at 40 and the light at 235 keep about 0.62 and 0.58 of
// theirs. Shifting the base would make all plain hair more transparent.
Tint ShadingTint() { return {QColor(128, 128, 128), QColor(40, 40, 40), QColor(235, 235, 235), QColor(25, 25, 25), true}; }

// Accessories keep their own colours in the plain picture; in the shading
// pass they become greys of the same lightness.
QColor Own(const QColor& colour, const Tint& tint)
{
    if (!tint.shading)
        return colour;
    // Squeezes lightness 0..1 into greys from 60 to 200, so black becomes 60, white 200 and a
    // lightness of 0.5 gives 130. As the shading pass runs without accessories, these greys reach
    // its picture only through the inside of the cat buns and the streaks.
    const int l = std::clamp(int(colour.lightnessF() * 255 * 0.55 + 60), 0, 255);
    return QColor(l, l, l);
}

// Turns a line into the outline of a band of the given width, which can then be filled, joined to
// other paths or bent by Wavy. Simplifying merges the places where the band overlaps itself.
QPainterPath Stroke(const QPainterPath& spine, double width)
{
    QPainterPathStroker s;
    s.setWidth(width);
    s.setCapStyle(Qt::RoundCap);
    s.setJoinStyle(Qt::RoundJoin);
    return s.createStroke(spine).simplified();
}

QPainterPath Textured(const QPainterPath& path, Texture texture)
{
    switch (texture) {
    case Texture::straight: return path;
    case Texture::wavy: return Wavy(path, 6, 110);
    case Texture::curly: return Wavy(path, 10, 46, true);
    }
    // Every Texture value has returned by now; this line gives the function a result on the path
    // the language still allows.
    return path;
}

// The gradient spans the part's own bounding box, so a single plait runs from light to dark just
// as the whole head of hair does. Hair that should look like one piece must therefore be joined
// into one path before it comes here.
void PaintPart(QPainter& p, const QPainterPath& part, const Tint& t, double outline = 6)
{
    if (!t.hair)
        return;
    const QRectF b = part.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, Mix(t.base, t.light, 0.25));
    g.setColorAt(0.5, t.base);
    g.setColorAt(1, Mix(t.base, t.shade, 0.35));
    p.setPen(QPen(t.line, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(part);
}

// Strands flowing from a point down and out, clipped to the part.
void Strands(QPainter& p, const QPainterPath& part, const Tint& t, QPointF from, double spread, double to_y, int count, Texture texture)
{
    if (!t.hair)
        return;
    p.save();
    // This replaces any clip already set on the painter; the save and restore around it bring the
    // earlier one back.
    p.setClipPath(part);
    for (int i = 0; i < count; ++i) {
        // Spreads the strands evenly from -1 at the left to 1 at the right: five strands give -1,
        // -0.5, 0, 0.5 and 1. A single strand goes in the middle, which also avoids dividing by
        // zero.
        const double k = (count == 1) ? 0 : (2.0 * i / (count - 1) - 1.0);
        QPainterPath s;
        s.moveTo(from + QPointF(k * 12, 0));
        const QPointF end(from.x() + k * spread, to_y);
        s.cubicTo(from + QPointF(k * spread * 0.9, 30), QPointF(end.x() + k * 20, (from.y() + to_y) / 2), end);
        if (texture != Texture::straight)
            s = Wavy(Stroke(s, 1), texture == Texture::curly ? 5 : 3, texture == Texture::curly ? 30 : 70);
        Line(p, s, WithAlpha(t.shade, 0.55), 4);
    }
    p.restore();
}

// The shine keeps the hair's own hue: mixed towards white, dark hair got a
// wide grey arc that read as a headband. Dark hair shines in a thinner,
// fainter arc of its own colour made brighter.
void Shine(QPainter& p, const QPainterPath& part, const Tint& t, QPointF centre, double rx, double ry, double from, double span)
{
    if (!t.hair)
        return;
    // The recolourable picture does not know the colour it will take: its
    // shine is the thinner one, which still reads on light colours and stays
    // a sheen on dark ones.
    QColor shine = t.light;
    double strength = 0.6;
    if (!t.shading) {
        const double value = t.base.valueF();
        shine = QColor::fromHsvF(std::max(0.0, double(t.base.hsvHueF())), t.base.hsvSaturationF() * 0.85,
                                 std::min(1.0, value + 0.38));
        strength = 0.45 + 0.55 * std::clamp((value - 0.25) / 0.5, 0.0, 1.0);
    }
    p.save();
    p.setClipPath(part);
    QPainterPath arc;
    arc.arcMoveTo(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), from);
    arc.arcTo(QRectF(centre.x() - rx, centre.y() - ry, 2 * rx, 2 * ry), from, span);
    Line(p, arc, WithAlpha(shine, 0.7 * strength), 10 + 6 * strength);
    Line(p, arc, WithAlpha(shine, 0.5 * strength), 14 + 16 * strength);
    p.restore();
}

void CurlMarks(QPainter& p, const QPainterPath& part, const Tint& t, int seed)
{
    if (!t.hair)
        return;
    p.save();
    p.setClipPath(part);
    // The seed is derived from the style number, so the plain and the shading pass start from the
    // same value for the same part.
    Random r(seed);
    const QRectF b = part.boundingRect();
    for (int i = 0; i < 40; ++i) {
        const QPointF c(r.Range(b.left(), b.right()), r.Range(b.top(), b.bottom()));
        // A point outside the part is dropped and not tried again, so 40 is the upper limit and a
        // shape that fills little of its box gets fewer marks. Arcs that start inside but reach
        // over the edge are cut by the clip.
        if (!part.contains(c))
            continue;
        QPainterPath arc;
        const QRectF box(c.x() - 14, c.y() - 11, 28, 22);
        const double a = r.Range(0, 360);
        arc.arcMoveTo(box, a);
        arc.arcTo(box, a, 200);
        Line(p, arc, WithAlpha(t.shade, 0.5), 4);
        // Counts attempts and not marks drawn, so the share of curls with a highlight can differ
        // from one in three.
        if (i % 3 == 0)
            Line(p, arc.translated(-3, -3), WithAlpha(t.light, 0.45), 3);
    }
    p.restore();
}

void DrawBraid(QPainter& p, QPointF top, QPointF bottom, double width, const Tint& t, const QColor& tie)
{
    // One plait for each three quarters of the width along the braid. A braid about 400 long and
    // 62 wide gives 400 / 46.5, so 8 plaits. The minimum of 3 also keeps n - 1 above zero for the
    // division below.
    const int n = std::max(3, int(std::hypot(bottom.x() - top.x(), bottom.y() - top.y()) / (width * 0.75)));
    for (int i = 0; i < n; ++i) {
        const double k = double(i) / (n - 1);
        const QPointF c = top + (bottom - top) * k;
        const double w = width * (1.0 - 0.25 * k);
        // Plaits lean left and right in turn by 12 percent of their width, which makes the woven
        // look, and w shrinks to three quarters by the last one.
        const QPainterPath plait = Ellipse(c + QPointF((i % 2 ? 1 : -1) * w * 0.12, 0), w * 0.55, width * 0.46);
        PaintPart(p, plait, t, 5);
        QPainterPath mark;
        mark.moveTo(c + QPointF(-w * 0.3, -width * 0.15));
        mark.quadTo(c + QPointF(0, width * 0.12), c + QPointF(w * 0.3, -width * 0.15));
        if (t.hair)
            Line(p, mark, WithAlpha(t.shade, 0.6), 4);
    }
    // Tie and a little tuft.
    const QPointF end = bottom + QPointF(0, width * 0.45);
    QPainterPath tuft;
    tuft.moveTo(end + QPointF(-width * 0.3, 0));
    tuft.quadTo(end + QPointF(-width * 0.45, width * 0.7), end + QPointF(0, width * 0.9));
    tuft.quadTo(end + QPointF(width * 0.45, width * 0.7), end + QPointF(width * 0.3, 0));
    tuft.closeSubpath();
    PaintPart(p, tuft, t, 5);
    // Painted last so that it covers the joint between the lowest plait and the tuft. It is the
    // one piece of a braid that counts as an accessory.
    if (t.accessories)
        Shape(p, RoundRect(QRectF(end.x() - width * 0.35, end.y() - 10, width * 0.7, 20), 10), Own(tie, t), 4);
}

QPainterPath Tail(QPointF root, QPointF tip, double width, double bend)
{
    // A tapered tail of hair from its root to a rounded tip.
    const QPointF d = tip - root;
    // Root and tip must be different points, since everything below divides by this length.
    const double len = std::hypot(d.x(), d.y());
    // Points at right angles to the tail; for a tail hanging straight down it points left. A
    // positive bend therefore pushes the middle of such a tail to the left. The right high pigtail
    // passes -50, which moves its middle about 48 to the right, away from the head.
    const QPointF n(-d.y() / len, d.x() / len);
    const QPointF m = root + d * 0.5 + n * bend;
    QPainterPath tail;
    tail.moveTo(root + n * width * 0.5);
    // The outline goes down one side, round the tip and back up the other. The offsets along n
    // start at half the width, widen towards the middle and shrink to 0.12 at the tip, which gives
    // the taper.
    tail.cubicTo(m + n * width * 0.75, m + n * width * 0.5 + d * 0.3, tip + n * width * 0.12);
    tail.quadTo(tip + d / len * width * 0.35, tip - n * width * 0.12);
    tail.cubicTo(m - n * width * 0.3 + d * 0.3, m - n * width * 0.55, root - n * width * 0.5);
    tail.closeSubpath();
    return tail;
}

// Tests the switch and converts the colour itself, so callers pass the plain accent and need no
// check of their own. Bow works the same way.
void Tie(QPainter& p, QPointF at, const QColor& colour, const Tint& t)
{
    if (!t.accessories)
        return;
    Ball(p, Circle(at, 20), Own(colour, t), 4);
}

void Bow(QPainter& p, QPointF c, double s, const QColor& colour, const Tint& t)
{
    if (!t.accessories)
        return;
    const QColor col = Own(colour, t);
    QPainterPath left;
    left.moveTo(c);
    left.cubicTo(c + QPointF(-s * 0.9, -s * 0.8), c + QPointF(-s * 1.3, s * 0.1), c + QPointF(-s * 1.1, s * 0.55));
    left.quadTo(c + QPointF(-s * 0.5, s * 0.5), c);
    Shape(p, left, col, 4);
    // The right loop is the left one mirrored about the centre, so only one has to be shaped. The
    // knot at the end is drawn over the point where loops and tails meet.
    Shape(p, Mirror(left, c.x()), col, 4);
    QPainterPath tails;
    tails.moveTo(c + QPointF(-6, 6));
    tails.lineTo(c + QPointF(-s * 0.45, s * 1.05));
    tails.lineTo(c + QPointF(-s * 0.2, s * 0.95));
    tails.lineTo(c + QPointF(0, 8));
    tails.lineTo(c + QPointF(s * 0.2, s * 0.95));
    tails.lineTo(c + QPointF(s * 0.45, s * 1.05));
    tails.lineTo(c + QPointF(6, 6));
    tails.closeSubpath();
    Shape(p, tails, Darker(col, 0.1), 4);
    Ball(p, Ellipse(c, s * 0.28, s * 0.3), col, 4);
}

// How far the hair reaches down at the sides, over the ears, for styles
// shorter than the jaw: every style covers the ears, so none pokes through.
constexpr double ear_cover = 556;
// The hair's half-width at the ears: wider than the ears, whatever the style.
double CapHalfWidth(const Style& s) { return 236 + s.width; }

// The end of a lock of hair: two soft tips from `outer` to `inner` around
// y, instead of a cut straight across.
void LockEnds(QPainterPath& path, double outer, double inner, double y, double sign)
{
    // Outer and inner are distances from the axis, with outer the larger, so w is negative and the
    // path runs inward. The path must already stand near the outer edge. For style 1 on the right,
    // outer 228, inner 120 and y 556 put the first tip 198 from the axis at y 574, the notch 169
    // out at 530 and the second tip 144 out at 560. The path ends on the inner edge at y - 34, and
    // the caller must go on from there.
    const double w = inner - outer;
    const QPointF tip1(axis_x + sign * (outer + w * 0.28), y + 18);
    const QPointF notch(axis_x + sign * (outer + w * 0.55), y - 26);
    const QPointF tip2(axis_x + sign * (outer + w * 0.78), y + 4);
    path.quadTo(QPointF(axis_x + sign * (outer + w * 0.05), y + 8), tip1);
    path.quadTo(QPointF(axis_x + sign * (outer + w * 0.42), y + 6), notch);
    path.quadTo(QPointF(axis_x + sign * (outer + w * 0.62), y + 4), tip2);
    path.quadTo(QPointF(axis_x + sign * (outer + w * 0.95), y), QPointF(axis_x + sign * inner, y - 34));
}

// Runs from the inner top out to the side, down to the ends, through LockEnds and back up the
// inner edge. DrawStyle asks for it only when the length is over 600, so its fixed points at 620
// and above meet the cap.
QPainterPath Curtain(bool left, const Style& s)
{
    const double sign = left ? -1 : 1;
    const double outer = CapHalfWidth(s) - 14;
    const double inner_top = 160;
    // Hair that passes the shoulder has its lower inner edge 10 units closer to the axis.
    const double inner_low = (s.length > shoulder) ? 132 : 142;
    const double flare = (s.texture == Texture::curly) ? 40 : (s.texture == Texture::wavy ? 22 : 8);
    QPainterPath c;
    c.moveTo(axis_x + sign * inner_top, 400);
    c.cubicTo(axis_x + sign * (outer - 10), 330, axis_x + sign * (outer + 4), 470, axis_x + sign * (outer + flare * 0.5), 620);
    c.cubicTo(axis_x + sign * (outer + flare), s.length - 80, axis_x + sign * (outer + flare), s.length - 30,
        axis_x + sign * (outer + flare * 0.6), s.length - 20);
    LockEnds(c, outer + flare * 0.6, inner_low + 6, s.length, sign);
    c.cubicTo(axis_x + sign * inner_low, s.length - 120, axis_x + sign * inner_low, 700, axis_x + sign * 150, 620);
    c.lineTo(axis_x + sign * inner_top, 400);
    c.closeSubpath();
    return c;
}

QPainterPath CapPath(const Style& s)
{
    const double rx = CapHalfWidth(s);
    // Radius and centre change together. With no volume the top is 218 above the head's centre;
    // with the 70 of style 24 the radius is 264 and the centre 28 higher, so the top is 288 above.
    // The full 70 goes upward while the bottom sinks by only 14.
    const double ry = 222 + s.volume * 0.6;
    const QPointF centre(axis_x, head_centre.y() - s.volume * 0.4 + 4);
    QPainterPath cap = Ellipse(centre, rx, ry);
    // DrawStyle and HairStrands use the same limit of 600 to decide on curtains and their strands.
    // All three must change together, or a cap would be cut at the jaw with nothing to carry it
    // on.
    if (s.length <= 600) {
        // Short styles end in soft locks over the ears; behind the face the
        // hair is hidden anyway.
        const double end = std::max(s.length, ear_cover);
        // Builds the right half of a stencil that starts at the top of the canvas and reaches 80
        // past the cap. Only its lower edge really cuts, so the crown keeps its round shape.
        QPainterPath right;
        right.moveTo(axis_x, 0);
        right.lineTo(axis_x + rx + 80, 0);
        right.lineTo(axis_x + rx + 80, end - 120);
        right.quadTo(axis_x + rx + 10, end - 90, axis_x + rx - 8, end - 40);
        LockEnds(right, rx - 8, 120, end, 1);
        right.lineTo(axis_x, end - 34);
        right.closeSubpath();
        const QPainterPath cut = right.united(Mirror(right, axis_x));
        cap = cap.intersected(cut);
    } else {
        // Longer styles end at the jaw and the curtains carry on.
        QPainterPath cut;
        // The rounding of the corners begins 10 beyond the cap's sides, so it never touches the
        // hair and the cap ends in a straight line at 600.
        cut.addRoundedRect(QRectF(axis_x - rx - 80, 0, 2 * rx + 160, 600), 70, 70);
        cap = cap.intersected(cut);
    }
    // The texture comes after the cut, so the waves also run along the new lower edge.
    return Textured(cap.simplified(), s.texture);
}

QPainterPath FringePath(const Style& s)
{
    const double l = axis_x - 176, r = axis_x + 176;
    QPainterPath f;
    switch (s.fringe) {
    // DrawStyle checks for this empty path and leaves the hair as it is.
    case Fringe::none: return {};
    case Fringe::blunt:
        f.moveTo(l - 8, 460);
        f.lineTo(l, 290);
        f.lineTo(r, 290);
        f.lineTo(r + 8, 460);
        f.cubicTo(r - 12, 400, r - 30, 386, axis_x + 120, 384);
        f.cubicTo(axis_x + 40, 390, axis_x - 40, 390, axis_x - 120, 384);
        f.cubicTo(l + 30, 386, l + 12, 400, l - 8, 460);
        break;
    case Fringe::swept_right:
    case Fringe::swept_left:
        f.moveTo(l - 4, 360);
        f.lineTo(l, 280);
        f.lineTo(r, 280);
        f.lineTo(r + 14, 470);
        f.cubicTo(r, 420, r - 10, 386, axis_x + 136, 380);
        f.cubicTo(axis_x + 40, 378, axis_x - 60, 360, l + 20, 342);
        f.closeSubpath();
        // Only the sweep to the right is shaped by hand. The mirror works because l and r lie
        // equally far from the axis.
        if (s.fringe == Fringe::swept_left)
            f = Mirror(f, axis_x);
        break;
    case Fringe::curtain:
        f.moveTo(axis_x, 300);
        f.cubicTo(axis_x - 70, 300, l + 6, 330, l - 10, 470);
        f.cubicTo(l + 10, 400, axis_x - 100, 372, axis_x - 8, 336);
        f.lineTo(axis_x + 8, 336);
        f.cubicTo(axis_x + 100, 372, r - 10, 400, r + 10, 470);
        f.cubicTo(r - 6, 330, axis_x + 70, 300, axis_x, 300);
        f.closeSubpath();
        break;
    case Fringe::wispy:
    case Fringe::pixie: {
        const bool pixie = s.fringe == Fringe::pixie;
        f.moveTo(l - 8, 440);
        f.lineTo(l, 290);
        f.lineTo(r, 290);
        f.lineTo(r + 8, 440);
        const int n = 7;
        // Goes from right to left in steps of about 50. The first pass only drops to the right
        // corner; each later one arches up to a notch and down to the next tip.
        for (int i = n; i >= 0; --i) {
            const double x = l + (r - l) * i / n;
            // Pixie tips slope from 386 at the right to 350 at the left with notches 26 above
            // them, while wispy tips all hang at 388 with notches at 362.
            const double tip = pixie ? 350 + 36.0 * i / n : 388;
            const double notch = pixie ? tip - 26 : 362;
            if (i < n)
                f.quadTo(x + (r - l) / n * 0.5, notch, x, std::min(tip, 392.0));
            else
                f.lineTo(x, 420);
        }
        f.lineTo(l - 8, 440);
        f.closeSubpath();
        break;
    }
    }
    // Keep the fringe on the head.
    return f.intersected(Ellipse(QPointF(axis_x, head_centre.y() - 6), head_rx + 6 + s.width * 0.5, head_ry + 10));
}

// Joining the parts can leave slivers of skin between a fringe and the
// hair beside it; a child sees those as dark marks, so small holes are filled.
QPainterPath WithoutSmallHoles(const QPainterPath& path, double min_area)
{
    QPainterPath out;
    out.setFillRule(Qt::WindingFill);
    // Curves become polygons here so that their area can be summed. The test looks at size alone,
    // so a small separate island of hair is dropped along with the small holes.
    for (const QPolygonF& contour : path.toSubpathPolygons()) {
        double area = 0;
        for (int i = 0; i < contour.size(); ++i) {
            const QPointF a = contour[i], b = contour[(i + 1) % contour.size()];
            // Adds up twice the signed area, whose sign depends on the direction of the contour;
            // hence the absolute value and the halving below. A triangle with corners (0, 0),
            // (100, 0) and (0, 50) sums to 5000, so its area is 2500, which just meets the limit
            // DrawStyle passes. A repeated end point adds nothing.
            area += a.x() * b.y() - b.x() * a.y();
        }
        if (std::abs(area) / 2 >= min_area)
            out.addPolygon(contour);
    }
    return out;
}

// Strands over the whole hair: from the parting over the crown, down the
// sides to the ends, and across the fringe to its edge. Two tones, darker
// grooves and a few light ones, so the hair reads as many strands.
void HairStrands(QPainter& p, const QPainterPath& hair, const Tint& t, const Style& s, QPointF part)
{
    // Strands are hair: the accessories' picture, laid over coloured hair, has none.
    if (!t.hair)
        return;
    p.save();
    p.setClipPath(hair);
    const double rx = CapHalfWidth(s);
    const double bottom = std::max(s.length, ear_cover);
    const bool long_hair = s.length > 600;
    const int count = 15;
    for (int i = 0; i < count; ++i) {
        const double k = 2.0 * i / (count - 1) - 1.0;  // -1 left .. 1 right
        // Outer strands go down the sides to the ends; middle ones stop at
        // the fringe or the hairline.
        const double side = std::abs(k);
        const QPointF end(axis_x + k * (rx - 20), side > 0.55 ? bottom - 30 : 380 + 20 * side);
        const QPointF c1(part.x() + k * rx * 0.55, part.y() + 10);
        const QPointF c2(axis_x + k * (rx + 10), std::min(end.y(), 430.0) - 40);
        QPainterPath strand;
        strand.moveTo(part + QPointF(k * 10, 4));
        strand.cubicTo(c1, c2, end);
        if (long_hair && side > 0.55)
            strand.cubicTo(end + QPointF(k * 12, 60), QPointF(end.x(), s.length - 80), QPointF(end.x() - k * 24, s.length));
        Line(p, strand, WithAlpha(t.shade, 0.42), 3.5);
        if (i % 3 == 1)
            Line(p, strand.translated(k * 8 + 4, 6), WithAlpha(t.light, 0.5), 2.5);
    }
    // Curtains get strands of their own, along their length.
    if (long_hair) {
        for (double sign : {-1.0, 1.0})
            for (int i = 0; i < 5; ++i) {
                const double x = axis_x + sign * (150 + i * (rx - 150) / 5.0);
                QPainterPath strand;
                strand.moveTo(x, 480);
                strand.cubicTo(x + sign * 14, 620, x + sign * 6, s.length - 120, x - sign * 6, s.length - 6);
                if (s.texture != Texture::straight)
                    strand = Wavy(Stroke(strand, 1), s.texture == Texture::curly ? 5 : 3, s.texture == Texture::curly ? 30 : 70);
                Line(p, strand, WithAlpha(t.shade, 0.38), 3.5);
            }
    }
    p.restore();
}

void DrawStyle(QPainter& p, int number, const Tint& t)
{
    const Style& s = Styles()[std::size_t(number - 1)];
    const QPainterPath face = FaceArea();
    // The parting sits to the right for hair swept left, in the middle for a curtain fringe and to
    // the left for all other styles.
    const QPointF part_point(axis_x + ((s.fringe == Fringe::swept_left) ? 60 : (s.fringe == Fringe::curtain ? 0 : -60)),
        head_centre.y() - head_ry - s.volume * 0.6 + 10);
    const int seed = number * 31;

    // Behind the head: buns, puffs and tails that stand out from it.
    if (s.extras & afro_puff) {
        const QPainterPath puff = Textured(Circle(QPointF(axis_x, 214), 136), Texture::curly);
        PaintPart(p, puff, t);
        CurlMarks(p, puff, t, seed);
    }
    if (s.extras & star_puff) {
        QPainterPath star = Star(QPointF(axis_x, 226), 136, 76, 5);
        // A round-jointed stroke 40 wide adds 20 all round the star and softens its points.
        star = Stroke(star, 40).united(star);
        PaintPart(p, star, t);
        CurlMarks(p, star, t, seed);
    }
    if (s.extras & top_bun) {
        // Hair longer than the ears gets a smaller, lower bun, as in style 33, where the rest
        // hangs down. Styles 11 and 22 put it all up and get the larger one.
        const double y = (s.length > ears) ? 232 : 206;
        const QPainterPath bun = Textured(Circle(QPointF(axis_x, y), (s.length > ears) ? 64 : 80), s.texture == Texture::curly ? Texture::curly : Texture::straight);
        PaintPart(p, bun, t);
        Strands(p, bun, t, QPointF(axis_x, y - 80), 90, y + 80, 6, Texture::straight);
        Shine(p, bun, t, QPointF(axis_x, y), 54, 54, 110, 60);
    }
    if (s.extras & heart_bun) {
        const QPainterPath heart = Heart(QPointF(axis_x, 190), 96);
        PaintPart(p, heart, t);
        Shine(p, heart, t, QPointF(axis_x - 40, 170), 34, 30, 100, 80);
    }
    if (s.extras & space_buns) {
        for (double sign : {-1.0, 1.0}) {
            const QPointF c(axis_x + sign * 150, 246);
            const QPainterPath bun = Circle(c, 66);
            PaintPart(p, bun, t);
            p.save();
            p.setClipPath(bun);
            // Line receives a colour and not the Tint, so the hair switch has to be tested here.
            for (int i = 0; t.hair && i < 3; ++i) {
                QPainterPath swirl;
                swirl.addEllipse(c + QPointF(4, 6), 20 + i * 16, 16 + i * 14);
                Line(p, swirl, WithAlpha(t.shade, 0.5), 4);
            }
            p.restore();
            Shine(p, bun, t, c, 48, 48, 110, 60);
        }
    }
    if (s.extras & cat_buns) {
        for (double sign : {-1.0, 1.0}) {
            QPainterPath ear;
            ear.moveTo(axis_x + sign * 80, 300);
            ear.quadTo(axis_x + sign * 150, 120, axis_x + sign * 190, 150);
            ear.quadTo(axis_x + sign * 220, 230, axis_x + sign * 200, 330);
            ear.closeSubpath();
            PaintPart(p, ear, t);
            QPainterPath inner;
            inner.moveTo(axis_x + sign * 125, 270);
            inner.quadTo(axis_x + sign * 165, 175, axis_x + sign * 182, 190);
            inner.quadTo(axis_x + sign * 195, 240, axis_x + sign * 180, 290);
            inner.closeSubpath();
            // The inside of the ears has the accent colour but counts as hair. It is painted with
            // the hair switch and goes into the shading as a grey, which is why cat_buns is absent
            // from HairHasAccessories.
            if (t.hair)
                Flat(p, inner, WithAlpha(Own(s.accent, t), 0.85));
        }
    }
    if (s.extras & high_pigtails) {
        for (double sign : {-1.0, 1.0}) {
            const QPointF root(axis_x + sign * 190, 320), tip(axis_x + sign * 300, 690);
            const QPainterPath tail = Textured(Tail(root, tip, 110, sign * -50), s.texture);
            PaintPart(p, tail, t);
            Strands(p, tail, t, root, sign * 70, 680, 5, s.texture);
        }
    }
    if (s.extras & side_ponytail) {
        const QPointF root(axis_x + 200, 300), tip(axis_x + 300, 760);
        const QPainterPath tail = Tail(root, tip, 130, -70);
        PaintPart(p, tail, t);
        Strands(p, tail, t, root, 80, 750, 6, s.texture);
    }

    // The hair itself is one soft shape: the cap over the head, the side
    // curtains of longer styles, spikes and the fringe are joined before they
    // are painted, so no edge of one part shows across another.
    QPainterPath hair = CapPath(s);
    if (s.length > 600)
        for (bool left : {true, false})
            hair = hair.united(Textured(Curtain(left, s), s.texture));
    if (s.extras & soft_spikes) {
        for (int i = 0; i < 5; ++i) {
            const double x = axis_x - 100 + i * 50;
            QPainterPath spike;
            spike.moveTo(x - 40, 330);
            // The middle spike is the tallest: the five tips lie at y 210, 180, 150, 180 and 210.
            spike.quadTo(x - 10, 230, x + 8, 150 + std::abs(i - 2) * 30);
            spike.quadTo(x + 20, 250, x + 40, 330);
            spike.closeSubpath();
            hair = hair.united(spike);
        }
    }
    // The face must be cut out before the fringe is added. In the other order the cut would take
    // away the part of the fringe that hangs over the forehead.
    hair = hair.subtracted(face);
    const QPainterPath fringe = FringePath(s);
    if (!fringe.isEmpty())
        hair = hair.united(fringe);
    hair = WithoutSmallHoles(hair.simplified(), 2500);
    PaintPart(p, hair, t);
    HairStrands(p, hair, t, s, part_point);
    if (s.texture == Texture::curly)
        CurlMarks(p, hair, t, seed + 3);
    Shine(p, hair, t, QPointF(axis_x, head_centre.y() - 10), head_rx - 10, head_ry - 30 + s.volume * 0.3, 35, 110);
    if ((s.extras & streaks) && t.hair) {
        const QColor rainbow[] = {pal::pink, pal::lemon, pal::mint, pal::lilac};
        p.save();
        p.setClipPath(hair);
        for (int i = 0; i < 4; ++i) {
            QPainterPath streak;
            // All four streaks lie left of the axis, 18 apart, and the clip to the hair trims
            // whatever runs past it.
            const double x = axis_x - 190 + i * 18;
            streak.moveTo(x + 60, 260);
            streak.cubicTo(x - 30, 360, x - 20, 600, x - 10, s.length);
            Line(p, streak, WithAlpha(Own(rainbow[i], t), 0.8), 16);
        }
        p.restore();
    }

    // In front: braids over the shoulders, bands, clips, the fringe.
    if (s.extras & two_braids) {
        // A style longer than the chin has braids that end 40 above its length, so 960 for style
        // 31. Style 8 stops at the chin, and its braids go down to a fixed 880.
        for (double sign : {-1.0, 1.0})
            DrawBraid(p, QPointF(axis_x + sign * 176, 560), QPointF(axis_x + sign * 178, s.length > chin ? s.length - 40 : 880), 62, t, s.accent);
    }
    if (s.extras & side_braid)
        DrawBraid(p, QPointF(axis_x - 176, 520), QPointF(axis_x - 150, 900), 64, t, s.accent);
    if (s.extras & low_pigtails) {
        for (double sign : {-1.0, 1.0}) {
            const QPointF root(axis_x + sign * 182, 600), tip(axis_x + sign * 222, 900);
            const QPainterPath tail = Textured(Tail(root, tip, 96, sign * 30), s.texture);
            PaintPart(p, tail, t);
            Strands(p, tail, t, root, sign * 40, 890, 4, s.texture);
            Tie(p, root + QPointF(0, 8), s.accent, t);
        }
    }
    if (s.extras & puff_pigtails) {
        for (double sign : {-1.0, 1.0}) {
            const QPainterPath puff = Textured(Circle(QPointF(axis_x + sign * 232, 470), 82), Texture::curly);
            PaintPart(p, puff, t);
            // The offsets come to 4 on the left and 14 on the right, so the two puffs start from
            // different seeds.
            CurlMarks(p, puff, t, seed + int(sign * 5) + 9);
            Tie(p, QPointF(axis_x + sign * 172, 440), s.accent, t);
        }
    }
    // The tails were painted behind the head, but their ties wait until now; drawn together with
    // the tails they would lie under the hair.
    if (s.extras & high_pigtails) {
        for (double sign : {-1.0, 1.0})
            Tie(p, QPointF(axis_x + sign * 190, 322), s.accent, t);
    }
    if (s.extras & side_ponytail)
        Tie(p, QPointF(axis_x + 198, 300), s.accent, t);
    if ((s.extras & headband) && t.accessories) {
        QPainterPath band;
        // The negative span turns clockwise, from 170 degrees over the top to 10. The box widens
        // with the style's width and rises with its volume: style 5 gets a box 428 wide with its
        // top at about 261.
        band.arcMoveTo(QRectF(axis_x - 206 - s.width * 0.5, 268 - s.volume * 0.3, 412 + s.width, 300), 170);
        band.arcTo(QRectF(axis_x - 206 - s.width * 0.5, 268 - s.volume * 0.3, 412 + s.width, 300), 170, -160);
        const QPainterPath shape = Stroke(band, 30);
        Shape(p, shape, Own(s.accent, t), 4);
    }
    if (s.extras & braid_crown) {
        QPainterPath crown;
        crown.arcMoveTo(QRectF(axis_x - 200, 262, 400, 300), 168);
        crown.arcTo(QRectF(axis_x - 200, 262, 400, 300), 168, -156);
        // Thirteen plaits, both ends included, spaced evenly along the arc. Dividing by 12.0 and
        // not 12 keeps the fraction.
        for (int i = 0; i <= 12; ++i) {
            const QPointF c = crown.pointAtPercent(i / 12.0);
            const QPainterPath plait = Ellipse(c, 30, 22);
            PaintPart(p, plait, t, 5);
        }
        // The plaits belong to the hair and only this flower is an accessory, so braid_crown
        // appears in the list of HairHasAccessories because of it.
        if (t.accessories) {
            Shape(p, Flower(QPointF(axis_x + 160, 320), 36), Own(s.accent, t), 4);
            Ball(p, Circle(QPointF(axis_x + 160, 320), 10), Own(pal::lemon, t), 3);
        }
    }

    if (s.extras & bow)
        Bow(p, QPointF(axis_x + 150, 290), 60, s.accent, t);
    if ((s.extras & star_clips) && t.accessories) {
        Shape(p, Star(QPointF(axis_x + 146, 316), 30, 14), Own(s.accent, t), 4);
        Shape(p, Star(QPointF(axis_x + 186, 370), 22, 10, 5, 0.3), Own(pal::pink, t), 4);
    }
    if ((s.extras & flower_clip) && t.accessories) {
        Shape(p, Flower(QPointF(axis_x - 160, 320), 48), Own(s.accent, t), 4);
        Ball(p, Circle(QPointF(axis_x - 160, 320), 14), Own(pal::lemon, t), 3);
    }
    if ((s.extras & tiara) && t.accessories) {
        QPainterPath crown;
        const double y = 292;
        crown.moveTo(axis_x - 110, y + 26);
        crown.lineTo(axis_x - 90, y - 20);
        crown.lineTo(axis_x - 50, y + 6);
        crown.lineTo(axis_x, y - 48);
        crown.lineTo(axis_x + 50, y + 6);
        crown.lineTo(axis_x + 90, y - 20);
        crown.lineTo(axis_x + 110, y + 26);
        // The control point lies 20 above the two corners, so the lower edge bows upward by 10 in
        // the middle and follows the head.
        crown.quadTo(axis_x, y + 6, axis_x - 110, y + 26);
        crown.closeSubpath();
        Shape(p, crown, Own(pal::gold, t), 5);
        Ball(p, Heart(QPointF(axis_x, y - 6), 18), Own(pal::rose, t), 3);
        Ball(p, Circle(QPointF(axis_x - 80, y + 6), 8), Own(pal::sky, t), 3);
        Ball(p, Circle(QPointF(axis_x + 80, y + 6), 8), Own(pal::sky, t), 3);
    }
}

}  // namespace

QImage HairPicture(int number)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    DrawStyle(p, number, HairTint(Styles()[std::size_t(number - 1)].colour));
    return image;
}

// The list must name each extra for which DrawStyle paints something under the accessories switch.
// Braids, pigtails and the ponytail are in it for their ties; plain buns, puffs, spikes and
// streaks have none. An extra that gains an accessory has to be added here too.
bool HairHasAccessories(int number)
{
    constexpr unsigned accessories = bow | headband | star_clips | tiara | flower_clip | braid_crown | two_braids
                                     | side_braid | low_pigtails | puff_pigtails | high_pigtails | side_ponytail;
    return (Styles()[std::size_t(number - 1)].extras & accessories) != 0;
}

QImage HairAccessoryPicture(int number)
{
    // The same strokes as in the plain picture, so on plain hair the two agree.
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    Tint t = HairTint(Styles()[std::size_t(number - 1)].colour);
    t.hair = false;
    DrawStyle(p, number, t);
    return image;
}

QImage HairBlackPicture(int number)
{
    // The game lays the hair colour over this picture keeping its alpha, so
    // the alpha carries the shading: dark strands and bright shine are less
    // opaque and let this picture's own dark or light show through the colour.
    QImage grey = Canvas(doll_w, doll_h);
    {
        // The inner block ends the painter before the image is converted and read, so all drawing
        // is finished by then.
        QPainter p(&grey);
        Prepare(p);
        Tint t = ShadingTint();
        t.accessories = false;
        DrawStyle(p, number, t);
    }
    // This format stores colours that are not multiplied by alpha. In a premultiplied one the soft
    // edges of the hair would read as darker than they are and be taken for shade. It also gives
    // the 32-bit pixels that the casts below rely on.
    grey = grey.convertToFormat(QImage::Format_ARGB32);
    QImage out(grey.size(), QImage::Format_ARGB32);
    const QColor dark(0x30, 0x1E, 0x26), light(0xFF, 0xF8, 0xF0);
    for (int y = 0; y < grey.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(grey.constScanLine(y));
        QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int a = qAlpha(in[x]);
            if (a == 0) {
                // A new QImage starts with undefined contents, so empty pixels have to be written
                // as well.
                o[x] = 0;
                continue;
            }
            // Everything painted in this pass is grey, so the red channel alone gives the
            // lightness.
            const double l = qRed(in[x]) / 255.0;
            double keep;
            QColor colour;
            if (l < 0.5) {
                const double t = (0.5 - l) * 2;
                // Falls from 1 at middle grey to 0.45 at black. The shade at 40 gives t of about
                // 0.69 and keeps 0.62, so an opaque strand ends with alpha 159.
                keep = 1 - 0.55 * t;
                colour = dark;
            } else {
                const double t = (l - 0.5) * 2;
                keep = 1 - 0.5 * t;
                // The colour starts at dark just above the middle, so it does not jump where the
                // two branches meet, and it is fully light from t = 0.3, a lightness of 0.65.
                // Meanwhile the alpha goes on falling to half at white.
                colour = Mix(dark, light, std::min(1.0, t / 0.3));
            }
            // Multiplying by the drawn alpha keeps the smooth edges of the hair; as keep is at
            // most 1, the result stays within 255.
            o[x] = qRgba(colour.red(), colour.green(), colour.blue(), int(std::lround(a * keep)));
        }
    }
    return out;
}

}  // namespace art
