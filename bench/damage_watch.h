// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

// Milliseconds on the steady clock, as NowMs() reads it on any thread.
double NowMs();

// While it lives, the times (NowMs) at which the X server reported that a
// window's pixels changed over an area of at least 100 x 100 pixels (a new
// camera picture, not a small control), read on a connection and a thread of
// its own. Apart from the game's headers: Xlib's names clash with the game's.
class DamageWatch {
public:
    explicit DamageWatch(unsigned long window);
    ~DamageWatch();
    DamageWatch(const DamageWatch&) = delete;
    DamageWatch& operator=(const DamageWatch&) = delete;
    std::vector<double> Times() const;

private:
    struct Watching;
    std::unique_ptr<Watching> watching_;
};
