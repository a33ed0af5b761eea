// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QGraphicsObject>

// The speech bubble the game speaks through: a white rounded rectangle with
// a pointer at its bottom edge (or its top) and the message inside. Never
// takes the pointer.
class WarningCallout : public QGraphicsObject {
    Q_OBJECT

public:
    static constexpr double width = 240;
    static constexpr double height = 240;
    static constexpr double corner_radius = 20;
    static constexpr double pointer_width = 23;
    static constexpr double pointer_length = 11;

    explicit WarningCallout(QGraphicsItem* parent = nullptr);

    void SetWarningText(const QString& text);
    // Pointing up, at the doll who says it, or down as a warning does.
    void SetPointerUp(bool up);
    bool PointerUp() const { return pointer_up_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString text_ = QStringLiteral("Warning");
    bool pointer_up_ = false;
};
