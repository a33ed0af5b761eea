// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRectF>
#include <QSize>
#include <optional>

// What the camera tells the layout about its frames.
struct CameraRectInput {
    bool has_capture_settings = false;       // the camera offers at least one capture setting
    bool camera_active = false;
    QSize active_capture_size;               // the running camera's current setting
    QSize camera_capture_size;               // the size last read from it (0 x 0 at start)
    int is_landscape = 1;                    // read for the record: frames keep their size in either
    int background_bitmap_width = 0;         // the background picture the frames are drawn into
    int background_bitmap_height = 0;
};

// Where a camera frame is drawn: the frame fills the background picture's
// height, keeps its proportions and is centred; a frame wider than the picture
// is squeezed into its width.
struct CameraDrawRects {
    QSize camera_capture_size;  // remembered for the next call with the camera stopped
    int camera_frame_width = 0;
    int camera_frame_height = 0;
    double camera_aspect = 16.0 / 9.0;
    double camera_draw_left = 0;
    double camera_draw_right = 0;
    QRectF camera_frame_rect;  // (0, 0, frame width, frame height)
    QRectF camera_draw_rect;   // (left, 0) .. (right, background height)
};

// None when the camera offers no capture setting (nothing changes). With the
// camera stopped the last size read from it is used; 0 x 0 falls back to 16:9.
std::optional<CameraDrawRects> GetCameraRectSize(const CameraRectInput& camera);
