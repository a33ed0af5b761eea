// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/value_controls.h"

#include <QCursor>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// The game's soft look: a white rim and a rose outline around rounded shapes.
const QColor rim(255, 255, 255);
const QColor outline(0xC9, 0x5C, 0x86);
const QColor track_fill(0xF7, 0xD6, 0xE4);
const QColor shadow(0x7A, 0x40, 0x60, 60);

// Paints from back to front: a shadow a little lower, the shaded disc with its outline, then the
// white ring inside it.
void Thumb(QPainter& p, QPointF centre, double radius, QColor inside)
{
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawEllipse(centre + QPointF(0, radius * 0.08), radius, radius);
    // The light sits up and to the left of the centre, and the plain colour is reached near the
    // opposite edge.
    QRadialGradient light(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    light.setColorAt(0, inside.lighter(125));
    light.setColorAt(1, inside);
    p.setBrush(light);
    p.setPen(QPen(outline, std::max(2.0, radius * 0.08)));
    p.drawEllipse(centre, radius * 0.92, radius * 0.92);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rim, std::max(2.0, radius * 0.12)));
    p.drawEllipse(centre, radius * 0.72, radius * 0.72);
}

// Each row gets one hue, from 0 at the top to 0.999 at the bottom, just short of the full turn
// where hue starts over. In a strip of 101 rows, row 50 gets 0.4995. The colours are opaque, so
// they can be written straight into the premultiplied format.
QImage HueStrip(QSize size)
{
    QImage strip(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        const QRgb rgb =
            QColor::fromHsvF(std::clamp(double(y) / std::max(1, size.height() - 1), 0.0, 1.0) * 0.999, 1, 1).rgb();
        std::fill_n(reinterpret_cast<QRgb*>(strip.scanLine(y)), size.width(), rgb);
    }
    return strip;
}

}  // namespace

ColorPanel::ColorPanel(const QString& name, QGraphicsItem* parent) : SizedItem(parent)
{
    setObjectName(name);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

QColor ColorPanel::Color() const
{
    return colour_;
}

void ColorPanel::SetColor(QColor colour)
{
    const QColor opaque = QColor::fromRgb(colour.rgb());  // no alpha here: 0x01 or 0x00 is still the colour
    colour_ = opaque;
    float h = 0;
    float s = 0;
    float v = 0;
    // For a grey the hue comes back as -1. White, for example, gives saturation 0 and value 1, so
    // the square's thumb goes to the top left corner while the strip's thumb stays put.
    opaque.getHsvF(&h, &s, &v);
    if (h >= 0)  // grey has no hue: keep the one shown
        hue_ = h;
    saturation_ = s;
    value_ = v;
    update();
}

QRectF ColorPanel::SquareRect() const
{
    const double gap = Height() * 0.06;
    const double strip = std::max(24.0, Width() * 0.16);
    // The three gaps are left of the square, between square and strip, and right of the strip. A
    // 300 by 200 panel has a gap of 12 and a strip of 48, which leaves a square of 216 by 176 at
    // (12, 12).
    return QRectF(gap, gap, std::max(0.0, Width() - strip - 3 * gap), std::max(0.0, Height() - 2 * gap));
}

QRectF ColorPanel::HueStripRect() const
{
    const QRectF square = SquareRect();
    const double gap = Height() * 0.06;
    // Takes what the square leaves over, so the two cannot overlap: in the 300 by 200 panel the
    // strip starts at 240 and is 300 - 228 - 24 = 48 wide.
    return QRectF(square.right() + gap, square.top(), std::max(0.0, Width() - square.right() - 2 * gap),
                  square.height());
}

void ColorPanel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (Width() <= 0 || Height() <= 0)
        return;
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double corner = Height() * 0.08;
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(boundingRect().translated(0, corner * 0.25), corner, corner);
    p.setBrush(QColor(255, 250, 252, 235));
    p.setPen(QPen(outline, std::max(2.0, corner * 0.2)));
    p.drawRoundedRect(boundingRect().adjusted(1, 1, -1, -1), corner, corner);

    const QRectF square = SquareRect();
    const QSize square_pixels = square.size().toSize();
    // Filling the square costs a colour conversion per pixel, so it is kept until its size or hue
    // changes; dragging inside the square reuses it. The starting square_hue_ of -1 matches no
    // real hue.
    if (square_.size() != square_pixels || square_hue_ != hue_) {
        square_ = QImage(square_pixels, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < square_pixels.height(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(square_.scanLine(y));
            const double v = 1.0 - double(y) / std::max(1, square_pixels.height() - 1);
            for (int x = 0; x < square_pixels.width(); ++x)
                line[x] = QColor::fromHsvF(hue_ * 0.999, double(x) / std::max(1, square_pixels.width() - 1), v).rgb();
        }
        square_hue_ = hue_;
    }
    const QRectF strip = HueStripRect();
    // The strip shows the same hues whatever is chosen, so only its size matters.
    if (strip_.size() != strip.size().toSize())
        strip_ = HueStrip(strip.size().toSize());

    const double inner = corner * 0.6;
    for (const auto& [rect, picture] : {std::pair{square, &square_}, std::pair{strip, &strip_}}) {
        QPainterPath clip;
        clip.addRoundedRect(rect, inner, inner);
        p.save();
        p.setClipPath(clip);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(rect, *picture);
        // Ends the clip before the rim is drawn; otherwise the outer half of the rim's line would
        // be cut away.
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(rim, std::max(2.0, corner * 0.18)));
        p.drawRoundedRect(rect, inner, inner);
    }
    const double radius = std::max(12.0, std::min(square.width(), square.height()) * 0.09);
    // The reverse of the sums in PickAt, so the thumb lands under the finger. In a square of 216
    // by 176 at (12, 12), saturation 0.25 and value 0.75 give the point (66, 56).
    Thumb(p, QPointF(square.left() + saturation_ * square.width(), square.top() + (1 - value_) * square.height()),
          radius, Color());
    Thumb(p, QPointF(strip.center().x(), strip.top() + hue_ * strip.height()), std::max(radius, strip.width() * 0.6),
          QColor::fromHsvF(hue_ * 0.999, 1, 1));
}

