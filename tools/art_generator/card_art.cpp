// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Cards: a rounded card with a soft background and the item large in the
// middle; the bare-doll card, the page arrows and the pointing hand. Also the
// dressed doll, stacked in the game's layer order.
#include "art_kit.h"
#include "doll_geometry.h"
#include "families.h"

#include "assets/card_catalogue.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {
namespace {

using namespace doll;

// Composes card pictures and the dressed doll from finished pictures looked up by name. Get
// returns a reference into the map, or a shared null image for an unknown name; Qt draws nothing
// for a null image, so a missing picture leaves a gap instead of stopping the run. Pictures on the
// doll canvas share one coordinate system, so they stack at (0, 0) without offsets. ItemCard and
// DollCard start from CardBase, clip to CardShape and then scale part of the doll canvas into the
// card; the arrow cards use CardBase alone, and the pointing hand is drawn on a clear canvas.
const QImage& Get(const std::map<std::string, QImage>& doll_pictures, const std::string& name)
{
    static const QImage none;
    const auto it = doll_pictures.find(name);
    return it == doll_pictures.end() ? none : it->second;
}

// The two ends of a card's background gradient; CardBase lightens top further and also takes the
// card's outline tone from bottom.
struct CardLook {
    QColor top, bottom;
};

CardLook LookOf(const std::string& family)
{
    if (family == "hair") return {pal::lavender, pal::lilac};
    if (family == "mask") return {QColor(0xFF, 0xE6, 0xEE), pal::pink};
    if (family == "makeup") return {QColor(0xFF, 0xEC, 0xE4), pal::peach};
    if (family == "earrings") return {QColor(0xE6, 0xF6, 0xFF), pal::sky};
    if (family == "necklace") return {QColor(0xE8, 0xFA, 0xF0), pal::mint};
    if (family == "dress") return {QColor(0xFF, 0xF8, 0xDC), pal::lemon};
    if (family == "hat") return {QColor(0xF2, 0xEC, 0xFF), pal::lavender};
    // Any other family name falls back to white and pink.
    return {pal::white, pal::pink};
}

// Serves both as the body CardBase paints and as the clip for the item, so the two cannot drift
// apart. The clip runs along the middle of the 8 px white border, whose inner half an item may
// cover.
QPainterPath CardShape() { return RoundRect(QRectF(6, 6, card_w - 12, card_h - 12), 30); }

QImage CardBase(const CardLook& look)
{
    QImage image = Canvas(card_w, card_h);
    QPainter p(&image);
    Prepare(p);
    Flat(p, RoundRect(QRectF(8, 12, card_w - 14, card_h - 14), 30), QColor(0x9A, 0x5A, 0x8A, 50));
    QLinearGradient g(0, 0, 0, card_h);
    g.setColorAt(0, Lighter(look.top, 0.4));
    g.setColorAt(1, look.bottom);
    p.setPen(QPen(QColor(255, 255, 255), 8));
    p.setBrush(g);
    p.drawPath(CardShape());
    // The 4 px stroke centred 2 px in covers 0 to 4, so it just touches the canvas edge. It
    // overlaps the white border, which spans 2 to 10, and so has to come after it.
    Line(p, RoundRect(QRectF(2, 2, card_w - 4, card_h - 4), 33), OutlineOf(look.bottom), 4);
    // A soft glow behind the item.
    QRadialGradient glow(QPointF(card_w / 2.0, card_h * 0.48), card_w * 0.55);
    glow.setColorAt(0, QColor(255, 255, 255, 190));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    // With a radius of 121 the glow is a little wider than the 220 px card, so no rim shows at the
    // sides.
    p.drawEllipse(QPointF(card_w / 2.0, card_h * 0.48), card_w * 0.55, card_w * 0.55);
    return image;
}

// Draws a doll-canvas picture scaled, the centre of `crop` at `at`.
void DrawScaled(QPainter& p, const QImage& picture, const QRectF& crop, double scale, QPointF at)
{
    p.save();
    p.translate(at);
    p.scale(scale, scale);
    p.translate(-crop.center());
    p.drawImage(QPointF(0, 0), picture);
    p.restore();
}

// Draws the part `crop` of a doll-canvas picture fitted into the card.
void DrawCroppedInto(QPainter& p, const QImage& picture, QRectF crop, const QRectF& target)
{
    DrawScaled(p, picture, crop, std::min(target.width() / crop.width(), target.height() / crop.height()),
               target.center());
}

void DrawCropped(QPainter& p, const QImage& picture, QRectF crop, double margin = 18)
{
    // A margin of 14 leaves a target of 192 x 292.
    DrawCroppedInto(p, picture, crop, QRectF(margin, margin, card_w - 2 * margin, card_h - 2 * margin));
}

// The same, but never smaller than `min_height` of the card's height: a wide
// picture is cut at the card's sides instead.
void DrawCloseUp(QPainter& p, const QImage& picture, QRectF crop, double margin, double min_height)
{
    const QRectF target(margin, margin, card_w - 2 * margin, card_h - 2 * margin);
    const double fit = std::min(target.width() / crop.width(), target.height() / crop.height());
    const double scale = std::max(fit, std::min(min_height * card_h / crop.height(), target.height() / crop.height()));
    DrawScaled(p, picture, crop, scale, target.center());
}

// A neck and shoulders in deep teal velvet, where the necklaces lie on the doll.
QImage JewelleryBust()
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    QPainterPath bust;
    bust.addRoundedRect(QRectF(axis_x - neck_half - 6, neck_top - 40, 2 * neck_half + 12, shoulder_y - neck_top + 80), 30, 30);
    bust.addEllipse(QPointF(axis_x, shoulder_y + 110), shoulder_half + 70, 120);
    bust.setFillRule(Qt::WindingFill);
    const QColor velvet = Mix(pal::teal, pal::navy, 0.3).darker(118);
    Shape(p, bust.simplified(), velvet, 0);
    Shine(p, QPointF(axis_x - 18, neck_top + 20), 10, 40, 0.18);
    return image;
}

