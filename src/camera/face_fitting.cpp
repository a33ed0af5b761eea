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

double Length(QPointF p)
{
    return std::hypot(p.x(), p.y());
}

}  // namespace

LandmarksFault CheckFaceLandmarks(const FaceLandmarks& l)
{
    if (!Finite(l.bounds) || !Finite(l.left_eye) || !Finite(l.right_eye) || !Finite(l.nose) || !Finite(l.mouth)
        || l.bounds.width() <= 0 || l.bounds.height() <= 0)
        return LandmarksFault::eye_outside_box;
    const double margin = l.bounds.width() * landmarks_box_margin;
    const QRectF room = l.bounds.adjusted(-margin, -margin, margin, margin);
    if (!room.contains(l.left_eye) || !room.contains(l.right_eye))
        return LandmarksFault::eye_outside_box;
    const QPointF across = l.right_eye - l.left_eye;
    const double eyes = Length(across);
    if (eyes < landmarks_min_eyes_part * l.bounds.width())
        return LandmarksFault::eyes_too_close;
    if (eyes > landmarks_max_eyes_part * l.bounds.width())
        return LandmarksFault::eyes_too_far;
    // The left eye is the one on the picture's left, so a level face's line runs rightwards.
    const double tilt = std::atan2(across.y(), across.x()) * 180 / std::numbers::pi;
    if (std::abs(tilt) > landmarks_max_tilt_degrees)
        return LandmarksFault::too_tilted;
    // Along the eyes' line and down across it, in eyes' distances from their midpoint.
    const QPointF along = across / eyes;
    const QPointF down(-along.y(), along.x());
    const QPointF middle = (l.left_eye + l.right_eye) / 2;
    auto depth = [&](QPointF p) { return QPointF::dotProduct(p - middle, down) / eyes; };
    const double nose = depth(l.nose);
    if (nose < landmarks_min_nose_depth || nose > landmarks_max_nose_depth)
        return LandmarksFault::nose_not_below_eyes;
    const double mouth = depth(l.mouth);
    if (mouth < nose + landmarks_min_mouth_below_nose || mouth > landmarks_max_mouth_depth)
        return LandmarksFault::mouth_not_below_nose;
    if (std::abs(QPointF::dotProduct(l.nose - middle, along) / eyes) > landmarks_max_nose_aside)
        return LandmarksFault::nose_beside_eyes;
    return LandmarksFault::none;
}

std::optional<DetectedFace> SurestPlausibleFace(std::span<const FaceCandidate> candidates)
{
    const FaceCandidate* surest = nullptr;
    for (const FaceCandidate& candidate : candidates) {
        if (CheckFaceLandmarks(candidate.landmarks) != LandmarksFault::none)
            continue;
        if (!surest || candidate.face.score > surest->face.score)
            surest = &candidate;
    }
    if (!surest)
        return std::nullopt;
    return surest->face;
}

QTransform TurnAbout(QPointF centre, double degrees, QPointF centre_there)
{
    // Row vectors: the first factor applies first.
    return QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform().rotate(degrees)
           * QTransform::fromTranslate(centre_there.x(), centre_there.y());
}

QSize TurnedSize(QSize size, double degrees)
{
    const double turn = degrees * std::numbers::pi / 180;
    const double c = std::abs(std::cos(turn));
    const double s = std::abs(std::sin(turn));
    return QSize(static_cast<int>(std::ceil(size.width() * c + size.height() * s - 1e-9)),
                 static_cast<int>(std::ceil(size.width() * s + size.height() * c - 1e-9)));
}

DetectedFace FaceTurnedBack(const DetectedFace& found, const QTransform& turn)
{
    const QTransform back = turn.inverted();
    DetectedFace face = found;
    face.left_eye = back.map(found.left_eye);
    face.right_eye = back.map(found.right_eye);
    face.eyes_distance = Length(face.left_eye - face.right_eye);
    // A turn keeps sizes; a scaled copy's box is scaled back with it.
    const double scale = std::sqrt(std::abs(back.determinant()));
    const QSizeF size = found.bounds.size() * scale;
    const QPointF centre = back.map(found.bounds.center());
    face.bounds = QRectF(centre - QPointF(size.width(), size.height()) / 2, size);
    return face;
}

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
