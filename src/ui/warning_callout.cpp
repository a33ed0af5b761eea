// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/warning_callout.h"

#include <QPainter>
#include <QPainterPath>

// Draws the speech bubble as one outline, body and pointer together, with the message shrunk to
// fit inside. The item's origin is the top left corner of the body whichever way the pointer
// faces, so an upward pointer lies at negative y.
WarningCallout::WarningCallout(QGraphicsItem* parent) : QGraphicsObject(parent)
{
    setObjectName(QStringLiteral("WarningCalloutRectangle"));
    setAcceptedMouseButtons(Qt::NoButton);
}

void WarningCallout::SetWarningText(const QString& text)
{
    text_ = text;
    update();
}

void WarningCallout::SetPointerUp(bool up)
{
    if (up == pointer_up_)
        return;
    // Must come before pointer_up_ changes, because boundingRect() depends on it and the scene has
    // to learn of the old bounds first.
    prepareGeometryChange();
    pointer_up_ = up;
}

QRectF WarningCallout::boundingRect() const
{
    // The margin of 2 on each side leaves room for the outline, whose pen is 2 wide and centred on
    // the edge. Vertically this gives -2 to 253 pointing down and -13 to 242 pointing up.
    const double top = pointer_up_ ? -pointer_length : 0;
    return QRectF(-2, top - 2, width + 4, height + pointer_length + 4);
}

void WarningCallout::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*)
{
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0, 0, width, height), corner_radius, corner_radius);
    QPainterPath pointer;
    // The pointer's base lies 1 inside the body so that the two shapes overlap and unite without a
    // line between them.
    const double base = pointer_up_ ? 1 : height - 1;
    const double tip = pointer_up_ ? -pointer_length : height + pointer_length;
    pointer.moveTo(width / 2 - pointer_width / 2, base);
    pointer.lineTo(width / 2, tip);
    pointer.lineTo(width / 2 + pointer_width / 2, base);
    pointer.closeSubpath();
    bubble = bubble.united(pointer);
    painter->setPen(QPen(QColor(0xE0, 0x9A, 0xB4), 2));
    painter->setBrush(Qt::white);
    painter->drawPath(bubble);

    // The messages are written with CR LF; the bubble breaks lines itself too.
    QString text = text_;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QFont font = painter->font();
    font.setPixelSize(15);
    painter->setFont(font);
    painter->setPen(QColor(0x5A, 0x2E, 0x45));
    const QRectF area(14, 14, width - 28, height - 28);
    // Shrink a long message until it fits the bubble.
    for (int size = 15; size >= 8; --size) {
        // The text area is 212 by 212. A message still too large at 8 pixels is drawn at that size
        // anyway.
        font.setPixelSize(size);
        painter->setFont(font);
        const QRectF needed = painter->boundingRect(area, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (needed.height() <= area.height() && needed.width() <= area.width())
            break;
    }
    painter->drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}
