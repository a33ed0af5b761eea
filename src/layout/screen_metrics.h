#pragma once

#include <optional>

// The numbers every placement is computed from: the area the scene is laid out
// in, the screen's scale and orientation, and the fixed proportions of the doll.
struct ScreenMetrics {
    double layout_width = 0;
    double layout_height = 0;
    double layout_aspect = 0;
    double screen_scale = 1.0;
    int is_landscape = 1;
    int device_class = 0;  // 1 desktop, 2 tablet, 3 phone, 0 other
    double title_bar_height = 0;
    int laid_out_orientation = -1;

    // Fixed proportions of the scene.
    static constexpr double doll_aspect = 219.0 / 320.0;  // 0.684375
    double doll_height_ratio = 0.56;
    double background_depth_scale = (11.0 + 10.0 - 2.0) / 11.0;
    double background_aspect = 1.0;
    static constexpr double eyes_anchor_x = 0.532;
    static constexpr double eyes_anchor_y = 0.382;
    static constexpr double face_axis_x = 0.526;
    static constexpr double colored_eyes_anchor_y = 0.384;
    static constexpr double lips_anchor_y = 0.492;
    static constexpr double lips_scale = 1.1;
    static constexpr double start_pulse_unit = 0.0014;
};

enum class ScreenOrientation { portrait, landscape, inverted_portrait, inverted_landscape };

// What the window and the screen report at the moment of a reading.
struct WindowReadings {
    int width = 0;  // outer size
    int height = 0;
    int client_width = 0;
    int client_height = 0;
    bool maximized = false;
    std::optional<ScreenOrientation> orientation;  // none: no screen service
    std::optional<double> screen_scale;
};

// Refreshes orientation, layout size, scale and aspect from the readings.
void GetScreenSize(ScreenMetrics& metrics, const WindowReadings& readings);

inline double ToDouble(int value) { return static_cast<double>(value); }

// To the nearest integer, ties to even (10.5 -> 10, 11.5 -> 12).
int RoundHalfEven(double value);
// Integer halving toward zero (-7 -> -3).
inline int HalfTowardZero(int value) { return value / 2; }

// Aspect of a size, 1 when the height is 0.
inline double AspectOf(double width, double height) { return height != 0 ? width / height : 1.0; }

// Top-left corner that centres a window on the screen; negative when the window is larger.
struct WindowPosition {
    int left;
    int top;
};
WindowPosition CentredWindowPosition(double screen_width, double screen_height, int window_width, int window_height);
