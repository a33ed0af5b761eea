#include "ui/image_viewer.h"

#include <QPainter>

ImageViewer::ImageViewer(const QString& name, QGraphicsItem* parent) : PictureRectangle(name, parent) {}

void ImageViewer::SetBitmapScale(double scale)
{
    if (scale == bitmap_scale_)
        return;
    bitmap_scale_ = scale;
    update();
}

void ImageViewer::SetTransitionEnabled(bool on)
{
    transition_enabled_ = on;
    frame_valid_ = false;
    update();
}

void ImageViewer::SetTransitionTarget(const QImage& target)
{
    target_ = target;
    frame_valid_ = false;
    update();
}

void ImageViewer::SetTransitionProgress(double progress)
{
    if (progress == progress_)
        return;
    progress_ = progress;
    frame_valid_ = false;
    update();
}

QRectF ImageViewer::PictureRect() const
{
    const QSizeF size = QSizeF(bitmap().size()) * bitmap_scale_;
    return QRectF((Width() - size.width()) / 2, (Height() - size.height()) / 2, size.width(), size.height());
}

void ImageViewer::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    if (bitmap().isNull())
        return;
    const QRectF target_rect = PictureRect();
    if (!transition_enabled_) {
        const QSize device = painter->transform().mapRect(target_rect).size().toSize();
        const QPixmap& pixmap = DrawnPixmap(device);
        if (!pixmap.isNull())
            painter->drawPixmap(target_rect, pixmap, QRectF(pixmap.rect()));
        return;
    }
    if (!frame_valid_) {
        // The blend works at display size: cheaper than the full picture.
        const QSize device = painter->transform().mapRect(target_rect).size().toSize().boundedTo(bitmap().size());
        const QImage from = bitmap().scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage to = target_.isNull() ? from : target_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (transition_) {
            frame_ = transition_(from, to, progress_);
        } else {
            frame_ = from;
            QPainter blend(&frame_);
            blend.setCompositionMode(QPainter::CompositionMode_Source);
            blend.setOpacity(progress_ / 100.0);
            blend.drawImage(0, 0, to);
        }
        frame_valid_ = true;
    }
    painter->drawImage(target_rect, frame_);
}
