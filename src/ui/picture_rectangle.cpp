// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/picture_rectangle.h"

#include "core/visible_bounds.h"
#include "effects/image_effects.h"
#include "ui/live_picture_paint.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <limits>

namespace {

// A decoded picture brings its bounds; any other is looked at pixel by pixel.
QRect BoundsOf(const QImage& picture)
{
    if (const std::optional<QRect> carried = CarriedVisibleBounds(picture))
        return *carried;
    return VisiblePixelBounds(picture);
}

}  // namespace

PictureRectangle::PictureRectangle(const QString& name, QGraphicsItem* parent) : SizedItem(parent)
{
    setObjectName(name);
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    SetHitTest(false);
}

void PictureRectangle::SetBitmap(const QImage& bitmap)
{
    SetBitmapKeepingBounds(bitmap);
}

void PictureRectangle::ClearBitmap()
{
    SetBitmapKeepingBounds(QImage());
}

void PictureRectangle::SetLivePicture(std::shared_ptr<const LivePicture> picture)
{
    SetBitmapKeepingBounds(QImage());
    live_ = std::move(picture);
}

void PictureRectangle::SetBitmapKeepingBounds(const QImage& bitmap)
{
    live_.reset();
    if (!tight_bounds_) {
        bitmap_ = bitmap;
        update();
        return;
    }
    // The old bounds are repainted by the geometry change, the new ones by the update.
    prepareGeometryChange();
    bitmap_ = bitmap;
    opaque_pixels_ = BoundsOf(bitmap_);
    update();
}

QRectF PictureRectangle::OpaqueSceneRect() const
{
    const bool opaque = live_ || (!bitmap_.isNull() && bitmap_.format() == QImage::Format_RGB32);
    if (!opaque || tight_bounds_ || !isVisible() || effectiveOpacity() < 1.0 || effects_.AnyEffectEnabled()
        || sceneTransform().type() > QTransform::TxScale)
        return {};
    return sceneTransform().mapRect(FullRect());
}

void PictureRectangle::SetTightBounds(bool on)
{
    if (on == tight_bounds_)
        return;
    prepareGeometryChange();
    tight_bounds_ = on;
    opaque_pixels_ = on ? BoundsOf(bitmap_) : QRect();
    update();
}

void PictureRectangle::SetMinimumHitHeight(double screen_pixels)
{
    prepareGeometryChange();
    minimum_hit_height_ = screen_pixels;
}

QRectF PictureRectangle::HitRect() const
{
    if (minimum_hit_height_ <= 0)
        return FullRect();
    // The band is centred on what the child sees, not on the picture's transparent margins.
    const QRectF drawn = DrawnRect();
    const double scale = std::abs(sceneTransform().m22());
    if (drawn.isEmpty() || scale == 0)
        return drawn;
    const double wanted = minimum_hit_height_ / scale;
    if (drawn.height() >= wanted)
        return drawn;
    const double grow = (wanted - drawn.height()) / 2;
    return drawn.adjusted(0, -grow, 0, grow);
}

QPainterPath PictureRectangle::shape() const
{
    QPainterPath path;
    path.addRect(minimum_hit_height_ > 0 ? HitRect() : boundingRect());
    return path;
}

QRectF PictureRectangle::boundingRect() const
{
    // The hit band reaches past the picture: the scene finds the control by its bounds first.
    if (minimum_hit_height_ > 0)
        return DrawnRect().united(HitRect());
    return DrawnRect();
}

QRectF PictureRectangle::DrawnRect() const
{
    const QRectF full = FullRect();
    if (!tight_bounds_ || full.isEmpty())
        return full;
    if (opaque_pixels_.isEmpty() || bitmap_.isNull())
        return QRectF();
    // Scaling spreads a visible pixel into its neighbours, and the drawn
    // picture lands on whole pixels: a margin keeps both inside.
    constexpr int kSpread = 2;
    const double sx = full.width() / bitmap_.width();
    const double sy = full.height() / bitmap_.height();
    const QRectF picture((opaque_pixels_.left() - kSpread) * sx, (opaque_pixels_.top() - kSpread) * sy,
                         (opaque_pixels_.width() + 2 * kSpread) * sx, (opaque_pixels_.height() + 2 * kSpread) * sy);
    return picture.adjusted(-1, -1, 1, 1).intersected(full.adjusted(-1, -1, 1, 1));
}

void PictureRectangle::SetHitTest(bool on)
{
    hit_test_ = on;
    setAcceptedMouseButtons(on ? Qt::AllButtons : Qt::NoButton);
    setAcceptHoverEvents(on);
    if (!on && pressed_) {
        pressed_ = false;
        ungrabMouse();
    }
}

void PictureRectangle::BringToFront()
{
    qreal top = std::numeric_limits<qreal>::lowest();
    const auto siblings =
        parentItem() ? parentItem()->childItems() : (scene() ? scene()->items() : QList<QGraphicsItem*>{});
    for (QGraphicsItem* item : siblings)
        if (item != this && item->parentItem() == parentItem())
            top = std::max(top, item->zValue());
    if (top != std::numeric_limits<qreal>::lowest())
        setZValue(top + 1);
}