QRectF Padded(QRect r, double pad, double min_size)
{
    // Small items are grown evenly on both sides so that they are not blown up too far. With pad
    // 16 and min_size 120, a 40 x 30 item becomes 72 x 62 and then 120 x 144. An empty rectangle
    // ends at that size too, which keeps the later division valid.
    QRectF f = QRectF(r).adjusted(-pad, -pad, pad, pad);
    if (f.width() < min_size)
        f.adjust(-(min_size - f.width()) / 2, 0, (min_size - f.width()) / 2, 0);
    if (f.height() < min_size * 1.2)
        f.adjust(0, -(min_size * 1.2 - f.height()) / 2, 0, (min_size * 1.2 - f.height()) / 2);
    return f;
}

QImage Stack(std::initializer_list<const QImage*> layers)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    // The first layer in the list ends up at the bottom; null pointers and null images are passed
    // over.
    for (const QImage* layer : layers)
        if (layer && !layer->isNull())
            p.drawImage(0, 0, *layer);
    return image;
}

// The bare head: eyes behind, body, lips, at doll-canvas size.
QImage BareDoll(const std::map<std::string, QImage>& doll_pictures, bool lips, Skin skin)
{
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    const QImage& eyes = Get(doll_pictures, "eyes_001");
    p.drawImage(QPointF(eyes_picture_centre.x() - eyes.width() / 2.0, eyes_picture_centre.y() - eyes.height() / 2.0), eyes);
    p.drawImage(0, 0, Get(doll_pictures, skin == Skin::light ? "body_white_full_big" : "body_black_full_big"));
    if (lips) {
        const QImage& l = Get(doll_pictures, "#lips");
        const QSizeF size(l.width() * lips_scale, l.height() * lips_scale);
        p.drawImage(QRectF(lips_centre - QPointF(size.width() / 2, size.height() / 2), size), l);
    }
    return image;
}

}  // namespace