// Works from the area gripped at the press, not from where the point is now. A drag that leaves
// the square or the strip therefore keeps changing the same values, held at the edge. Unlike the
// track bar, it calls the handler even when the colour comes out the same.
void ColorPanel::PickAt(QPointF at)
{
    if (grip_ == Grip::square) {
        const QRectF square = SquareRect();
        saturation_ = std::clamp((at.x() - square.left()) / std::max(1.0, square.width()), 0.0, 1.0);
        value_ = std::clamp(1 - (at.y() - square.top()) / std::max(1.0, square.height()), 0.0, 1.0);
    } else if (grip_ == Grip::hue) {
        const QRectF strip = HueStripRect();
        hue_ = std::clamp((at.y() - strip.top()) / std::max(1.0, strip.height()), 0.0, 1.0);
    } else {
        return;
    }
    // Only the colour uses the limited hue; hue_ itself may be 1, which lets the thumb rest at the
    // strip's very bottom.
    colour_ = QColor::fromHsvF(std::min(hue_, 0.9999), saturation_, value_).toRgb();
    update();
    if (handler_)
        handler_->ColorPanelChange(*this);
}

void ColorPanel::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // The border between the two areas runs half a gap left of the strip: with the strip at 240
    // and a gap of 12, a press from x = 234 on takes the hue.
    const QPointF at = event->pos();
    // The strip takes a press beside it too: a small finger misses narrow things.
    grip_ = at.x() >= HueStripRect().left() - SquareRect().left() / 2 ? Grip::hue : Grip::square;
    PickAt(at);
    event->accept();
}

void ColorPanel::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    PickAt(event->pos());
}

void ColorPanel::mouseReleaseEvent(QGraphicsSceneMouseEvent*)
{
    grip_ = Grip::none;
}

// Needs min <= max, since the range is stored as given and later clamped against. The value starts
// at min.
TrackBar::TrackBar(const QString& name, double min, double max, QGraphicsItem* parent)
    : SizedItem(parent), min_(min), max_(max), value_(min)
{
    setObjectName(name);
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::PointingHandCursor);
}

void TrackBar::SetRange(double min, double max)
{
    min_ = min;
    // An upside-down range shrinks to its lower bound: SetRange(5, 2) leaves 5 to 5, and the value
    // becomes 5.
    max_ = std::max(min, max);
    SetValueWithoutEvents(value_);
}

