// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/face_fitting.h"

#include <QPainter>
#include <cmath>

std::optional<FaceFit> FitDetectedFaceIntoHairstyle(QPointF L, QPointF R, const QRectF& B, const QRectF& T, QSize wh)
{
    if (QLineF(L, R).length() < 2)
        return std::nullopt;
    FaceFit f;
    f.angle = L.x() != R.x() ? -std::atan((L.y() - R.y()) / (L.x() - R.x())) : M_PI / 2;
    f.scale = L.x() != R.x() ? std::abs(T.width() * 0.7 / (L.x() - R.x())) : 1;
    f.tx = T.center().x() - f.scale * (L.x() + R.x()) / 2;
    f.ty = T.center().y() - f.scale * (L.y() + R.y()) / 2;
    const double cx = B.center().x(), cy = B.center().y();
    const double dx = std::cos(f.angle) * cx + std::sin(f.angle) * cy - cx;
    const double dy = std::cos(f.angle) * cy - std::sin(f.angle) * cx - cy;
    f.fitted_draw_rect = QRectF(dx, dy, wh.width(), wh.height());
    const double c = std::cos(f.angle), s = std::sin(f.angle);
    f.transform = QTransform(c * f.scale, s * f.scale, -s * f.scale, c * f.scale, f.tx, f.ty);
    return f;
}

QImage PaintFittedPhoto(const QImage& photo, const FaceFit& fit)
{
    QImage out(photo.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setTransform(fit.transform);
    p.drawImage(fit.fitted_draw_rect, photo, QRectF(photo.rect()));
    return out;
}
