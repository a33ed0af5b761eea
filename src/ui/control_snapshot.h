// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>

class QGraphicsItem;

// A control as the window shows it: its picture with its effects and its own
// opacity, on transparency, pixel for pixel as the view draws it (the same
// rounding to whole pixels), and the window pixel its top-left corner lands
// on. Its children are not part of it. Null for a control without size.
struct ControlSnapshot {
    QImage picture;
    QPoint at;
};
ControlSnapshot SnapshotOfControl(QGraphicsItem& control);
