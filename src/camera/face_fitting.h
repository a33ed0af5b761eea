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
#include <span>

// A face as the detector reports it, in the picture's pixels (Qt's convention:
// pixel (i, j) covers [i, i + 1) x [j, j + 1)). Which eye is called left is the
// detector's choice; the fitting uses them as reported.
struct DetectedFace {
    QRectF bounds;
    QPointF left_eye, right_eye;
    double eyes_distance = 0;
    double score = 0;  // the detector's confidence
};

// The landmarks that tell a face from a pattern the detector took for one, in
// the pixels of the picture it was found in. The eyes as in DetectedFace.
struct FaceLandmarks {
    QRectF bounds;
    QPointF left_eye, right_eye;
    QPointF nose;   // its tip
    QPointF mouth;  // the middle of the lips
};

// Why landmarks do not make a face; `none` when they do.
enum class LandmarksFault {
    none,
    eye_outside_box,
    eyes_too_close,  // for the size of the box
    eyes_too_far,
    too_tilted,  // the eyes' line is steeper than a tilted head's
    nose_not_below_eyes,
    mouth_not_below_nose,
    nose_beside_eyes,  // farther to one side than a head turned away puts it
};

// The tolerances: an eye may stand this much of the box's width outside it;
// the eyes' distance lies within these parts of the box's width (0.5 for the
// test portrait looking ahead, less for a face turned away); the eyes' line
// at most this steep; the nose and mouth below the eyes and each other by
// these parts of the eyes' distance, measured across the eyes' line, so a
// tilted head counts.
inline constexpr double landmarks_box_margin = 0.1;
inline constexpr double landmarks_min_eyes_part = 0.25;
inline constexpr double landmarks_max_eyes_part = 0.8;
inline constexpr double landmarks_max_tilt_degrees = 40;
inline constexpr double landmarks_min_nose_depth = 0.15;
inline constexpr double landmarks_max_nose_depth = 1.3;
inline constexpr double landmarks_min_mouth_below_nose = 0.1;
inline constexpr double landmarks_max_mouth_depth = 2.0;
inline constexpr double landmarks_max_nose_aside = 0.75;

// Whether landmarks have a face's shape: eyes in the box, apart as a face's
// are for its box, level within a tilted head's turn, above the nose, which
// is above the mouth and not far to a side. Numbers that are not finite are
// no face.
LandmarksFault CheckFaceLandmarks(const FaceLandmarks& landmarks);

// A face the detector found, with its landmarks where it was found.
struct FaceCandidate {
    DetectedFace face;  // in the photo's pixels
    FaceLandmarks landmarks;
};

// The most confident candidate whose landmarks have a face's shape; none when
// no candidate has. A higher-scoring pattern never wins over a face.
std::optional<DetectedFace> SurestPlausibleFace(std::span<const FaceCandidate> candidates);

// Where a point of a picture lands in a copy of it turned by `degrees`
// (clockwise on screen, as QTransform::rotate) about `centre`, which lands at
// `centre_there`.
QTransform TurnAbout(QPointF centre, double degrees, QPointF centre_there);
// The size of a copy that holds the whole of a picture of `size` turned by `degrees`.
QSize TurnedSize(QSize size, double degrees);
// A face found in a copy made through `turn`, back in the picture's pixels:
// its eyes turned back, its box of the same size about its turned-back centre.
DetectedFace FaceTurnedBack(const DetectedFace& found, const QTransform& turn);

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
