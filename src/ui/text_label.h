// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ui/sized_item.h"

#include <QString>

// One line of text in the scene, as high as its box; text too long for the
// box ends in an ellipsis instead of running past it.
class TextLabel : public SizedItem {
    Q_OBJECT

public:
    explicit TextLabel(const QString& name, QGraphicsItem* parent = nullptr);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    // The text as it is drawn at the box's size now.
    QString ShownText() const;

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QFont Font() const;

    QString text_;
};
