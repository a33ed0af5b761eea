// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/control_snapshot.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <cmath>

ControlSnapshot SnapshotOfControl(QGraphicsItem& control)
{
    const QRectF rect = control.boundingRect();
    if (rect.isEmpty())
        return {};
    // Drawn with the control's own scene transform moved by whole pixels, so
    // every rounding to the pixel grid falls as it does in the window.
    const QTransform to_scene = control.sceneTransform();
    const QRectF on_screen = to_scene.mapRect(rect);
    const QPoint at(int(std::floor(on_screen.left())), int(std::floor(on_screen.top())));
    const QSize size(int(std::ceil(on_screen.right())) - at.x() + 1, int(std::ceil(on_screen.bottom())) - at.y() + 1);
    QImage shot(size, QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setTransform(to_scene * QTransform::fromTranslate(-at.x(), -at.y()));
    painter.setOpacity(control.effectiveOpacity());
    QStyleOptionGraphicsItem option;
    option.exposedRect = rect;
    control.paint(&painter, &option, nullptr);
    painter.end();
    return {shot, at};
}
