// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/screen_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Turns window readings into layout metrics and fits the first window into the free screen area.
// Rounding here sends ties to the even number and never leaves the int range, with NaN becoming 0.
int RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    // std::nearbyint follows the rounding mode, which may have been changed; do
    // the ties ourselves.
    const double floor = std::floor(value);
    const double fraction = value - floor;
    double rounded = floor;
    // 2.5 stays 2 and 3.5 becomes 4; -2.5 has floor -3, which is odd, so it becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0))
        rounded = floor + 1.0;
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    // Limits are applied before the cast, since casting an out-of-range double to int is
    // undefined; infinities end here too.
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
    // Without a new reading the stored scale is checked as well, because it divides below.
    m.screen_scale = UsableScale(m.screen_scale);
    const int k = r.maximized ? 2 : 1;
    // Needs the height and scale set above, and must precede the aspect. Maximized, a bar of 32 at
    // scale 1.25 adds 51.2, rounded to 51.
    m.layout_height += RoundHalfEven(k * m.title_bar_height / m.screen_scale);
    m.layout_aspect = AspectOf(m.layout_width, m.layout_height);
}

WindowGeometry FirstWindowGeometry(int content_width, int content_height, const ScreenArea& free_area,
                                   int frame_width, int frame_height)
{
    WindowGeometry at{0, 0, content_width, content_height};
    const int room_width = free_area.width - frame_width;
    const int room_height = free_area.height - frame_height;
    if (content_width > 0 && content_height > 0 && room_width > 0 && room_height > 0 &&
        (content_width > room_width || content_height > room_height)) {
        // The smaller ratio fits both directions: 1000 by 800 in a room of 500 by 600 shrinks by
        // 0.5 to 500 by 400.
        const double shrink = std::min(double(room_width) / content_width, double(room_height) / content_height);
        at.width = std::min(room_width, std::max(1, int(std::lround(content_width * shrink))));
        at.height = std::min(room_height, std::max(1, int(std::lround(content_height * shrink))));
    }
    // Centres the window including its frame.
    at.left = free_area.x + HalfTowardZero(free_area.width - (at.width + frame_width));
    at.top = free_area.y + HalfTowardZero(free_area.height - (at.height + frame_height));
    return at;
}