void PictureRectangle::ScaleAheadFor(const QGraphicsView& view)
{
    // The pixels DrawPicture will make it at, from the view's own transform.
    const QRectF device = deviceTransform(view.viewportTransform()).mapRect(FullRect());
    const QRect pixels(qRound(device.x()), qRound(device.y()), qRound(device.width()), qRound(device.height()));
    if (!pixels.isEmpty())
        effects_.ScaleAhead(bitmap_, (QSizeF(pixels.size()) * view.devicePixelRatioF()).toSize());
}

void PictureRectangle::DrawPicture(QPainter* painter, const QRectF& target)
{
    if ((bitmap_.isNull() && !live_) || target.isEmpty())
        return;
    const QTransform& transform = painter->transform();
    if (live_ && transform.type() <= QTransform::TxScale && !effects_.AnyEffectEnabled()) {
        const QRectF device = transform.mapRect(target);
        painter->save();
        painter->resetTransform();
        DrawLivePicture(*painter, *live_,
                        QRect(qRound(device.x()), qRound(device.y()), qRound(device.width()), qRound(device.height())));
        painter->restore();
        return;
    }
    // Under effects or a perspective a live picture is drawn as any picture.
    const QImage source = live_ ? live_->Picture() : bitmap_;
    if (transform.type() <= QTransform::TxScale) {
        // The picture is made at the whole pixels it lands on and blitted
        // unscaled: a scaled, filtered draw of every layer would cost a frame.
        const QRectF device = transform.mapRect(target);
        const QRect pixels(qRound(device.x()), qRound(device.y()), qRound(device.width()), qRound(device.height()));
        if (pixels.isEmpty())
            return;
        // On a high-density screen the picture is made at the screen's own pixels.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        effects_.SetDrawSize((QSizeF(pixels.size()) * ratio).toSize());
        const bool visible_part_only = tight_bounds_ && !effects_.BlurTransitionEnabled();
        const QRect shown =
            visible_part_only ? transform.mapRect(DrawnRect()).toAlignedRect().intersected(pixels) : QRect();
        const QRectF from(QPointF(shown.topLeft() - pixels.topLeft()) * ratio, QSizeF(shown.size()) * ratio);
        // Only the drawn part of the scaled picture is kept, when it lies on whole pixels.
        effects_.SetDrawnPart(visible_part_only && from == QRectF(from.toAlignedRect()) ? from.toAlignedRect()
                                                                                        : QRect());
        const QImage& picture = effects_.Output(source);
        if (picture.isNull())
            return;
        painter->save();
        painter->resetTransform();
        if (visible_part_only) {
            // Only the visible part: the transparent rest would change nothing
            // and still cost its blend.
            if (!shown.isEmpty())
                painter->drawImage(QRectF(shown), picture, from.translated(-QPointF(effects_.OutputOrigin())));
        } else {
            painter->drawImage(QRectF(pixels), picture);
        }
        painter->restore();
        return;
    }
    // Under a perspective (a turning card) the picture is drawn at its own
    // size and filtered on the way.
    effects_.SetDrawSize(target.size().toSize());
    effects_.SetDrawnPart(QRect());
    const QImage& picture = effects_.Output(source);
    if (picture.isNull())
        return;
    const bool smooth = painter->testRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, picture);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

void PictureRectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = FullRect();
    if (rect.isEmpty())
        return;
    DrawPicture(painter, rect);
}

void PictureRectangle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    pressed_ = true;
    left_while_pressed_ = false;
    if (handler_)
        handler_->MouseDown(this, event->button(), event->pos());
    event->accept();
}

void PictureRectangle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Mapped here rather than taken from the event: the grabber's first move
    // after a press arrives mapped through the transform it had at the press,
    // so a card enlarged by the press would report a stale position.
    if (handler_)
        handler_->MouseMove(this, event->buttons(), mapFromScene(event->scenePos()));
    // The press grabs the pointer, so Qt sends no hover leave: notice it here,
    // after the move handler may have moved the control along with the pointer.
    if (pressed_ && !left_while_pressed_ && !HitRect().contains(mapFromScene(event->scenePos()))) {
        left_while_pressed_ = true;
        if (handler_)
            handler_->MouseLeave(this);
    }
}

void PictureRectangle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = mapFromScene(event->scenePos());
    const bool over = HitRect().contains(at);
    pressed_ = false;
    if (handler_)
        handler_->MouseUp(this, event->button(), at);
    if (over && handler_)
        handler_->Click(this);
}

void PictureRectangle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // Already reported while the pointer was held.
    if (left_while_pressed_) {
        left_while_pressed_ = false;
        return;
    }
    if (handler_)
        handler_->MouseLeave(this);
}
