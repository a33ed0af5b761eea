// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/screen_metrics.h"

#include <cmath>
#include <limits>

// Turns what the window and screen report into the numbers a layout is computed from, and centres
// a window. GetScreenSize updates the metrics in place, in a fixed order: size, usable scale,
// title bar added to the height, then the aspect of that final size. Fractional pixels share one
// rounding.
int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // std::nearbyint follows the rounding mode, which may have been changed; do
    // the ties ourselves.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    // fmod keeps the sign, so oddness is tested against 0: -2.5 has floor -3 and remainder -1, and
    // becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        rounded = floor + 1.0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Clamped before the cast, which is undefined outside the range of int; infinities end here
    // too.
    if (rounded <= lowest)
        return std::numeric_limits<int>::min();
    if (rounded >= highest)
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

namespace {
// The platform may report a scale of 0 (or nothing sensible); a layout needs a positive one.
double UsableScale(double scale)
{
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}
}  // namespace

void GetScreenSize(ScreenMetrics& m, const WindowReadings& r)
{
    if (r.orientation) {
        switch (*r.orientation) {
        case ScreenOrientation::portrait:
        case ScreenOrientation::inverted_portrait: m.is_landscape = 0; break;
        case ScreenOrientation::landscape:
        case ScreenOrientation::inverted_landscape: m.is_landscape = 1; break;
        }
    }
    if (m.device_class == 1) {
        m.layout_width = r.width;
        m.layout_height = r.height;
    } else {
        m.layout_width = r.client_width;
        m.layout_height = r.client_height;
    }
    if (r.screen_scale)
        m.screen_scale = UsableScale(*r.screen_scale);
    // Also covers a scale kept from an earlier call, since the next step divides by it.
    m.screen_scale = UsableScale(m.screen_scale);
    const int k = r.maximized ? 2 : 1;
    // The height was set afresh above, so repeated calls do not add up. Doubling comes before
    // rounding: 32 at scale 1.25 adds 26, maximized 51.
    m.layout_height += RoundHalfEven(k * m.title_bar_height / m.screen_scale);
    m.layout_aspect = AspectOf(m.layout_width, m.layout_height);
}

WindowPosition CentredWindowPosition(double screen_width, double screen_height, int window_width, int window_height)
{
    return {HalfTowardZero(RoundHalfEven(screen_width) - window_width),
            HalfTowardZero(RoundHalfEven(screen_height) - window_height)};
}