QImage DressedDoll(const Outfit& o, const std::map<std::string, QImage>& doll_pictures)
{
    const auto name = [](const char* family, int n, const char* suffix) { return ItemPictureName(family, n, suffix); };
    // Dress 24 leaves out the hair, necklace, earrings and plain lips; make-up, mask and hat are
    // still drawn.
    const bool costume = o.dress == 24;
    // The look is asked about its lips only when one is worn, as 0 means no make-up.
    const bool painted_lips = o.makeup > 0 && MakeUpHasLips(o.makeup);
    QImage image = Canvas(doll_w, doll_h);
    QPainter p(&image);
    Prepare(p);
    const QImage& eyes = Get(doll_pictures, "eyes_001");
    // From here on the order of the calls is the layer order, bottom to top. Moving a block
    // changes what covers what.
    p.drawImage(QPointF(eyes_picture_centre.x() - eyes.width() / 2.0, eyes_picture_centre.y() - eyes.height() / 2.0), eyes);
    p.drawImage(0, 0, Get(doll_pictures, o.skin == Skin::light ? "body_white_full_big" : "body_black_full_big"));
    if (o.makeup > 0)
        p.drawImage(0, 0, Get(doll_pictures, name("makeup", o.makeup, "_big")));
    p.drawImage(0, 0, Get(doll_pictures, name("dress", o.dress, "_big")));
    if (o.necklace > 0 && !costume)
        p.drawImage(0, 0, Get(doll_pictures, name("necklace", o.necklace, "_big")));
    // Unlike the other items, hair has no test for 0: number 0 is looked up as well and draws
    // nothing if the map has no such picture.
    if (!costume)
        p.drawImage(0, 0, Get(doll_pictures, name("hair", o.hair, "_big")));
    if (o.earrings > 0 && !costume)
        p.drawImage(0, 0, Get(doll_pictures, name("earrings", o.earrings, "_big")));
    if (o.lips && !costume && !painted_lips) {
        const QImage& l = Get(doll_pictures, "#lips");
        const QSizeF size(l.width() * lips_scale, l.height() * lips_scale);
        p.drawImage(QRectF(lips_centre - QPointF(size.width() / 2, size.height() / 2), size), l);
    }
    if (o.mask > 0)
        p.drawImage(0, 0, Get(doll_pictures, name("mask", o.mask, "_big")));
    if (o.hat > 0)
        p.drawImage(0, 0, Get(doll_pictures, name("hat", o.hat, "_big")));
    return image;
}

namespace {

// The look's own colour: the mean of its pixels, weighted by their alpha.
QColor MainColour(const QImage& picture)
{
    // ARGB32 holds colours not yet multiplied by alpha; from a premultiplied format the weighting
    // below would count alpha twice.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    double r = 0, g = 0, b = 0, weight = 0;
    // Every second row and column is enough for a mean and reads a quarter of the pixels.
    for (int y = 0; y < image.height(); y += 2) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); x += 2) {
            const double a = qAlpha(line[x]) / 255.0;
            r += qRed(line[x]) * a;
            g += qGreen(line[x]) * a;
            b += qBlue(line[x]) * a;
            weight += a;
        }
    }
    // A missing or fully transparent picture has no weight to divide by.
    if (weight <= 0)
        return pal::peach;
    return QColor(int(r / weight), int(g / weight), int(b / weight));
}

// Make-up cards take a colour near their look's own, spread round the colour
// wheel in the order of the looks' hues, so no two share a card colour.
CardLook MakeUpCardLook(int number, const std::map<std::string, QImage>& doll_pictures)
{
    // Every call measures all of these looks, because a card's colour depends on its rank among
    // them.
    constexpr int looks = 16;
    std::vector<std::pair<double, int>> hues;
    for (int n = 1; n <= looks; ++n) {
        const QColor c = MainColour(Get(doll_pictures, ItemPictureName("makeup", n, "_big")));
        // A grey mean has the hue -1 and is counted as 0.
        hues.push_back({std::max(0.0, double(c.hsvHueF())), n});
    }
    // Equal hues are ordered by look number, so each look still has a rank of its own.
    std::sort(hues.begin(), hues.end());
    int rank = 0;
    while (rank < looks && hues[std::size_t(rank)].second != number)
        ++rank;
    // Only the lowest hue is taken from the pictures; the rest follow in equal steps of 1/16. With
    // a lowest hue of 0.02, rank 4 gets 0.02 + 0.25 = 0.27, and fmod brings sums past 1 back round
    // the wheel.
    const QColor colour = QColor::fromHsvF(std::fmod(hues[0].first + double(rank) / looks, 1.0), 0.55, 0.96);
    return {Lighter(colour, 0.55), colour};
}

}  // namespace

