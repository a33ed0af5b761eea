#pragma once

#include <QGraphicsObject>

// A layer projected flat onto the screen: its Position is its centre in
// window pixels, its children are placed by their top-left corner in the
// layer's own coordinates. A rotation about the vertical centre line is drawn
// with perspective (the card flip); the depth only orders layers.
class SceneLayer : public QGraphicsObject {
    Q_OBJECT

public:
    explicit SceneLayer(const QString& name, QGraphicsItem* parent = nullptr);

    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetSize(double width, double height);
    double X() const { return pos().x(); }
    double Y() const { return pos().y(); }
    void SetPosition(double x, double y) { setPos(x, y); }
    // Depth: larger is further away. Orders the layer among its siblings.
    double Z() const { return z_; }
    void SetZ(double z);
    double RotationY() const { return rotation_y_; }
    void SetRotationY(double degrees);
    double LayerScale() const { return scale_; }
    void SetLayerScale(double scale);

    QRectF boundingRect() const override;
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

    // Called whenever the size changes, so children that fill the layer follow.
    std::function<void(SceneLayer*)> OnResized;

private:
    void UpdateTransform();

    double width_ = 0;
    double height_ = 0;
    double z_ = 0;
    double rotation_y_ = 0;
    double scale_ = 1;
};
