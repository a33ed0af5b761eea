// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a photographed face is turned, scaled and moved so that its eyes sit
// where the doll's eyes are (the eyes box, camera/doll_snapshot). Pure
// geometry on Qt's value types.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <optional>

// A face as the detector reports it, in the picture's pixels (Qt's convention:
// pixel (i, j) covers [i, i + 1) x [j, j + 1)). Which eye is called left is the
// detector's choice; the fitting uses them as reported.
struct DetectedFace {
    QRectF bounds;
    QPointF left_eye, right_eye;
    double eyes_distance = 0;
    double score = 0;  // the detector's confidence
};

// The turn, scale and move that put a photographed face into the hairstyle.
// A point p of the photo lands at scale * rotate(angle, p + pre_shift) +
// (tx, ty); `transform` is that map after the pre-shift, and drawing the photo
// into fitted_draw_rect through it does the whole.
struct FaceFit {
    double angle = 0;  // radians
    double scale = 1;
    double tx = 0;
    double ty = 0;
    QPointF pre_shift;  // (dx, dy): makes the turn go about the face's centre
    QRectF fitted_draw_rect;
    QTransform transform;  // rotation x scaling x translation, Qt's row-vector order
};

// Eyes closer than this are taken as one point (a detector without landmarks
// reports both eyes at the same place): such a face is not fitted.
inline constexpr double fit_min_eyes_distance = 2.0;
// The scale is kept within these bounds (see FitDetectedFaceIntoHairstyle).
inline constexpr double fit_min_scale = 0.05;
inline constexpr double fit_max_scale = 20.0;

// The fit for eyes left_eye and right_eye of a face with the given bounds, into
// eyes_box, for a photo of background_size. The eyes come out level, 0.7 of
// the box's width apart, their midpoint on the box's centre; the photo turns
// about the face's centre. Eyes straight above one another turn by a quarter
// turn at scale 1. None (the photo stays as it is) when the eyes are less than
// fit_min_eyes_distance apart or an input is not a finite number.
std::optional<FaceFit> FitDetectedFaceIntoHairstyle(QPointF left_eye, QPointF right_eye, const QRectF& face_bounds,
                                                    const QRectF& eyes_box, QSizeF background_size);

// The fitted photo: a picture of the photo's size, opaque black, with the
// photo drawn through the fit. high_speed leaves out smoothing, as the game's
// other photo drawing does.
QImage PaintFittedPhoto(const QImage& photo, const FaceFit& fit, bool high_speed = true);
