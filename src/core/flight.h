// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QtGlobal>

#include <algorithm>

// A straight, even-paced flight from one point to another, timed by the game's
// clock: the tool icons and the cards fly with it, so a test moves the clock
// and a tick puts them where they are at that moment.
struct LinearFlight {
    QPointF from;
    QPointF to;
    qint64 started_ms = 0;
    int duration_ms = 300;
    bool running = false;

    void Start(QPointF start, QPointF end, qint64 now_ms)
    {
        from = start;
        to = end;
        started_ms = now_ms;
        running = true;
    }
    // How far along it is at `now_ms`, 0 .. 1.
    double Progress(qint64 now_ms) const
    {
        if (duration_ms <= 0)
            return 1.0;
        return std::clamp(double(now_ms - started_ms) / duration_ms, 0.0, 1.0);
    }
    QPointF At(qint64 now_ms) const { return from + (to - from) * Progress(now_ms); }
    bool Arrived(qint64 now_ms) const { return now_ms - started_ms >= duration_ms; }
};
