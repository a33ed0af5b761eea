// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "damage_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the two threads share: stop is atomic, and times is touched only under the mutex. The
// display connection stays local to Run, so no other thread uses it.
struct DamageWatch::Watching {
    std::atomic<bool> stop{false};
    mutable std::mutex mutex;
    std::vector<double> times;
    std::thread thread;

    void Run(unsigned long window)
    {
        Display* display = XOpenDisplay(nullptr);
        int event_base = 0;
        int error_base = 0;
        if (!display || !XDamageQueryExtension(display, &event_base, &error_base)) {
            std::fprintf(stderr, "no X DAMAGE to watch the window with\n");
            if (display)
                XCloseDisplay(display);
            return;
        }
        const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
        // Sends the request now; poll doesn't flush Xlib's buffer, so it could otherwise wait
        // there for the first 50 ms.
        XFlush(display);
        pollfd fd{ConnectionNumber(display), POLLIN, 0};
        while (!stop) {
            // The timeout bounds how long a quiet window can delay noticing stop.
            poll(&fd, 1, 50);
            while (XPending(display)) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type != event_base + XDamageNotify)
                    continue;
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                // Each rectangle is judged alone, by area: 200 x 50 counts, 99 x 100 doesn't.
                if (notify.area.width * notify.area.height < 100 * 100)
                    continue;
                // Read before locking, so a wait for the mutex doesn't shift the time.
                const double at = NowMs();
                const std::lock_guard lock(mutex);
                times.push_back(at);
            }
        }
        XDamageDestroy(display, damage);
        XCloseDisplay(display);
    }
};

DamageWatch::DamageWatch(unsigned long window) : watching_(std::make_unique<Watching>())
{
    watching_->thread = std::thread([w = watching_.get(), window] { w->Run(window); });
}

// The thread uses Watching through a plain pointer, so it must be joined before watching_ frees
// it.
DamageWatch::~DamageWatch()
{
    watching_->stop = true;
    watching_->thread.join();
}

std::vector<double> DamageWatch::Times() const
{
    const std::lock_guard lock(watching_->mutex);
    return watching_->times;
}
