#pragma once

#include "effects/effect_cache.h"

#include <QGraphicsObject>
#include <QImage>

#include <functional>

// A rectangle filled with a picture stretched to its size: the game's basic
// control. It reports the pointer the way the game's handlers expect it:
// MouseDown, MouseMove, MouseUp, then Click only when the release is over the
// same control, and MouseLeave whenever the pointer leaves it, pressed or not.
// A control that does not hit-test lets the pointer through to what lies below.
class PictureRectangle : public QGraphicsObject {
    Q_OBJECT

public:
    explicit PictureRectangle(const QString& name, QGraphicsItem* parent = nullptr);

    // The fill picture. Setting it keeps the control's size.
    const QImage& bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& bitmap);
    void ClearBitmap();

    // Size and top-left position in the parent's coordinates.
    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetSize(double width, double height);
    void SetWidth(double width) { SetSize(width, height_); }
    void SetHeight(double height) { SetSize(width_, height); }
    double X() const { return pos().x(); }
    double Y() const { return pos().y(); }
    void SetPosition(double x, double y) { setPos(x, y); }

    bool HitTest() const { return hit_test_; }
    void SetHitTest(bool on);
    // Scale about the top-left corner.
    void SetScale(double scale) { setScale(scale); }
    void BringToFront();
    void SendToBack();

    // A solid fill drawn under the picture (transparent by default).
    void SetFillColor(QColor color) { fill_color_ = color; update(); }

    // The picture's effects (fill, hue, sepia, blur transition), recomputed
    // only when the picture, its drawn size or a setting changes.
    EffectCache& effects() { return effects_; }
    const EffectCache& effects() const { return effects_; }
    // Call after changing an effect's setting, so the control is drawn again.
    void EffectsChanged() { update(); }

    std::function<void(PictureRectangle*, Qt::MouseButton, QPointF)> OnMouseDown;
    std::function<void(PictureRectangle*, Qt::MouseButtons, QPointF)> OnMouseMove;
    std::function<void(PictureRectangle*, Qt::MouseButton, QPointF)> OnMouseUp;
    std::function<void(PictureRectangle*)> OnClick;
    std::function<void(PictureRectangle*)> OnMouseLeave;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Simulated pointer, for the scene's own callers (and tests): same order as real events.
    bool pressed() const { return pressed_; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // Draws the picture (with its effects) into `target`, scaled once per device size.
    void DrawPicture(QPainter* painter, const QRectF& target);

private:
    QImage bitmap_;
    EffectCache effects_;
    double width_ = 0;
    double height_ = 0;
    bool hit_test_ = false;
    bool pressed_ = false;
    bool left_while_pressed_ = false;
    QColor fill_color_ = Qt::transparent;
};
