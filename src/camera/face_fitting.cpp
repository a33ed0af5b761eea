// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/face_fitting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

bool Finite(QPointF p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
bool Finite(const QRectF& r)
{
    return Finite(r.topLeft()) && Finite(r.bottomRight());
}

}  // namespace

std::optional<FaceFit> FitDetectedFaceIntoHairstyle(QPointF left_eye, QPointF right_eye, const QRectF& face_bounds,
                                                    const QRectF& eyes_box, QSizeF background_size)
{
    if (!Finite(left_eye) || !Finite(right_eye) || !Finite(face_bounds) || !Finite(eyes_box)
        || !std::isfinite(background_size.width()) || !std::isfinite(background_size.height()))
        return std::nullopt;
    const QPointF between = left_eye - right_eye;
    const double eyes_apart = std::hypot(between.x(), between.y());
    // Both eyes at one point carry no direction and no size: turning the photo
    // by the same-x rule would only put it on its side.
    if (eyes_apart < fit_min_eyes_distance)
        return std::nullopt;

    FaceFit fit;
    const double box_width = eyes_box.right() - eyes_box.left();
    if (between.x() != 0) {
        fit.angle = -std::atan(between.y() / between.x());
        // The eyes' own distance, so that tilted eyes end as far apart as level ones.
        fit.scale = std::abs(box_width * 0.7 / eyes_apart);
    } else {
        fit.angle = std::numbers::pi / 2;
        fit.scale = 1;
    }
    // Eyes a few pixels apart would zoom the photo into a blur of single
    // pixels, eyes wider than the picture shrink it to a stamp; neither is a face.
    fit.scale = std::clamp(fit.scale, fit_min_scale, fit_max_scale);

    const double c = std::cos(fit.angle);
    const double s = std::sin(fit.angle);
    const QPointF centre = face_bounds.center();
    fit.pre_shift = QPointF(c * centre.x() + s * centre.y() - centre.x(), c * centre.y() - s * centre.x() - centre.y());
    fit.fitted_draw_rect =
        QRectF(fit.pre_shift, QPointF(background_size.width(), background_size.height()) + fit.pre_shift);

    // The eyes' midpoint after the turn about the face's centre; the move puts
    // it on the box's centre (for level eyes this is k times the midpoint itself).
    const QPointF midpoint = (left_eye + right_eye) / 2 + fit.pre_shift;
    const QPointF turned(c * midpoint.x() - s * midpoint.y(), s * midpoint.x() + c * midpoint.y());
    const QPointF box_centre = eyes_box.center();
    fit.tx = box_centre.x() - fit.scale * turned.x();
    fit.ty = box_centre.y() - fit.scale * turned.y();

    // Qt maps row vectors: (x, y) -> (x m11 + y m21 + dx, x m12 + y m22 + dy),
    // and A * B applies A first.
    const QTransform rotation(c, s, -s, c, 0, 0);
    const QTransform scaling = QTransform::fromScale(fit.scale, fit.scale);
    const QTransform translation = QTransform::fromTranslate(fit.tx, fit.ty);
    fit.transform = rotation * scaling * translation;
    return fit;
}

QImage PaintFittedPhoto(const QImage& photo, const FaceFit& fit, bool high_speed)
{
    if (photo.isNull())
        return {};
    const QImage::Format format =
        photo.format() == QImage::Format_RGB32 ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    QImage fitted(photo.size(), format);
    fitted.fill(Qt::black);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !high_speed);
    painter.setTransform(fit.transform);
    painter.drawImage(fit.fitted_draw_rect, photo, QRectF(QPointF(0, 0), QSizeF(photo.size())));
    return fitted;
}
