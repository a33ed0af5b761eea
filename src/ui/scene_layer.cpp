#include "ui/scene_layer.h"

#include <QTransform>

SceneLayer::SceneLayer(const QString& name, QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setObjectName(name);
    setFlag(QGraphicsItem::ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
}

void SceneLayer::SetSize(double width, double height)
{
    if (width == width_ && height == height_)
        return;
    prepareGeometryChange();
    width_ = width;
    height_ = height;
    UpdateTransform();
    if (OnResized)
        OnResized(this);
}

void SceneLayer::SetZ(double z)
{
    z_ = z;
    setZValue(-z);
}

void SceneLayer::SetRotationY(double degrees)
{
    if (degrees == rotation_y_)
        return;
    rotation_y_ = degrees;
    UpdateTransform();
}

void SceneLayer::SetLayerScale(double scale)
{
    if (scale == scale_)
        return;
    scale_ = scale;
    UpdateTransform();
}

void SceneLayer::UpdateTransform()
{
    QTransform t;
    if (rotation_y_ != 0)
        t.rotate(rotation_y_, Qt::YAxis);
    t.scale(scale_, scale_);
    t.translate(-width_ / 2, -height_ / 2);
    setTransform(t);
}

QRectF SceneLayer::boundingRect() const
{
    return QRectF(0, 0, width_, height_);
}
