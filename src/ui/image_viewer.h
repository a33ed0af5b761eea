#pragma once

#include "ui/picture_rectangle.h"

#include <functional>

// Shows its picture whole at BitmapScale, centred. During the hairstyle
// transition it blends its picture into Target as Progress goes 0 -> 100.
class ImageViewer : public PictureRectangle {
    Q_OBJECT

public:
    using Transition = std::function<QImage(const QImage& from, const QImage& to, double progress)>;

    explicit ImageViewer(const QString& name, QGraphicsItem* parent = nullptr);

    double BitmapScale() const { return bitmap_scale_; }
    void SetBitmapScale(double scale);

    // The transition effect: enabled, its target picture and its progress (0..100).
    void SetTransition(Transition transition) { transition_ = std::move(transition); }
    bool TransitionEnabled() const { return transition_enabled_; }
    void SetTransitionEnabled(bool on);
    void SetTransitionTarget(const QImage& target);
    double TransitionProgress() const { return progress_; }
    void SetTransitionProgress(double progress);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRectF PictureRect() const;

    double bitmap_scale_ = 1;
    Transition transition_;
    bool transition_enabled_ = false;
    QImage target_;
    double progress_ = 0;
    QImage frame_;
    bool frame_valid_ = false;
};
