// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/start_marks.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace start_marks {

namespace {

// Prints to stderr how long after a given start a named point was reached. The start is read from
// the environment once and kept; a mark subtracts it from the monotonic clock.
long long Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

// Zero when no bench asked for the marks.
long long StartedAt()
{
    static const long long started_at = [] {
        const char* text = std::getenv("CURLYWINK_START_CLOCK");
        return text ? std::atoll(text) : 0LL;
    }();
    return started_at;
}

}  // namespace

void Mark(const char* what)
{
    const long long started_at = StartedAt();
    if (started_at <= 0)
        return;
    // Nanoseconds divided by 1e6 give milliseconds: 2,500,000 prints as 2.50.
    std::fprintf(stderr, "start-mark %.2f %s\n", double(Now() - started_at) / 1e6, what);
}

}  // namespace start_marks
