#include "ui/picture_rectangle.h"

#include <QCursor>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <limits>

PictureRectangle::PictureRectangle(const QString& name, QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setObjectName(name);
    setFlag(QGraphicsItem::ItemUsesExtendedStyleOption, false);
    SetHitTest(false);
}

void PictureRectangle::SetBitmap(const QImage& bitmap)
{
    bitmap_ = bitmap;
    InvalidateDrawn();
}

void PictureRectangle::ClearBitmap()
{
    bitmap_ = QImage();
    InvalidateDrawn();
}

void PictureRectangle::SetEffect(std::function<QImage(const QImage&)> effect)
{
    effect_ = std::move(effect);
    InvalidateDrawn();
}

void PictureRectangle::InvalidateDrawn()
{
    effected_valid_ = false;
    drawn_ = QPixmap();
    update();
}

void PictureRectangle::SetSize(double width, double height)
{
    if (width == width_ && height == height_)
        return;
    prepareGeometryChange();
    width_ = width;
    height_ = height;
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
    const auto siblings = parentItem() ? parentItem()->childItems() : (scene() ? scene()->items() : QList<QGraphicsItem*>{});
    for (QGraphicsItem* item : siblings)
        if (item != this && item->parentItem() == parentItem())
            top = std::max(top, item->zValue());
    if (top != std::numeric_limits<qreal>::lowest())
        setZValue(top + 1);
}

void PictureRectangle::SendToBack()
{
    qreal bottom = std::numeric_limits<qreal>::max();
    const auto siblings = parentItem() ? parentItem()->childItems() : (scene() ? scene()->items() : QList<QGraphicsItem*>{});
    for (QGraphicsItem* item : siblings)
        if (item != this && item->parentItem() == parentItem())
            bottom = std::min(bottom, item->zValue());
    if (bottom != std::numeric_limits<qreal>::max())
        setZValue(bottom - 1);
}

QRectF PictureRectangle::boundingRect() const
{
    return QRectF(0, 0, width_, height_);
}

const QPixmap& PictureRectangle::DrawnPixmap(QSize device_size)
{
    if (!effected_valid_) {
        effected_ = effect_ && !bitmap_.isNull() ? effect_(bitmap_) : bitmap_;
        effected_valid_ = true;
        drawn_ = QPixmap();
    }
    if (drawn_.isNull() || drawn_size_ != device_size) {
        drawn_size_ = device_size;
        drawn_ = effected_.isNull() || device_size.isEmpty()
            ? QPixmap()
            : QPixmap::fromImage(effected_.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    return drawn_;
}

void PictureRectangle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    const QRectF rect = boundingRect();
    if (rect.isEmpty())
        return;
    if (fill_color_.alpha() > 0)
        painter->fillRect(rect, fill_color_);
    if (bitmap_.isNull())
        return;
    // Scale once per on-screen size, not on every frame.
    const QRectF device = painter->transform().mapRect(rect);
    const bool plain = painter->transform().type() <= QTransform::TxScale;
    const QSize size = plain ? device.size().toSize() : rect.size().toSize();
    const QPixmap& pixmap = DrawnPixmap(size);
    if (!pixmap.isNull())
        painter->drawPixmap(rect, pixmap, QRectF(pixmap.rect()));
}

void PictureRectangle::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    pressed_ = true;
    left_while_pressed_ = false;
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->pos());
    event->accept();
}

void PictureRectangle::mouseMoveEvent(QGraphicsSceneMouseEvent* event)
{
    // Mapped here rather than taken from the event: the grabber's first move
    // after a press arrives mapped through the transform it had at the press,
    // so a card enlarged by the press would report a stale position.
    if (OnMouseMove)
        OnMouseMove(this, event->buttons(), mapFromScene(event->scenePos()));
    // The press grabs the pointer, so Qt sends no hover leave: notice it here,
    // after the move handler may have moved the control along with the pointer.
    if (pressed_ && !left_while_pressed_ && !boundingRect().contains(mapFromScene(event->scenePos()))) {
        left_while_pressed_ = true;
        if (OnMouseLeave)
            OnMouseLeave(this);
    }
}

void PictureRectangle::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    const QPointF at = mapFromScene(event->scenePos());
    const bool over = boundingRect().contains(at);
    pressed_ = false;
    if (OnMouseUp)
        OnMouseUp(this, event->button(), at);
    if (over && OnClick)
        OnClick(this);
}

void PictureRectangle::hoverLeaveEvent(QGraphicsSceneHoverEvent*)
{
    // Already reported while the pointer was held.
    if (left_while_pressed_) {
        left_while_pressed_ = false;
        return;
    }
    if (OnMouseLeave)
        OnMouseLeave(this);
}
