// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/stopwatch.h"

// Sums finished runs in accumulated_ and adds the current run from started_at_ while running, so
// pauses do not count and a repeated Start or Stop changes nothing.
void Stopwatch::Start()
{
    if (running_)
        return;
    started_at_ = clock_->NowMs();
    running_ = true;
}

void Stopwatch::Stop()
{
    if (!running_)
        return;
    accumulated_ += clock_->NowMs() - started_at_;
    running_ = false;
}

void Stopwatch::Reset()
{
    running_ = false;
    accumulated_ = 0;
}

qint64 Stopwatch::ElapsedMilliseconds() const
{
    return accumulated_ + (running_ ? clock_->NowMs() - started_at_ : 0);
}
