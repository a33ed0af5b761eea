// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Backgrounds (the title scene and the calm room the doll stands in) and the
// about and exit panels.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include <QFont>
#include <QLinearGradient>

#include <cmath>

namespace art {
namespace {

// Shared by Title and Text. The size is cut to whole pixels, so 123.5 becomes 123. Without hinting
// the letter shapes are not bent to the pixel grid and keep their proportions at different sizes.
QFont TitleFont(double pixels)
{
    QFont font("URW Gothic");
    font.setWeight(QFont::DemiBold);
    font.setPixelSize(int(pixels));
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Bubble letters: a drop shadow, a thick white rim, a dark edge and a gradient.
// Draws the title centred at `centre`, no wider than max_width with its outline.
// Returns where it lies.
QRectF Title(QPainter& p, const QString& text, QPointF centre, double pixels, const QColor& top, const QColor& bottom,
    double max_width = 1e9)
{
    QPainterPath path;
    path.addText(0, 0, TitleFont(pixels), text);
    // The widest pen below is 0.22 of the letter size, half of it on each side, so this is the
    // full width with the shadow's rim.
    const double drawn_width = path.boundingRect().width() + pixels * 0.22;
    if (drawn_width > max_width) {
        // Letters and rim both grow with the size, so one scaling is enough: 600 wide against a
        // limit of 560 turns 190 into about 177.3. TitleFont rounds down, which errs on the narrow
        // side.
        pixels *= max_width / drawn_width;
        path = QPainterPath();
        path.addText(0, 0, TitleFont(pixels), text);
    }
    const QRectF b = path.boundingRect();
    // addText places the baseline at the origin, so the box is not centred there; the shift uses
    // the real middle of the letters.
    path.translate(centre - b.center());
    const QRectF r = path.boundingRect();
    // The layers go from widest to narrowest, each leaving a rim of the one before. At 100 pixels
    // the edge pen is 20 and the white pen 13, so 6.5 of white and 3.5 of dark edge show around
    // the letters.
    p.setPen(QPen(QColor(0x9A, 0x4A, 0x7A, 70), pixels * 0.22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0x9A, 0x4A, 0x7A, 70));
    p.drawPath(path.translated(0, pixels * 0.06));
    p.setPen(QPen(OutlineOf(bottom), pixels * 0.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(QColor(255, 255, 255), pixels * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    // The gradient runs over the box of the placed letters, so it has to be built after the move.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // Glossy shine on the upper half of the letters.
    p.save();
    QPainterPath upper;
    upper.addRect(QRectF(r.left(), r.top(), r.width(), r.height() * 0.42));
    // The clip keeps the shine inside the letters and the top 42 percent of their box. The save
    // and restore around it stop the clip from cutting off what the caller draws next.
    p.setClipPath(path.intersected(upper));
    p.fillRect(r, QColor(255, 255, 255, 80));
    p.restore();
    // This is the box of the bare letters; the rim reaches beyond it. StartBackground hangs its
    // heart and sparkle on these corners.
    return r;
}

// All parts scale with s. The side puffs reach 1.85 s to the left of c and 1.9 s to the right, so
// a cloud of 70 spans about 262.
void Cloud(QPainter& p, QPointF c, double s, double alpha = 0.9)
{
    QPainterPath cloud = Circle(c, s);
    cloud.addEllipse(c + QPointF(-s * 1.1, s * 0.3), s * 0.75, s * 0.65);
    cloud.addEllipse(c + QPointF(s * 1.1, s * 0.3), s * 0.8, s * 0.7);
    cloud.addRoundedRect(QRectF(c.x() - s * 1.7, c.y(), s * 3.4, s * 0.95), s * 0.45, s * 0.45);
    // The parts overlap, and the default odd-even rule would turn overlaps into holes. The rule
    // must be set before simplified(), which then merges everything into one outline, so the
    // see-through white is laid on once.
    cloud.setFillRule(Qt::WindingFill);
    cloud = cloud.simplified();
    Shape(p, cloud, WithAlpha(pal::white, alpha), 0);
}

void FadeEdges(QPainter& p, int w, int h)
{
    // Both side edges melt into the window colour, so wide windows stay seamless.
    const double band = w * 0.16;
    // Side 0 fades from the left edge inwards, side 1 is its mirror image from the right edge.
    for (int side = 0; side < 2; ++side) {
        QLinearGradient g(side == 0 ? QPointF(0, 0) : QPointF(w, 0), side == 0 ? QPointF(band, 0) : QPointF(w - band, 0));
        g.setColorAt(0, window_colour);
        // The first 15 percent of the band stays solid. For a width of 1000 the band is 160, with
        // 24 fully covered and the rest fading out.
        g.setColorAt(0.15, window_colour);
        // The same colour at alpha 0, so only the opacity changes along the fade, not the tint.
        QColor clear = window_colour;
        clear.setAlpha(0);
        g.setColorAt(1, clear);
        p.fillRect(QRectF(side == 0 ? 0 : w - band, 0, band, h), g);
    }
}

void Sparkle(QPainter& p, QPointF c, double s, const QColor& colour) { Flat(p, Star(c, s, s * 0.3, 4), colour); }

}  // namespace

// Painted from back to front: sky, rainbow, clouds, hills, flowers, sparkles, title, faded edges.
// Later steps cover earlier ones, so their order is part of the picture.
QImage StartBackground()
{
    const int w = background_w, h = background_h;
    QImage image = Canvas(w, h, window_colour);
    QPainter p(&image);
    Prepare(p);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(0xDD, 0xCF, 0xF7));
    sky.setColorAt(0.55, QColor(0xFF, 0xE0, 0xEC));
    sky.setColorAt(1, QColor(0xFF, 0xF0, 0xF3));
    p.fillRect(image.rect(), sky);
    // A soft rainbow arching behind the doll.
    const QColor bands[] = {pal::pink, pal::peach, pal::lemon, pal::mint, pal::sky, pal::lilac};
    for (int i = 0; i < 6; ++i) {
        QPainterPath arc;
        // The radii run 620, 586, 552, 518, 484, 450. The stroke of 36 is a little wider than the
        // step of 34, so no sky shows between the bands.
        const double r = 620 - i * 34;
        // Moving to the start of the arc first avoids a stray line from the path's origin. The
        // sweep of 180 degrees then runs from the right foot over the top to the left foot.
        arc.arcMoveTo(QRectF(w / 2.0 - r, 820 - r, 2 * r, 2 * r), 0);
        arc.arcTo(QRectF(w / 2.0 - r, 820 - r, 2 * r, 2 * r), 0, 180);
        Line(p, arc, WithAlpha(bands[i], 0.55), 36);
    }
    Cloud(p, QPointF(380, 330), 70);
    Cloud(p, QPointF(1460, 290), 80);
    // These two clouds sit 560 from the middle, between the smallest and largest radius of 450 and
    // 620, and so cover the feet of the rainbow.
    Cloud(p, QPointF(w / 2.0 - 560, 770), 90, 0.95);
    Cloud(p, QPointF(w / 2.0 + 560, 780), 96, 0.95);
    // Rolling hills.
    QPainterPath hills;
    hills.moveTo(0, h);
    hills.lineTo(0, 860);
    hills.cubicTo(400, 780, 700, 900, w / 2.0, 880);
    hills.cubicTo(1100, 860, 1400, 780, w, 850);
    hills.lineTo(w, h);
    hills.closeSubpath();
    Shape(p, hills, pal::mint, 0);
    QPainterPath front;
    front.moveTo(0, h);
    front.lineTo(0, 950);
    front.cubicTo(500, 900, 1300, 990, w, 930);
    front.lineTo(w, h);
    front.closeSubpath();
    Shape(p, front, pal::sage, 0);
    // The fixed seed gives the same scatter on every run. Flowers and sparkles draw from one
    // sequence, so one more flower would also move all the sparkles.
    Random r(2024);
    for (int i = 0; i < 26; ++i) {
        const QPointF c(r.Range(200, w - 200), r.Range(880, 1010));
        // Every third flower, starting with the first, is pink: 9 of the 26.
        Flat(p, Flower(c, r.Range(14, 22)), i % 3 ? pal::white : pal::pink);
        Flat(p, Circle(c, 4), pal::lemon);
    }
    for (int i = 0; i < 30; ++i)
        Sparkle(p, QPointF(r.Range(150, w - 150), r.Range(40, 700)), r.Range(8, 20), QColor(255, 255, 255, 220));
    // A portrait window shows only the middle of the picture: the title and
    // its heart and sparkle stay inside the middle third, with a margin.
    const double third = w / 3.0;
    // The title is centred, so the 80 taken off the limit leaves at least 40 free on each side
    // within the middle third.
    const QRectF title = Title(p, "Curlywink", QPointF(w / 2.0, 160), 190, QColor(0xFF, 0x9E, 0xC8),
        QColor(0xC8, 0x6C, 0xE0), third - 80);
    Flat(p, Heart(QPointF(title.right() - 16, title.top() - 30), 30), pal::rose);
    Sparkle(p, QPointF(title.left() + 16, title.top() - 34), 30, pal::lemon);
    // Comes last so that hills, flowers and sparkles near the sides fade out too.
    FadeEdges(p, w, h);
    return image;
}

QImage GameBackground()
{
    // A calm pastel bedroom: soft wall, a window with clouds, a rug on the floor.
    const int w = background_w, h = background_h;
    QImage image = Canvas(w, h, window_colour);
    QPainter p(&image);
    Prepare(p);
    QLinearGradient wall(0, 0, 0, h);
    wall.setColorAt(0, QColor(0xEF, 0xE6, 0xFA));
    wall.setColorAt(1, QColor(0xFF, 0xEE, 0xF3));
    p.fillRect(image.rect(), wall);
    // Rows lie at y 40, 160 and so on to 640, above the floor at 780. Odd rows are shifted by 60,
    // half a step, which staggers the hearts.
    for (double x = 40; x < w; x += 120)
        for (double y = 40; y < 760; y += 120)
            Flat(p, Heart(QPointF(x + (int(y / 120) % 2) * 60, y), 10), QColor(0xF4, 0xC6, 0xDA, 110));
    // Window on the left, a shelf with a plant on the right.
    const QRectF win(300, 170, 330, 380);
    Shape(p, RoundRect(win.adjusted(-22, -22, 22, 22), 36), pal::white, 5);
    QLinearGradient sky(win.topLeft(), win.bottomLeft());
    sky.setColorAt(0, QColor(0xB6, 0xDD, 0xF7));
    sky.setColorAt(1, QColor(0xE6, 0xF4, 0xFD));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(win, 24, 24);
    // The clouds come after the pane and before the bars, so the bars cross in front of them.
    Cloud(p, win.center() + QPointF(-40, -40), 36);
    Cloud(p, win.center() + QPointF(70, 80), 28);
    Line(p, [&] {
        QPainterPath bars;
        bars.moveTo(win.center().x(), win.top());
        bars.lineTo(win.center().x(), win.bottom());
        bars.moveTo(win.left(), win.center().y());
        bars.lineTo(win.right(), win.center().y());
        return bars;
    }(), pal::white, 14);
    // s mirrors one curtain into two. On the left x is 260 and the top runs inwards to 350; on the
    // right x is 670 and it runs inwards to 580.
    for (double s : {-1.0, 1.0}) {
        QPainterPath curtain;
        const double x = s < 0 ? win.left() - 40 : win.right() + 40;
        curtain.moveTo(x, win.top() - 40);
        curtain.lineTo(x - s * 90, win.top() - 40);
        curtain.cubicTo(x - s * 60, win.center().y(), x - s * 110, win.bottom(), x - s * 70, win.bottom() + 70);
        curtain.lineTo(x + s * 20, win.bottom() + 70);
        curtain.closeSubpath();
        Shape(p, curtain, pal::pink, 5);
    }
    // The shelf's top is at 420, and the pot and both books end at exactly that height (330 + 90,
    // 350 + 70, 366 + 54). Moving the shelf means moving them as well.
    const QRectF shelf(1230, 420, 320, 28);
    Shape(p, RoundRect(shelf, 12), pal::brown.lighter(130), 5);
    Shape(p, RoundRect(QRectF(1270, 330, 70, 90), 14), pal::sky, 5);
    // The comparison counts as 0 or 1, so only the middle leaf is raised by 20.
    for (int i = 0; i < 3; ++i)
        Shape(p, Ellipse(QPointF(1290 + i * 16, 310 - (i == 1) * 20), 18, 34), pal::sage, 4);
    Shape(p, RoundRect(QRectF(1390, 350, 44, 70), 8), pal::lilac, 4);
    Shape(p, RoundRect(QRectF(1440, 366, 40, 54), 8), pal::lemon, 4);
    Shape(p, Star(QPointF(1500, 380), 30, 13), pal::gold, 4);
    // Floor and rug.
    QPainterPath floor;
    floor.addRect(QRectF(0, 780, w, h - 780));
    QLinearGradient wood(0, 780, 0, h);
    wood.setColorAt(0, QColor(0xF3, 0xDC, 0xCB));
    wood.setColorAt(1, QColor(0xEE, 0xCF, 0xC0));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawPath(floor);
    // The white line lies on y 780, where wall and floor meet, and covers the seam.
    Line(p, [&] {
        QPainterPath skirting;
        skirting.moveTo(0, 780);
        skirting.lineTo(w, 780);
        return skirting;
    }(), pal::white, 16);
    const QPainterPath rug = Ellipse(QPointF(w / 2.0, 930), 420, 70);
    Shape(p, rug, pal::lavender, 5);
    Line(p, Ellipse(QPointF(w / 2.0, 930), 360, 50), WithAlpha(pal::white, 0.8), 8);
    FadeEdges(p, w, h);
    return image;
}

namespace {

// The common frame of both panels. Its painter ends with this function, which lets the caller open
// its own on the returned picture.
QImage PanelBase(const QColor& colour)
{
    QImage image = Canvas(panel_w, panel_h);
    QPainter p(&image);
    Prepare(p);
    // The shadow goes first, so the panel painted over it leaves just its rim to be seen.
    Flat(p, RoundRect(QRectF(14, 26, panel_w - 28, panel_h - 36), 70), QColor(0x9A, 0x5A, 0x8A, 60));
    QLinearGradient g(0, 0, 0, panel_h);
    g.setColorAt(0, Lighter(colour, 0.55));
    g.setColorAt(1, Lighter(colour, 0.15));
    // The pen is centred on the edge, so the white runs from 8 to 24 in from the side. The outline
    // below covers about 3 to 9 and meets it without a gap.
    p.setPen(QPen(QColor(255, 255, 255), 16));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(16, 16, panel_w - 32, panel_h - 40), 64, 64);
    Line(p, RoundRect(QRectF(6, 6, panel_w - 12, panel_h - 20), 72), OutlineOf(colour), 6);
    return image;
}

void Text(QPainter& p, const QString& text, QRectF box, double pixels, const QColor& colour)
{
    QFont font = TitleFont(pixels);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

void DollPortrait(QPainter& p, const QImage& doll_picture, QRectF target, QRectF crop)
{
    // The smaller ratio keeps the proportions and fits the whole crop into the target. For the
    // about panel the ratios are 600/600 and 560/700, so the scale is 0.8.
    const double scale = std::min(target.width() / crop.width(), target.height() / crop.height());
    p.save();
    // The steps act on the picture in reverse order: the crop's centre goes to the origin, is
    // scaled there, then moves to the target's centre. The full picture is drawn, not just the
    // crop, so callers set a clip first.
    p.translate(target.center());
    p.scale(scale, scale);
    p.translate(-crop.center());
    p.drawImage(QPointF(0, 0), doll_picture);
    p.restore();
}

}  // namespace

// Needs the finished doll pictures, so it belongs to the second stage. It only reads the map,
// which other jobs use at the same time.
QImage AboutPanel(const std::map<std::string, QImage>& doll_pictures)
{
    QImage image = PanelBase(pal::pink);
    QPainter p(&image);
    Prepare(p);
    Title(p, "Curlywink", QPointF(panel_w / 2.0, 170), 130, QColor(0xFF, 0x9E, 0xC8), QColor(0xC8, 0x6C, 0xE0));
    Flat(p, Circle(QPointF(panel_w / 2.0, 560), 250), QColor(255, 255, 255, 160));
    Outfit o;
    o.hair = 15;
    o.dress = 2;
    o.necklace = 1;
    const QImage doll = DressedDoll(o, doll_pictures);
    p.save();
    p.setClipPath(Circle(QPointF(panel_w / 2.0, 560), 250));
    DollPortrait(p, doll, QRectF(panel_w / 2.0 - 300, 300, 600, 560), QRectF(doll::axis_x - 300, 150, 600, 700));
    p.restore();
    // Drawn after the restore, so the ring is not clipped and covers the cut edge of the portrait.
    Line(p, Circle(QPointF(panel_w / 2.0, 560), 250), QColor(255, 255, 255), 12);
    // Six stars 60 degrees apart, turned by 0.3 radians, lie on an oval of 290 by 260 around the
    // portrait.
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3 + 0.3;
        Flat(p, Star(QPointF(panel_w / 2.0 + std::cos(a) * 290, 560 + std::sin(a) * 260), 22, 8, 4), pal::gold);
    }
    // The version is typed in here by hand, so it does not follow a version number kept elsewhere.
    Text(p, "version 1.0", QRectF(0, 880, panel_w, 60), 46, OutlineOf(pal::pink));
    Text(p, "made with love by Tavenkor", QRectF(40, 1230, panel_w - 80, 70), 38, OutlineOf(pal::lilac));
    Flat(p, Heart(QPointF(panel_w / 2.0, 1320), 26), pal::rose);
    return image;
}

QImage ExitPanel(const std::map<std::string, QImage>& doll_pictures)
{
    QImage image = PanelBase(pal::sky);
    QPainter p(&image);
    Prepare(p);
    Flat(p, Circle(QPointF(panel_w / 2.0, 470), 300), QColor(255, 255, 255, 150));
    Outfit o;
    o.hair = 9;
    o.dress = 6;
    const QImage doll = DressedDoll(o, doll_pictures);
    p.save();
    p.setClipPath(Circle(QPointF(panel_w / 2.0, 470), 300));
    // The crop reaches 330 to the left of the doll's axis and 290 to the right. At a scale of
    // about 0.84 this puts the axis some 17 to the right of the target's centre.
    DollPortrait(p, doll, QRectF(60, 160, 600, 640), QRectF(doll::axis_x - 330, 150, 620, 760));
    p.restore();
    Line(p, Circle(QPointF(panel_w / 2.0, 470), 300), QColor(255, 255, 255), 12);
    // A big waving hand with motion marks.
    const QPointF hand(590, 340);
    QPainterPath palm = Circle(hand, 60);
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(hand.x(), hand.y());
        // The fingers are turned to -40, -16, 8 and 32 degrees. Each is rotated about the origin
        // before it moves to the hand, and it starts 38 from the centre, well inside the palm.
        t.rotate(-40 + i * 24);
        palm.addPath(t.map(RoundRect(QRectF(-13, -118, 26, 80), 13)));
    }
    QTransform t;
    t.translate(hand.x(), hand.y());
    // At -100 degrees the thumb points left and slightly down.
    t.rotate(-100);
    palm.addPath(t.map(RoundRect(QRectF(-14, -100, 28, 60), 14)));
    // As with the clouds, the winding rule must come before simplified(). Otherwise the places
    // where fingers meet the palm would become holes.
    palm.setFillRule(Qt::WindingFill);
    Shape(p, palm.simplified(), QColor(0xFF, 0xE2, 0xCF), 7);
    for (int i = 0; i < 3; ++i) {
        QPainterPath arc;
        // Each box grows by 22 on every side, giving radii of 110, 132 and 154 around the hand.
        // The arcs span 25 to 60 degrees, at its upper right.
        const QRectF box(hand.x() - 110 - i * 22, hand.y() - 110 - i * 22, 220 + i * 44, 220 + i * 44);
        arc.arcMoveTo(box, 25);
        arc.arcTo(box, 25, 35);
        Line(p, arc, pal::rose, 10);
    }
    // A door ajar with a question bubble: "leave now?"
    const QRectF door(250, 1180, 150, 200);
    Shape(p, RoundRect(door, 18), pal::lemon, 6);
    Ball(p, Circle(QPointF(door.right() - 28, door.center().y()), 10), pal::gold, 4);
    QPainterPath bubble = Ellipse(QPointF(540, 1250), 90, 74);
    QPainterPath tail;
    // Both base points of the tail lie inside the bubble, so united() gives one closed outline
    // without a line across the joint. The tip points towards the door.
    tail.moveTo(470, 1290);
    tail.lineTo(420, 1340);
    tail.lineTo(500, 1310);
    tail.closeSubpath();
    Shape(p, bubble.united(tail), pal::white, 6);
    QPainterPath q;
    q.moveTo(510, 1226);
    q.cubicTo(510, 1186, 572, 1186, 572, 1224);
    q.cubicTo(572, 1250, 540, 1250, 540, 1274);
    Line(p, q, pal::berry, 16);
    Flat(p, Circle(QPointF(540, 1300), 10), pal::berry);
    return image;
}

}  // namespace art