QImage ItemCard(const std::string& family, int number, const std::map<std::string, QImage>& doll_pictures, Skin skin)
{
    QImage card = CardBase(family == "makeup" ? MakeUpCardLook(number, doll_pictures) : LookOf(family));
    QPainter p(&card);
    Prepare(p);
    p.setClipPath(CardShape());
    const QImage& item = Get(doll_pictures, ItemPictureName(family, number, "_big"));
    const QRect bounds = OpaqueBounds(item);
    if (family == "hair") {
        const QImage bare = BareDoll(doll_pictures, true, skin);
        const QImage dressed = Stack({&bare, &item});
        QRectF crop = QRectF(bounds).united(QRectF(axis_x - 210, 240, 420, 430));
        crop.setBottom(std::min(crop.bottom(), 760.0));
        DrawCropped(p, dressed, crop.adjusted(-10, -10, 10, 10), 14);
    } else if (family == "mask") {
        const QImage bare = BareDoll(doll_pictures, true, skin);
        const QImage dressed = Stack({&bare, &item});
        const QRectF crop = QRectF(bounds).united(QRectF(axis_x - 170, 380, 340, 200));
        DrawCropped(p, dressed, crop.adjusted(-8, -8, 8, 8), 10);
    } else if (family == "makeup") {
        // Close up on one side of the face, eye, cheek and half the mouth, so
        // every look fills the card and no two cards look alike when small.
        // Below it a pan of the look's colour, as in a make-up box.
        const QImage bare = BareDoll(doll_pictures, !MakeUpHasLips(number), skin);
        const QImage dressed = Stack({&bare, &item});
        const QRectF window(18, 18, card_w - 36, 222);
        p.save();
        p.setClipPath(RoundRect(window, 24));
        DrawCroppedInto(p, dressed, QRectF(axis_x - 36, 336, 222, 276), window);
        p.restore();
        Line(p, RoundRect(window, 24), pal::white, 6);
        const CardLook colour = MakeUpCardLook(number, doll_pictures);
        Ball(p, Ellipse(QPointF(card_w / 2.0, 276), 66, 26), colour.bottom, 5);
    } else if (family == "earrings") {
        // The pair side by side, each as large as its half of the card.
        const int mid = int(axis_x);
        const QImage halves[] = {item.copy(QRect(0, 0, mid, doll_h)), item.copy(QRect(mid, 0, doll_w - mid, doll_h))};
        for (int k = 0; k < 2; ++k) {
            const QRect b = OpaqueBounds(halves[k]);
            if (b.isEmpty())
                continue;
            const QRectF target(16 + k * 96, 34, 92, card_h - 68);
            const double scale = std::min({target.width() / (b.width() + 8.0), target.height() / (b.height() + 8.0), 3.2});
            const QSizeF size(b.width() * scale, b.height() * scale);
            // Both hang from the same height, as from a pair of ears.
            const QRectF at(target.center().x() - size.width() / 2, target.top() + (target.height() - size.height()) * 0.35,
                size.width(), size.height());
            p.drawImage(at, halves[k], b);
        }
    } else if (family == "necklace") {
        // On a velvet bust, as in a jeweller's window: silver and pearls
        // vanished on the pale green card.
        const QImage bust = JewelleryBust();
        const QImage shown = Stack({&bust, &item});
        DrawCropped(p, shown, Padded(bounds, 20, 120), 12);
    } else if (family == "hat") {
        // A wide hat is seen close up, its brim running off the card's sides,
        // so it is never a thin sliver on a small card.
        DrawCloseUp(p, item, Padded(bounds, 16, 120), 14, 0.4);
    } else {
        DrawCropped(p, item, Padded(bounds, 16, 120), 14);
    }
    return card;
}

