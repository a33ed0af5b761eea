// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QGraphicsScene>
#include <QSizeF>

class PictureRectangle;
class QGraphicsView;
class SceneLayer;

// The game's scene: its colour fills only what the plane behind everything
// leaves uncovered. While a camera picture covers the window, filling it
// first would cost a whole window's fill in every frame.
class GameGraphicsScene final : public QGraphicsScene {
public:
    using QGraphicsScene::QGraphicsScene;
    void SetBackdrop(const PictureRectangle* plane) { backdrop_ = plane; }

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    const PictureRectangle* backdrop_ = nullptr;
};

// The window's view: the scene drawn 1:1 in window pixels, no frame, no scroll bars.
void SetUpGameView(QGraphicsView& view);

// The scene and its three layers in front of the background plane, back to
// front: the doll, the cards, the tools (the callout and a dragged icon pass
// over the strip).
struct GameScene {
    QGraphicsScene* scene = nullptr;
    SceneLayer* OutputImageLayer3D = nullptr;
    SceneLayer* HairStylesLayout3D = nullptr;
    SceneLayer* ToolsLayer3D = nullptr;
};
// Made for the view at the design's size, the doll layer `doll_layer_height`
// high in its middle, `colour` around the background.
GameScene MakeGameScene(QGraphicsView& view, QColor colour, QSizeF design, double doll_layer_height);
