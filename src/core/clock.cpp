// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/clock.h"

#include <chrono>

// Reads the steady clock in whole milliseconds; its epoch is unspecified, so only differences
// between two readings mean anything.
qint64 SteadyClock::NowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

const SteadyClock& SteadyClock::Instance()
{
    static const SteadyClock clock;
    return clock;
}
