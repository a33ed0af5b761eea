// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/picture_rectangle.h"


// Shows its picture whole at BitmapScale, centred. During the hairstyle
// transition it blends its picture into Target as Progress goes 0 -> 100.
class ImageViewer : public PictureRectangle {
    Q_OBJECT

public:
    explicit ImageViewer(const QString& name, QGraphicsItem* parent = nullptr);

    double BitmapScale() const { return bitmap_scale_; }
    void SetBitmapScale(double scale);

    // The blur transition: enabled, its target picture and its progress (0..100).
    bool TransitionEnabled() const { return effects().BlurTransitionEnabled(); }
    void SetTransition(bool enabled, const QImage& target);
    double TransitionProgress() const { return progress_; }
    void SetTransitionProgress(double progress);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF PictureRect() const;

    double bitmap_scale_ = 1;
    double progress_ = 0;  // kept when the effect is switched off, as the effect's own setting
};
