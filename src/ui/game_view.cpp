// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/game_view.h"

#include "layout/screen_metrics.h"
#include "ui/scene_layer.h"

#include <QGraphicsScene>
#include <QGraphicsView>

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
    view.setMouseTracking(true);
    // A finger is the mouse Qt makes of the first touch point: no item takes
    // touch events, so nothing hears a touch twice and a second finger is unseen.
}

GameScene MakeGameScene(QGraphicsView& view, QColor colour, QSizeF design, double doll_layer_height)
{
    GameScene made;
    made.scene = new QGraphicsScene(&view);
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
