// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The round icon buttons: one family of glossy pastel discs with bold white
// pictograms and no text. A switch shows the same button lit or resting: on,
// in its colour with a golden rim, a warm glow and sparkles; off, pale and
// greyed and flat, its picture faded. Nothing is ever crossed out:
// to a child a slash says "not allowed", not "off".
#include "art_kit.h"
#include "families.h"

#include "assets/asset_names.h"
#include "layout/control_placement.h"

#include <QPainterPathStroker>

#include <cmath>

namespace art {
namespace {

// Paints a square icon picked by its asset name: a coloured disc first, then a white pictogram
// built as a path around the centre, then any coloured details. Plain buttons start with Disc.
// Switches call SwitchDisc, draw their picture and end with SwitchDone, which has to come last
// because it lays sparkles or a fading veil over what is there. The disc follows icon_size and
// icon_disc_share, but pictogram offsets are fixed pixels, so changing either constant resizes the
// disc and leaves the pictures as they were.
constexpr double mid = icon_size / 2.0;
const QPointF centre(mid, mid);
// The game sizes the icons by their disc, so the disc is drawn from its share.
constexpr double disc_r = icon_disc_share * icon_size / 2;

// Layers from the bottom up: a shadow 7 pixels lower, the disc, a white ring just inside the edge,
// then the dark rim. The rim is centred on disc_r with width 4, so it reaches 2 pixels beyond it.
void Disc(QPainter& p, const QColor& colour)
{
    Flat(p, Circle(centre + QPointF(0, 7), disc_r), QColor(0x7A, 0x40, 0x60, 55));
    Ball(p, Circle(centre, disc_r - 2), colour, 0);
    Line(p, Circle(centre, disc_r - 10), QColor(255, 255, 255, 230), 9);
    Line(p, Circle(centre, disc_r), OutlineOf(colour), 4);
}

// A pictogram in white with a soft outline in the disc's dark tone.
void Glyph(QPainter& p, const QPainterPath& path, const QColor& disc, bool filled = true, double stroke = 0)
{
    const QColor edge = OutlineOf(disc);
    if (stroke > 0) {
        // The path is drawn twice, first dark and 10 wider, then white, which leaves a dark border
        // of 5 on either side. A stroke of 14 therefore takes up 24 in all.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(edge, stroke + 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(255, 255, 255), stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    // Open paths such as ticks and arcs must pass filled as false, because Qt closes a path when
    // filling it and a tick would become a solid triangle.
    if (filled) {
        // The pen is centred on the path, so the outline takes 4 pixels from the white shape and
        // adds 4 around it. Details placed close to an edge have to allow for both.
        p.setPen(QPen(edge, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 255, 255));
        p.drawPath(path);
    }
}

// A resting switch is its own colour faded towards grey.
QColor Unlit(const QColor& colour)
{
    // SwitchDisc, SwitchDone and the pictogram outlines all take the resting tone from here, so
    // they stay matched when these amounts change.
    return Lighter(Mix(colour, pal::grey, 0.7), 0.3);
}

// The switch's disc, as big either way: the game sizes every icon so its disc
// is as big as a finger needs. SwitchDone finishes the picture.
void SwitchDisc(QPainter& p, const QColor& colour, bool on)
{
    // Callers pass the lit colour even when the switch is off; the fading is done here, and a
    // colour already faded would be faded twice.
    if (!on) {
        const QColor unlit = Unlit(colour);
        Flat(p, Circle(centre + QPointF(0, 5), disc_r), QColor(0x7A, 0x40, 0x60, 30));
        Flat(p, Circle(centre, disc_r - 2), unlit);
        Line(p, Circle(centre, disc_r - 10), QColor(255, 255, 255, 150), 7);
        Line(p, Circle(centre, disc_r), Lighter(OutlineOf(unlit), 0.2), 4);
        return;
    }
    QRadialGradient glow(centre, mid);
    // Gradient stops are fractions of mid, and disc_r / mid equals icon_disc_share. Starting 0.04
    // inside the rim leaves no gap between glow and disc: a share of 0.8 would start it at 0.76.
    // The share must stay below 1 for any glow to show.
    glow.setColorAt(disc_r / mid - 0.04, WithAlpha(pal::lemon, 0.95));
    glow.setColorAt(1.0, WithAlpha(pal::lemon, 0.0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, mid, mid);
    Ball(p, Circle(centre, disc_r - 2), colour, 0);
    Line(p, Circle(centre, disc_r - 10), QColor(255, 255, 255, 230), 9);
    // Width 6 centred on disc_r - 1 ends at disc_r + 2, the same outer edge as the resting rim of
    // width 4 on disc_r, so the button does not change size when switched.
    Line(p, Circle(centre, disc_r - 1), pal::gold, 6);
}

// A lit switch's sparkles sit on its rim; a resting one's picture fades into its disc.
void SwitchDone(QPainter& p, const QColor& colour, bool on)
{
    if (on) {
        // Both points are about 112 pixels from the centre. They are fixed offsets and will not
        // follow the rim if disc_r changes.
        const QPointF sparkles[] = {centre + QPointF(78, -80), centre + QPointF(-84, 74)};
        const double sizes[] = {30, 22};
        for (int i = 0; i < 2; ++i) {
            const QPainterPath star = Star(sparkles[i], sizes[i], sizes[i] * 0.38, 4);
            p.setPen(QPen(OutlineOf(pal::gold), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(QColor(255, 255, 255));
            p.drawPath(star);
        }
    } else {
        // A veil in the disc's own resting colour pulls the white picture 35 percent of the way
        // towards it. It stops at disc_r - 6, short of the rim, which keeps its strength.
        Flat(p, Circle(centre, disc_r - 6), WithAlpha(Unlit(colour), 0.35));
    }
}

QPainterPath CameraBody()
{
    QPainterPath body = RoundRect(QRectF(mid - 74, mid - 40, 148, 100), 24);
    body.addRoundedRect(QRectF(mid - 30, mid - 62, 60, 34), 12, 12);
    // The hump overlaps the body by 12 pixels, and Qt's default odd-even rule would leave that
    // overlap as a hole. Simplifying then merges the two, so Glyph outlines one shape with no
    // seams inside it.
    body.setFillRule(Qt::WindingFill);
    // The opening is centred on the body's middle, 10 below the icon's centre. Draw puts the lens
    // at the same offset, so move them together.
    return body.simplified().subtracted(Circle(centre + QPointF(0, 10), 34));
}

QPainterPath Gear()
{
    QPainterPath g = Circle(centre, 58);
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(mid, mid);
        t.rotate(i * 45);
        // Each tooth is built around the origin, pointing up, then turned and moved to the centre
        // by the transform. It starts 44 from the centre, inside the hub's radius of 58, so the
        // union leaves no gap between them.
        QPainterPath tooth = RoundRect(QRectF(-17, -84, 34, 40), 8);
        g = g.united(t.map(tooth));
    }
    return g.subtracted(Circle(centre, 24));
}

// Lies wholly left of the centre, from mid - 72 to mid, so callers shift it to balance whatever
// stands beside it.
QPainterPath Speaker()
{
    QPainterPath s;
    s.moveTo(mid - 72, mid - 26);
    s.lineTo(mid - 40, mid - 26);
    s.lineTo(mid, mid - 62);
    s.lineTo(mid, mid + 62);
    s.lineTo(mid - 40, mid + 26);
    s.lineTo(mid - 72, mid + 26);
    s.closeSubpath();
    return s;
}

QPainterPath Waves()
{
    QPainterPath w;
    for (int i = 0; i < 2; ++i) {
        const double r = 30 + i * 28;
        QRectF box(mid + 4 - r, mid - r, 2 * r, 2 * r);
        // Moving to the start of each arc keeps the two separate; arcTo alone would draw a line
        // joining them. Each runs from -45 to 45 degrees, opening to the right, with radii 30 and
        // 58. They are open lines, meant for stroking only.
        w.arcMoveTo(box, -45);
        w.arcTo(box, -45, 90);
    }
    return w;
}

QPainterPath Note()
{
    QPainterPath n = Ellipse(centre + QPointF(-34, 42), 28, 22);
    n.addEllipse(centre + QPointF(46, 26), 28, 22);
    QPainterPath stems;
    stems.moveTo(mid - 10, mid + 40);
    stems.lineTo(mid - 10, mid - 60);
    stems.lineTo(mid + 70, mid - 78);
    stems.lineTo(mid + 70, mid + 24);
    QPainterPathStroker st;
    st.setWidth(16);
    st.setJoinStyle(Qt::RoundJoin);
    // The stems and beam are turned into a filled outline so that they can merge with the note
    // heads. The winding rule keeps the overlaps solid, and simplifying removes the inner edges
    // Glyph would otherwise outline.
    n.addPath(st.createStroke(stems));
    n.setFillRule(Qt::WindingFill);
    return n.simplified();
}

QPainterPath Eye()
{
    QPainterPath e;
    e.moveTo(mid - 86, mid);
    // The lids reach only half as far as their control points, 42 above and below the centre. The
    // iris drawn over it has radius 36 and so just fits between them.
    e.quadTo(mid, mid - 84, mid + 86, mid);
    e.quadTo(mid, mid + 84, mid - 86, mid);
    e.closeSubpath();
    return e;
}

QPainterPath Shield()
{
    QPainterPath s;
    s.moveTo(mid, mid - 84);
    s.quadTo(mid + 50, mid - 60, mid + 76, mid - 62);
    s.cubicTo(mid + 80, mid + 10, mid + 50, mid + 60, mid, mid + 86);
    // From here the right half is mirrored in reverse order, so a change to one side needs the
    // same change on the other.
    s.cubicTo(mid - 50, mid + 60, mid - 80, mid + 10, mid - 76, mid - 62);
    s.quadTo(mid - 50, mid - 60, mid, mid - 84);
    s.closeSubpath();
    return s;
}

QPainterPath HairLock()
{
    QPainterPath h;
    h.moveTo(mid - 70, mid + 70);
    h.cubicTo(mid - 100, mid - 40, mid - 40, mid - 90, mid + 10, mid - 84);
    h.cubicTo(mid + 80, mid - 76, mid + 90, mid - 10, mid + 60, mid + 80);
    h.quadTo(mid + 40, mid + 20, mid + 20, mid - 20);
    h.quadTo(mid - 30, mid + 10, mid - 70, mid + 70);
    h.closeSubpath();
    return h;
}

// Both names of a pair share one branch, and a flag picks the differences, so the two pictures
// keep the same geometry. The tools and camera direction pairs use the plain Disc in two full
// colours, since neither of their states means off.
void Draw(QPainter& p, const std::string& name)
{
    using namespace asset_name;
    if (name == about_icon) {
        Disc(p, pal::sky);
        QPainterPath i = Circle(centre + QPointF(0, -56), 18);
        i.addRoundedRect(QRectF(mid - 17, mid - 22, 34, 100), 17, 17);
        Glyph(p, i, pal::sky);
    } else if (name == privacy_icon) {
        Disc(p, pal::teal);
        Glyph(p, Shield(), pal::teal);
        Flat(p, Heart(centre + QPointF(0, -2), 32), pal::rose);
    } else if (name == settings_icon) {
        Disc(p, pal::lilac);
        Glyph(p, Gear(), pal::lilac);
    } else if (name == tools_icon_open || name == tools_icon_closed) {
        const bool open = name == tools_icon_open;
        const QColor disc = open ? pal::rose : pal::lilac;
        Disc(p, disc);
        QPainterPath wand;
        wand.moveTo(mid - 64, mid + 64);
        wand.lineTo(mid + 14, mid - 14);
        // Drawn before the star, which then covers the wand's upper end.
        Glyph(p, wand, disc, false, 22);
        Glyph(p, Star(centre + QPointF(30, -30), 50, 22), disc);
        if (open) {
            Flat(p, Star(centre + QPointF(-50, -56), 16, 6, 4), QColor(255, 255, 255));
            Flat(p, Star(centre + QPointF(70, 40), 14, 5, 4), QColor(255, 255, 255));
            Flat(p, Star(centre + QPointF(-10, -82), 10, 4, 4), QColor(255, 255, 255));
        } else {
            QPainterPath dots;
            for (int k = -1; k <= 1; ++k)
                dots.addEllipse(centre + QPointF(40 + k * 26, 66), 9, 9);
            Glyph(p, dots, disc);
        }
    } else if (name == camera_icon_on || name == camera_icon_off) {
        const bool on = name == camera_icon_on;
        // This tone is for the pictogram's outline and details. SwitchDisc and SwitchDone take the
        // plain orange, as they fade it themselves; the other switches follow the same split.
        const QColor disc = on ? pal::orange : Unlit(pal::orange);
        SwitchDisc(p, pal::orange, on);
        Glyph(p, CameraBody(), disc);
        // Radius 20 inside the opening of 34 leaves a ring of disc colour showing around the lens.
        Flat(p, Circle(centre + QPointF(0, 10), 20), on ? pal::sky : Lighter(disc, 0.3));
        SwitchDone(p, pal::orange, on);
    } else if (name == camera_photo_icon) {
        Disc(p, pal::rose);
        Glyph(p, Circle(centre, 62), pal::rose);
        Flat(p, Circle(centre, 40), pal::rose);
        Flat(p, Circle(centre + QPointF(-14, -14), 10), QColor(255, 255, 255, 220));
    } else if (name == camera_front || name == camera_back) {
        const bool front = name == camera_front;
        const QColor disc = front ? pal::mint : pal::blue;
        Disc(p, disc);
        QPainterPath arrows;
        const QRectF box(mid - 80, mid - 80, 160, 160);
        arrows.arcMoveTo(box, 20);
        // Two arcs of 140 degrees, from 20 to 160 and from 200 to 340, leave gaps of 40 at the
        // right and left for the arrow heads.
        arrows.arcTo(box, 20, 140);
        arrows.arcMoveTo(box, 200);
        arrows.arcTo(box, 200, 140);
        Glyph(p, arrows, disc, false, 14);
        QPainterPath heads;
        for (double a : {160.0, 340.0}) {
            const double r = a * M_PI / 180;
            // Sine is subtracted because Qt's arc angles run anticlockwise while y grows
            // downwards. At 160 degrees this gives about (mid - 75, mid - 27), exactly where the
            // first arc ends.
            const QPointF tip(mid + 80 * std::cos(r), mid - 80 * std::sin(r));
            heads.addPath(Star(tip, 20, 9, 3, r + (a < 180 ? 0.5 : -2.6)));
        }
        Glyph(p, heads, disc);
        Glyph(p, RoundRect(QRectF(mid - 46, mid - 30, 92, 64), 16), disc);
        if (front) {
            Flat(p, Circle(centre + QPointF(-12, -4), 5), disc.darker(150));
            Flat(p, Circle(centre + QPointF(12, -4), 5), disc.darker(150));
            QPainterPath smile;
            smile.moveTo(mid - 14, mid + 10);
            smile.quadTo(mid, mid + 22, mid + 14, mid + 10);
            Line(p, smile, disc.darker(150), 5);
        } else {
            QPainterPath hill;
            hill.moveTo(mid - 38, mid + 26);
            hill.lineTo(mid - 10, mid - 6);
            hill.lineTo(mid + 8, mid + 10);
            hill.lineTo(mid + 20, mid);
            hill.lineTo(mid + 38, mid + 26);
            hill.closeSubpath();
            Flat(p, hill, disc);
            Flat(p, Circle(centre + QPointF(22, -14), 7), pal::lemon);
        }
    } else if (name == camera_resolutions_icon) {
        Disc(p, pal::sage);
        QPainterPath grid;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                grid.addRoundedRect(QRectF(mid - 66 + x * 46, mid - 66 + y * 46, 38, 38), 8, 8);
        Glyph(p, grid, pal::sage);
    } else if (name == colored_hair_on || name == colored_hair_off) {
        const bool on = name == colored_hair_on;
        const QColor disc = on ? pal::pink : Unlit(pal::pink);
        SwitchDisc(p, pal::pink, on);
        Glyph(p, HairLock(), disc);
        if (on) {
            p.save();
            // Six bands of 34 cover 204 pixels from mid - 100, wider than the lock, so the clip
            // alone shapes the rainbow. The resting picture skips this and stays white.
            p.setClipPath(HairLock());
            const QColor bands[] = {pal::rose, pal::orange, pal::lemon, pal::mint, pal::sky, pal::lilac};
            for (int i = 0; i < 6; ++i)
                Flat(p, RoundRect(QRectF(mid - 100 + i * 34, mid - 100, 34, 200), 0), WithAlpha(bands[i], 0.85));
            p.restore();
            // The bands cover the inner half of the outline Glyph drew, so it is drawn again once
            // the clip is gone.
            Line(p, HairLock(), OutlineOf(disc), 6);
        }
        SwitchDone(p, pal::pink, on);
    } else if (name == colored_eyes_on || name == colored_eyes_off) {
        const bool on = name == colored_eyes_on;
        const QColor disc = on ? pal::sky : Unlit(pal::sky);
        SwitchDisc(p, pal::sky, on);
        Glyph(p, Eye(), disc);
        Ball(p, Circle(centre, 36), on ? pal::teal : pal::grey, 0);
        Flat(p, Circle(centre, 16), pal::ink);
        Flat(p, Circle(centre + QPointF(-12, -12), 8), QColor(255, 255, 255));
        SwitchDone(p, pal::sky, on);
    } else if (name == colored_skin_on || name == colored_skin_off) {
        const bool on = name == colored_skin_on;
        const QColor disc = on ? pal::peach : Unlit(pal::peach);
        SwitchDisc(p, pal::peach, on);
        const QPainterPath face = Circle(centre, 70);
        Glyph(p, face, disc);
        QPainterPath half;
        // The rectangle is taller and wider than the face's radius of 70, so intersecting gives
        // exactly the right half and subtracting the left.
        half.addRect(QRectF(mid, mid - 80, 80, 160));
        Flat(p, face.intersected(half), on ? QColor(0x8A, 0x55, 0x3C) : pal::grey);
        Flat(p, face.subtracted(half), on ? QColor(0xFF, 0xE2, 0xCF) : Lighter(pal::grey, 0.5));
        Line(p, face, OutlineOf(disc), 8);
        SwitchDone(p, pal::peach, on);
    } else if (name == sound_on || name == sound_off) {
        const bool on = name == sound_on;
        // The darkened lemon stands in for the palette colour throughout this branch, so disc,
        // outline and veil all derive from the same tone.
        const QColor lit = pal::lemon.darker(108);
        const QColor disc = on ? lit : Unlit(lit);
        SwitchDisc(p, lit, on);
        // Quiet: the speaker alone, without its waves.
        Glyph(p, Speaker().translated(on ? -8 : 8, 0), disc);
        if (on)
            Glyph(p, Waves().translated(14, 0), disc, false, 14);
        SwitchDone(p, lit, on);
    } else if (name == music_volume_icon) {
        Disc(p, pal::lilac);
        Glyph(p, Note(), pal::lilac);
    } else if (name == sound_effects_volume_icon) {
        Disc(p, pal::teal);
        Glyph(p, Speaker().translated(-16, 0), pal::teal);
        Glyph(p, Star(centre + QPointF(56, -30), 30, 12, 4), pal::teal);
        Glyph(p, Star(centre + QPointF(62, 44), 18, 7, 4), pal::teal);
    } else if (name == answer_yes) {
        Disc(p, pal::mint.darker(110));
        QPainterPath tick;
        tick.moveTo(mid - 56, mid + 2);
        tick.lineTo(mid - 16, mid + 44);
        tick.lineTo(mid + 60, mid - 44);
        Glyph(p, tick, pal::mint.darker(110), false, 30);
    } else if (name == answer_no) {
        Disc(p, pal::coral);
        QPainterPath x;
        x.moveTo(mid - 46, mid - 46);
        x.lineTo(mid + 46, mid + 46);
        // A second moveTo keeps the two strokes of the cross apart; a lineTo here would join their
        // ends down the right side.
        x.moveTo(mid + 46, mid - 46);
        x.lineTo(mid - 46, mid + 46);
        Glyph(p, x, pal::coral, false, 30);
    } else {
        // An unknown name gives a blank grey disc rather than an error, so a name added elsewhere
        // needs a branch here to get its picture.
        Disc(p, pal::grey);
    }
}

}  // namespace

QImage IconPicture(const std::string& name)
{
    QImage image = Canvas(icon_size, icon_size);
    QPainter p(&image);
    Prepare(p);
    Draw(p, name);
    return image;
}

}  // namespace art
