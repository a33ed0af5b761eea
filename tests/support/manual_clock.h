// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"

// A clock that moves only when the test says so.
class ManualClock final : public Clock {
public:
    qint64 NowMs() const override { return now_; }
    void Advance(qint64 ms) { now_ += ms; }
    void Set(qint64 ms) { now_ = ms; }

private:
    qint64 now_ = 1'000'000;
};
