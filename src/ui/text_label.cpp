// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/text_label.h"

#include <QFontMetricsF>
#include <QPainter>

// Draws one line of bold text fitted to its box: the height gives the font size, the width where
// the text is cut. Both are worked out at each painting, so a resize needs no extra step.
TextLabel::TextLabel(const QString& name, QGraphicsItem* parent) : SizedItem(parent)
{
    setObjectName(name);
    setAcceptedMouseButtons(Qt::NoButton);
}

void TextLabel::SetText(const QString& text)
{
    text_ = text;
    update();
}

QFont TextLabel::Font() const
{
    QFont font;
    // A box 25 high gives 17; the floor of 1 covers a box without height, as Qt wants a pixel size
    // above zero.
    font.setPixelSize(std::max(1, int(Height() * 0.7)));
    font.setBold(true);
    return font;
}

QString TextLabel::ShownText() const
{
    return QFontMetricsF(Font()).elidedText(text_, Qt::ElideRight, Width());
}

void TextLabel::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setFont(Font());
    painter->setPen(QColor(0x6A, 0x2C, 0x4E));
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}