void TrackBar::SetValueWithoutEvents(double value)
{
    value_ = std::clamp(value, min_, max_);
    update();
}

void TrackBar::SetValue(double value)
{
    const double before = value_;
    SetValueWithoutEvents(value);
    // Compares the value after clamping: a bar already at its maximum of 10 reports nothing for
    // SetValue(12). It reports whether tracking is on or off, unlike Drag.
    if (value_ != before && handler_)
        handler_->TrackBarChange(*this);
}

void TrackBar::SetRainbowTrack(bool on)
{
    rainbow_ = on;
    update();
}

QPointF TrackBar::ThumbCentre(double value) const
{
    const double radius = Height() / 2;
    const double span = max_ - min_;
    // A bar 200 wide and 40 high with the range -1 to 1 has a radius of 20, so value 0 gives t =
    // 0.5 and x = 20 + 0.5 * 160 = 100. An empty range puts the thumb at the left end instead of
    // dividing by zero.
    const double t = span > 0 ? (std::clamp(value, min_, max_) - min_) / span : 0;
    return QPointF(radius + t * std::max(0.0, Width() - 2 * radius), radius);
}

double TrackBar::ValueAt(QPointF at) const
{
    const double radius = Height() / 2;
    // The thumb's centre travels the width less one radius at each end, as in ThumbCentre. The
    // minimum of 1 avoids a division by zero when the bar is no wider than its thumb.
    const double length = std::max(1.0, Width() - 2 * radius);
    return min_ + std::clamp((at.x() - radius) / length, 0.0, 1.0) * (max_ - min_);
}

void TrackBar::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (Width() <= 0 || Height() <= 0)
        return;
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = Height() / 2;
    const double track_height = Height() * 0.36;
    const QRectF track(radius * 0.4, radius - track_height / 2, Width() - radius * 0.8, track_height);
    p.setPen(Qt::NoPen);
    p.setBrush(shadow);
    p.drawRoundedRect(track.translated(0, track_height * 0.12), track_height / 2, track_height / 2);
    if (rainbow_) {
        QLinearGradient colours(track.topLeft(), track.topRight());
        // The bar turns hues by half turns from -1 to 1: the track shows what each place gives a red.
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            // Shifted by half a turn: both ends get hue 0.5 and the middle gets 0, which is red.
            colours.setColorAt(t, QColor::fromHsvF(std::fmod(t + 0.5, 1.0) * 0.999, 0.75, 1));
        }
        p.setBrush(colours);
    } else {
        QLinearGradient fill(track.topLeft(), track.bottomLeft());
        fill.setColorAt(0, track_fill.lighter(110));
        fill.setColorAt(1, track_fill);
        p.setBrush(fill);
    }
    p.setPen(QPen(outline, std::max(2.0, track_height * 0.14)));
    p.drawRoundedRect(track, track_height / 2, track_height / 2);
    p.setPen(QPen(rim, std::max(1.5, track_height * 0.1)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(
        track.adjusted(track_height * 0.15, track_height * 0.15, -track_height * 0.15, -track_height * 0.15),
        track_height / 2, track_height / 2);
    Thumb(p, ThumbCentre(value_), radius * 0.95, QColor(0xF7, 0xA8, 0xC4));
}

void TrackBar::Drag(double value)
{
    const double before = value_;
    SetValueWithoutEvents(value);
    if (tracking_ && value_ != before && handler_)
        handler_->TrackBarChange(*this);
}

void TrackBar::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    dragging_ = true;
    // Must be taken before Drag, which already moves the thumb to the pressed spot. Otherwise a
    // plain tap with tracking off would look unchanged at the release and go unreported.
    value_at_press_ = value_;
    Drag(ValueAt(event->pos()));
    event->accept();
}

void TrackBar::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    if (dragging_)
        Drag(ValueAt(event->pos()));
}

void TrackBar::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    if (!dragging_)
        return;
    Drag(ValueAt(event->pos()));
    dragging_ = false;
    // A thumb dragged away and back to its value at the press reports nothing here.
    if (!tracking_ && value_ != value_at_press_ && handler_)
        handler_->TrackBarChange(*this);
}
