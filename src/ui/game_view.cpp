// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/game_view.h"

#include "layout/screen_metrics.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QGraphicsView>
#include <QPainter>
#include <QRegion>

#include <cmath>

void GameGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect)
{
    const QRectF opaque = backdrop_ ? backdrop_->OpaqueSceneRect() : QRectF();
    const QTransform to_device = painter->worldTransform();
    if (opaque.isEmpty() || to_device.type() > QTransform::TxScale) {
        QGraphicsScene::drawBackground(painter, rect);
        return;
    }
    // Only whole pixels the plane paints are left out (it rounds its own edges to the nearest).
    const QRectF on_device = to_device.mapRect(opaque);
    const QRect covered(QPoint(int(std::ceil(on_device.left())), int(std::ceil(on_device.top()))),
                        QPoint(int(std::floor(on_device.right())) - 1, int(std::floor(on_device.bottom())) - 1));
    const QRegion rest = QRegion(to_device.mapRect(rect).toAlignedRect()) - QRegion(covered);
    painter->save();
    painter->resetTransform();
    for (const QRect& part : rest)
        painter->fillRect(part, backgroundBrush());
    painter->restore();
}

void SetUpGameView(QGraphicsView& view)
{
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // No smooth filter for the whole view: every picture is drawn 1:1 from its
    // copy scaled once, and with the filter on the raster engine blends each of
    // them on its thread pool. A picture under a perspective asks for it itself.
    view.setRenderHints(QPainter::Antialiasing);
    view.setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    view.setOptimizationFlags(QGraphicsView::DontSavePainterState);
    // The scene's own background colour fills every part the view paints, so
    // the viewport's fill beneath it would be a second fill of each frame.
    view.viewport()->setAutoFillBackground(false);
    view.viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    view.setMouseTracking(true);
    // A finger is the mouse Qt makes of the first touch point: no item takes
    // touch events, so nothing hears a touch twice and a second finger is unseen.
}

GameScene MakeGameScene(QGraphicsView& view, QColor colour, QSizeF design, double doll_layer_height)
{
    GameScene made;
    made.scene = new GameGraphicsScene(&view);
    made.scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    made.scene->setBackgroundBrush(colour);
    view.setScene(made.scene);

    made.OutputImageLayer3D = new SceneLayer(QStringLiteral("OutputImageLayer3D"));
    made.OutputImageLayer3D->SetZ(0);
    made.scene->addItem(made.OutputImageLayer3D);
    made.HairStylesLayout3D = new SceneLayer(QStringLiteral("HairStylesLayout3D"));
    made.HairStylesLayout3D->setZValue(100);
    made.scene->addItem(made.HairStylesLayout3D);
    made.ToolsLayer3D = new SceneLayer(QStringLiteral("ToolsLayer3D"));
    made.ToolsLayer3D->setZValue(200);
    made.scene->addItem(made.ToolsLayer3D);
    made.OutputImageLayer3D->SetSize(doll_layer_height * ScreenMetrics::doll_aspect, doll_layer_height);
    made.OutputImageLayer3D->SetPosition(design.width() / 2, design.height() / 2);
    for (SceneLayer* full : {made.ToolsLayer3D, made.HairStylesLayout3D}) {
        full->SetSize(design.width(), design.height());
        full->SetPosition(design.width() / 2, design.height() / 2);
    }
    return made;
}
