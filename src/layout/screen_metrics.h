// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// Height of the background plane per pixel of layout height, for a camera at
// camera_z looking at a plane at background_z; 1 without a camera distance.
constexpr double BackgroundDepthScale(double camera_z, double background_z)
{
    const double distance = camera_z < 0 ? -camera_z : camera_z;
    return distance != 0 ? (distance + background_z - 2.0) / distance : 1.0;
}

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

    // Fixed proportions of the scene. The doll pictures are 219 x 320; the
    // whole-number pair lets the narrow/wide test be exact at the boundary.
    static constexpr double doll_picture_width = 219.0;
    static constexpr double doll_picture_height = 320.0;
    static constexpr double doll_aspect = doll_picture_width / doll_picture_height;  // 0.684375
    // Depths of the scene: the camera looks from Z = -11 at the background plane at Z = 10.
    static constexpr double main_camera_z = -11.0;
    static constexpr double background_plane_z = 10.0;
    // The background plane has the size of the background pictures.
    static constexpr double background_design_width = 1820.0;
    static constexpr double background_design_height = 1024.0;
    double doll_height_ratio = 0.56;
    double background_depth_scale = BackgroundDepthScale(main_camera_z, background_plane_z);  // 19/11
    double background_aspect = background_design_width / background_design_height;         // 1.77734375
    static constexpr double eyes_anchor_x = 0.532;
    static constexpr double eyes_anchor_y = 0.382;
    static constexpr double face_axis_x = 0.526;
    static constexpr double colored_eyes_anchor_y = 0.384;
    static constexpr double lips_anchor_y = 0.492;
    static constexpr double chin_anchor_y = 0.556;  // the bottom of the face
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

// To the nearest integer, ties to even (10.5 -> 10, 11.5 -> 12). Values beyond
// the 32-bit range saturate; not-a-number gives 0.
int RoundHalfEven(double value);
// Integer halving toward zero (-7 -> -3).
inline int HalfTowardZero(int value) { return value / 2; }

// Aspect of a size, 1 when the height is 0.
inline double AspectOf(double width, double height) { return height != 0 ? width / height : 1.0; }

// Where the window opens: its content as designed, made smaller with its
// proportions kept where it and its frame would not fit in the screen's free
// area (the screen less its panels), and the frame centred in that area, so
// the title bar and the close button are always on the screen.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
struct WindowGeometry {
    int left = 0;  // the frame's top-left corner
    int top = 0;
    int width = 0;  // the content's size
    int height = 0;
};
WindowGeometry FirstWindowGeometry(int content_width, int content_height, const ScreenArea& free_area,
                                   int frame_width, int frame_height);
