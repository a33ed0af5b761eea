// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/camera_draw_rects.h"

#include <algorithm>

std::optional<CameraDrawRects> GetCameraRectSize(const CameraRectInput& camera)
{
    if (!camera.has_capture_settings)
        return std::nullopt;
    CameraDrawRects r;
    r.camera_capture_size = camera.camera_active ? camera.active_capture_size : camera.camera_capture_size;
    // Drawn by its real size in either orientation: a desktop camera's frames
    // are never turned, so swapping the sides in portrait would squeeze the face.
    r.camera_frame_width = r.camera_capture_size.width();
    r.camera_frame_height = r.camera_capture_size.height();
    r.camera_frame_rect = QRectF(0, 0, r.camera_frame_width, r.camera_frame_height);
    r.camera_aspect = r.camera_frame_height != 0
                          ? static_cast<double>(r.camera_frame_width) / r.camera_frame_height
                          : 16.0 / 9.0;
    const double w = camera.background_bitmap_width;
    const double h = camera.background_bitmap_height;
    const double k = h * r.camera_aspect;
    const double upper = std::max(w, 0.0);
    r.camera_draw_left = std::clamp((w - k) / 2, 0.0, upper);
    r.camera_draw_right = std::clamp((w - k) / 2 + k, 0.0, upper);
    r.camera_draw_rect = QRectF(QPointF(r.camera_draw_left, 0), QPointF(r.camera_draw_right, h));
    return r;
}
