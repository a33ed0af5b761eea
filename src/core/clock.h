// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QtGlobal>

// A monotonic millisecond clock. The game reads time only through this, so a
// test can drive every stopwatch and timer handler by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual qint64 NowMs() const = 0;
};

// The real clock: a steady clock that never jumps with the wall time.
class SteadyClock final : public Clock {
public:
    qint64 NowMs() const override;
    static const SteadyClock& Instance();
};
