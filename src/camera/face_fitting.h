// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
// (placeholder until the fitting lands)
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTransform>

#include <optional>

struct DetectedFace {
    QRectF bounds;
    QPointF left_eye, right_eye;
    double eyes_distance = 0;
    double score = 0;
};

struct FaceFit {
    double angle = 0;
    double scale = 1;
    double tx = 0, ty = 0;
    QRectF fitted_draw_rect;
    QTransform transform;
};

std::optional<FaceFit> FitDetectedFaceIntoHairstyle(QPointF left_eye, QPointF right_eye, const QRectF& face_bounds,
                                                    const QRectF& eyes_box, QSize picture);
QImage PaintFittedPhoto(const QImage& photo, const FaceFit& fit);
