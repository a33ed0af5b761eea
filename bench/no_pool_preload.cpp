// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// For measuring only: preloaded into the game, Qt Gui finds no global thread
// pool, so the smooth scaling and format conversions it would split over the
// pool run on the calling thread (Qt does so when there is no pool). Every
// other caller gets Qt's own pool. Used as
//   GAME_ENV="LD_PRELOAD=$PWD/build-test/bin/libcurlywink_no_pool.so" bench/tap_bench.sh
#include <QThreadPool>

#include <dlfcn.h>

#include <cstring>

QThreadPool* QThreadPool::globalInstance()
{
    using Real = QThreadPool* (*)();
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "_ZN11QThreadPool14globalInstanceEv"));
    Dl_info caller{};
    if (dladdr(__builtin_return_address(0), &caller) && caller.dli_fname && std::strstr(caller.dli_fname, "libQt6Gui"))
        return nullptr;
    return real ? real() : nullptr;
}
