// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGraphicsObject>

// A scene item with the game's own size and position: its drawn area is
// (0, 0, Width, Height) in its own coordinates.
class SizedItem : public QGraphicsObject {
    Q_OBJECT

public:
    using QGraphicsObject::QGraphicsObject;

    double Width() const { return width_; }
    double Height() const { return height_; }
    void SetSize(double width, double height)
    {
        if (width == width_ && height == height_)
            return;
        prepareGeometryChange();
        width_ = width;
        height_ = height;
        Resized();
    }
    double X() const { return pos().x(); }
    double Y() const { return pos().y(); }
    void SetPosition(double x, double y) { setPos(x, y); }

    QRectF boundingRect() const override { return QRectF(0, 0, width_, height_); }

protected:
    // After every change of size.
    virtual void Resized() {}

private:
    double width_ = 0;
    double height_ = 0;
};
