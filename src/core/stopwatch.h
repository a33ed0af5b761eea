// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"

// A resettable millisecond stopwatch: elapsed time accumulates while it runs.
class Stopwatch {
public:
    explicit Stopwatch(const Clock& clock = SteadyClock::Instance()) : clock_(&clock) {}

    void Start();
    void Stop();
    void Reset();
    void Restart() { Reset(); Start(); }
    bool IsRunning() const { return running_; }
    qint64 ElapsedMilliseconds() const;

private:
    const Clock* clock_;
    bool running_ = false;
    qint64 started_at_ = 0;
    qint64 accumulated_ = 0;
};
