// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/sized_item.h"

#include <QColor>
#include <QImage>

class ColorPanel;
class TrackBar;

// Who hears that the player changed a value control.
class ValueChangeHandler {
public:
    virtual ~ValueChangeHandler() = default;
    virtual void ColorPanelChange(ColorPanel& panel) { (void)panel; }
    virtual void TrackBarChange(TrackBar& bar) { (void)bar; }
};

// The colour panel of the tools: a square of saturation (across) and
// brightness (up) for the chosen hue, beside a strip of every hue. It has no
// alpha: every colour it is given or gives is opaque. A press and every drag
// step report a change.
class ColorPanel : public SizedItem {
    Q_OBJECT

public:
    explicit ColorPanel(const QString& name, QGraphicsItem* parent = nullptr);

    QColor Color() const;
    // Shows a colour without reporting a change; its alpha is ignored.
    void SetColor(QColor colour);
    void SetChangeHandler(ValueChangeHandler* handler) { handler_ = handler; }

    // The picking areas in the panel's own coordinates.
    QRectF SquareRect() const;
    QRectF HueStripRect() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    enum class Grip { none, square, hue };
    void PickAt(QPointF at);

    // The colour shown; exactly the one given until the player picks another.
    QColor colour_ = QColor(255, 0, 0);
    double hue_ = 0;  // 0 .. 1
    double saturation_ = 1;
    double value_ = 1;
    Grip grip_ = Grip::none;
    QImage square_;  // the square as last drawn, remade when its hue or size changes
    double square_hue_ = -1;
    QImage strip_;
    ValueChangeHandler* handler_ = nullptr;
};

// A horizontal bar with a round thumb big enough for a small child's finger
// (its diameter is the bar's height). With tracking on, every move of the
// thumb reports a change; with it off, only the release does, once.
class TrackBar : public SizedItem {
    Q_OBJECT

public:
    TrackBar(const QString& name, double min, double max, QGraphicsItem* parent = nullptr);

    double Min() const { return min_; }
    double Max() const { return max_; }
    double Value() const { return value_; }
    // A new range, without reporting anything; the thumb stays inside it.
    void SetRange(double min, double max);
    // Moves the thumb and reports the change when it is a change.
    void SetValue(double value);
    // Moves the thumb without reporting anything.
    void SetValueWithoutEvents(double value);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool on) { tracking_ = on; }
    // The hue bar's track shows every hue.
    void SetRainbowTrack(bool on);
    void SetChangeHandler(ValueChangeHandler* handler) { handler_ = handler; }

    // The thumb's centre for a value, and the value under a point, in the bar's own coordinates.
    QPointF ThumbCentre(double value) const;
    double ValueAt(QPointF at) const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    void Drag(double value);

    double min_;
    double max_;
    double value_;
    bool tracking_ = true;
    bool rainbow_ = false;
    bool dragging_ = false;
    double value_at_press_ = 0;
    ValueChangeHandler* handler_ = nullptr;
};
