// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/scene_layer.h"

#include "ui/picture_rectangle.h"

#include <QTransform>

// Carries its children as one sheet that can be turned and scaled about its centre, drawing
// nothing itself. The setters and Resized rebuild the transform through UpdateTransform.
SceneLayer::SceneLayer(const QString& name, QGraphicsItem* parent) : SizedItem(parent)
{
    setObjectName(name);
    setFlag(QGraphicsItem::ItemHasNoContents);
    setAcceptedMouseButtons(Qt::NoButton);
}

void SceneLayer::FillWith(PictureRectangle* child)
{
    fills_.push_back(child);
    child->SetSize(Width(), Height());
}

void SceneLayer::Resized()
{
    UpdateTransform();
    for (PictureRectangle* child : fills_)
        child->SetSize(Width(), Height());
}

void SceneLayer::SetZ(double z)
{
    z_ = z;
    // Qt draws larger z values on top, so the sign flips: depth 5 becomes -5.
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
    // Qt applies the last call to a point first: centre to origin, then scale, then turn. In a 200
    // × 100 layer (100, 50) lands on Position.
    QTransform t;
    if (rotation_y_ != 0)
        t.rotate(rotation_y_, Qt::YAxis);
    t.scale(scale_, scale_);
    t.translate(-Width() / 2, -Height() / 2);
    setTransform(t);
}

