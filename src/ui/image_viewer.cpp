// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/image_viewer.h"

#include <QPainter>

// Paints the picture centred at its own size times a scale, instead of stretched to the control,
// and repaints when a setting changes. Progress is also kept here, so it can be set before the
// transition is switched on.
ImageViewer::ImageViewer(const QString& name, QGraphicsItem* parent) : PictureRectangle(name, parent) {}

void ImageViewer::SetBitmapScale(double scale)
{
    if (scale == bitmap_scale_)
        return;
    bitmap_scale_ = scale;
    update();
}

void ImageViewer::SetTransition(bool enabled, const QImage& target)
{
    effects().SetBlurTransitionEffect(enabled, target);
    effects().SetBlurTransitionProgress(progress_);
    update();
}

void ImageViewer::SetTransitionProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    effects().SetBlurTransitionProgress(progress);
    update();
}

QRectF ImageViewer::PictureRect() const
{
    // A 200 x 100 picture at scale 2 in a 300 x 300 control starts at (-50, 50), overhanging
    // equally left and right.
    const QSizeF size = QSizeF(bitmap().size()) * bitmap_scale_;
    return QRectF((Width() - size.width()) / 2, (Height() - size.height()) / 2, size.width(), size.height());
}

void ImageViewer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    DrawPicture(painter, PictureRect());
}
