// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/sized_item.h"

#include <vector>

class PictureRectangle;

// A layer projected flat onto the screen: its Position is its centre in
// window pixels, its children are placed by their top-left corner in the
// layer's own coordinates. A rotation about the vertical centre line is drawn
// with perspective (the card flip); the depth only orders layers.
class SceneLayer : public SizedItem {
    Q_OBJECT

public:
    explicit SceneLayer(const QString& name, QGraphicsItem* parent = nullptr);

    // Depth: larger is further away. Orders the layer among its siblings.
    double Z() const { return z_; }
    void SetZ(double z);
    double RotationY() const { return rotation_y_; }
    void SetRotationY(double degrees);
    double LayerScale() const { return scale_; }
    void SetLayerScale(double scale);

    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    // A child that always fills the layer, whatever its size.
    void FillWith(PictureRectangle* child);

protected:
    void Resized() override;

private:
    void UpdateTransform();

    std::vector<PictureRectangle*> fills_;
    double z_ = 0;
    double rotation_y_ = 0;
    double scale_ = 1;
};
