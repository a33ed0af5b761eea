#include "layout/screen_metrics.h"

#include <cmath>

int RoundHalfEven(double value)
{
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode is ties-to-even
}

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
        m.screen_scale = *r.screen_scale > 0 ? *r.screen_scale : 1.0;
    const int k = r.maximized ? 2 : 1;
    m.layout_height += RoundHalfEven(k * m.title_bar_height / m.screen_scale);
    m.layout_aspect = AspectOf(m.layout_width, m.layout_height);
}

WindowPosition CentredWindowPosition(double screen_width, double screen_height, int window_width, int window_height)
{
    return {HalfTowardZero(RoundHalfEven(screen_width) - window_width),
            HalfTowardZero(RoundHalfEven(screen_height) - window_height)};
}