QImage DollCard(const std::map<std::string, QImage>& doll_pictures, Skin skin)
{
    QImage card = CardBase({pal::white, pal::pink});
    QPainter p(&card);
    Prepare(p);
    p.setClipPath(CardShape());
    DrawCropped(p, BareDoll(doll_pictures, true, skin), QRectF(axis_x - 230, 230, 460, 560), 12);
    // The worn item's card: a big friendly cross says "take it off" at a glance.
    p.setClipping(false);
    const QPointF c(card_w - 62, card_h - 66);
    Ball(p, Circle(c, 50), pal::white, 6);
    QPainterPath cross;
    cross.moveTo(c + QPointF(-22, -22));
    cross.lineTo(c + QPointF(22, 22));
    cross.moveTo(c + QPointF(22, -22));
    cross.lineTo(c + QPointF(-22, 22));
    Line(p, cross, OutlineOf(pal::rose), 22);
    Line(p, cross, pal::rose, 13);
    return card;
}

QImage ArrowCard(bool forward, bool pressed)
{
    // pressed only swaps colours and forward only flips the path, so the four cards share one
    // geometry.
    QImage card = CardBase(pressed ? CardLook{pal::pink, pal::rose} : CardLook{pal::white, pal::lilac});
    QPainter p(&card);
    Prepare(p);
    const QPointF c(card_w / 2.0, card_h / 2.0);
    const QColor fill = pressed ? pal::white : pal::rose;
    Ball(p, Circle(c, 80), pressed ? pal::rose : pal::white, 6);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-26, -46));
    arrow.lineTo(c + QPointF(30, 0));
    arrow.lineTo(c + QPointF(-26, 46));
    if (!forward)
        arrow = Mirror(arrow, c.x());
    // The same two-stroke outline as on the doll card, here with a rim of (34 - 22) / 2 = 6 px.
    p.setPen(QPen(OutlineOf(pal::rose), 34, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    p.setPen(QPen(fill, 22, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(arrow);
    return card;
}

QImage HandPointPicture()
{
    // A friendly pointing hand, finger up and a little to the left, on a clear card.
    QImage image = Canvas(card_w, card_h);
    QPainter p(&image);
    Prepare(p);
    const QColor skin(0xFF, 0xE2, 0xCF);
    QPainterPath hand;
    hand.addRoundedRect(QRectF(46, 130, 130, 120), 50, 50);
    hand.addRoundedRect(QRectF(70, 26, 44, 150), 22, 22);        // pointing finger
    hand.addRoundedRect(QRectF(112, 112, 40, 66), 20, 20);
    hand.addRoundedRect(QRectF(144, 122, 38, 62), 19, 19);
    hand.addRoundedRect(QRectF(20, 150, 60, 40), 20, 20);          // thumb
    hand.addRoundedRect(QRectF(72, 236, 84, 60), 16, 16);          // cuff
    // The overlapping parts must merge into one area before simplified(), or Shape would stroke
    // every finger's hidden edges and leave holes at the overlaps.
    hand.setFillRule(Qt::WindingFill);
    hand = hand.simplified();
    Flat(p, hand.translated(4, 8), QColor(0x7A, 0x40, 0x60, 60));
    Shape(p, hand, skin, 7);
    // Covers the cuff that is part of the hand's path, so it has to be drawn after the hand.
    Shape(p, RoundRect(QRectF(68, 238, 92, 60), 16), pal::sky, 6);
    // Merging removed the lines between the fingers, so two creases are drawn back where
    // neighbouring fingers overlap, near x = 112 and x = 146.
    Line(p, [] {
        QPainterPath n;
        n.moveTo(112, 150);
        n.lineTo(112, 172);
        n.moveTo(146, 150);
        n.lineTo(146, 176);
        return n;
    }(), OutlineOf(skin), 5);
    Shine(p, QPointF(88, 60), 10, 22, 0.6);
    // Little tap marks around the fingertip.
    for (int i = 0; i < 3; ++i) {
        const double a = M_PI * (1.1 + i * 0.4);
        QPainterPath tick;
        tick.moveTo(92 + std::cos(a) * 34, 30 + std::sin(a) * 34);
        tick.lineTo(92 + std::cos(a) * 52, 30 + std::sin(a) * 52);
        Line(p, tick, pal::rose, 8);
    }
    return image;
}

}  // namespace art
