// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/live_picture.h"
#include "effects/effect_cache.h"
#include "ui/pointer_handler.h"
#include "ui/sized_item.h"

#include <QImage>

#include <memory>

class QGraphicsView;

// A rectangle filled with a picture stretched to its size: the game's basic
// control. It reports the pointer the way the game's handlers expect it:
// MouseDown, MouseMove, MouseUp, then Click only when the release is over the
// same control, and MouseLeave whenever the pointer leaves it, pressed or not.
// A control that does not hit-test lets the pointer through to what lies below.
class PictureRectangle : public SizedItem {
    Q_OBJECT

public:
    explicit PictureRectangle(const QString& name, QGraphicsItem* parent = nullptr);

    // The fill picture. Setting it keeps the control's size.
    const QImage& bitmap() const { return bitmap_; }
    void SetBitmap(const QImage& bitmap);
    // Scales the picture on a thread of its own to the pixels it covers in
    // `view` now, for its next draw (EffectCache::ScaleAhead).
    void ScaleAheadFor(const QGraphicsView& view);
    void ClearBitmap();
    // A live picture (a camera's frame) in place of the fill picture, its
    // rows made as it is drawn (see DrawLivePicture); a new fill picture
    // takes its place again. bitmap() is empty meanwhile.
    void SetLivePicture(std::shared_ptr<const LivePicture> picture);

    // The drawn area narrowed to the picture's visible pixels, for a control
    // that is only looked at (a doll layer: each covers the whole doll): a
    // new picture repaints only what the old and the new one cover, and a
    // repaint beside them does not draw this control at all.
    void SetTightBounds(bool on);
    bool TightBounds() const { return tight_bounds_; }
    QRectF boundingRect() const override;
    // Where the picture is drawn (its visible pixels while the bounds are tight).
    QRectF DrawnRect() const;
    // The part of the scene this control covers with opaque pixels for sure
    // (an opaque picture drawn plainly, a camera's); empty when unsure.
    QRectF OpaqueSceneRect() const;

    bool HitTest() const { return hit_test_; }
    void SetHitTest(bool on);
    // A thin control still takes a finger: the pointer counts as on it within
    // a band at least this many screen pixels high, centred on the picture,
    // which is drawn as before.
    void SetMinimumHitHeight(double screen_pixels);
    QPainterPath shape() const override;
    // Scale about the top-left corner.
    void SetScale(double scale) { setScale(scale); }
    void BringToFront();

    // The picture's effects (fill, hue, sepia, blur transition), recomputed
    // only when the picture, its drawn size or a setting changes.
    EffectCache& effects() { return effects_; }
    const EffectCache& effects() const { return effects_; }
    // Call after changing an effect's setting, so the control is drawn again.
    void EffectsChanged() { update(); }

    // Who answers this control's pointer events; none by default.
    void SetPointerHandler(PointerHandler* handler) { handler_ = handler; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

    // Held by the pointer since its last press.
    bool pressed() const { return pressed_; }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    // Draws the picture (with its effects) into `target`, scaled once per device size.
    void DrawPicture(QPainter* painter, const QRectF& target);

private:
    void SetBitmapKeepingBounds(const QImage& bitmap);
    QRectF FullRect() const { return QRectF(0, 0, Width(), Height()); }
    // Where the pointer counts as on the control.
    QRectF HitRect() const;

    QImage bitmap_;
    std::shared_ptr<const LivePicture> live_;
    bool tight_bounds_ = false;
    QRect opaque_pixels_;  // of bitmap_, kept while the bounds are tight
    EffectCache effects_;
    bool hit_test_ = false;
    double minimum_hit_height_ = 0;
    bool pressed_ = false;
    bool left_while_pressed_ = false;
    PointerHandler* handler_ = nullptr;
};
