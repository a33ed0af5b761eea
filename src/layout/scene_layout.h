// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scene's layout for the current window, as a pure computation.
//
// The window's resize handler refreshes the metrics, gathers what the layout
// needs to know (the flags it remembered last time, whether the start screen
// is up, the camera's state, the pixel sizes of the pictures it divides by,
// the card strip's slots) and calls LayOutScene. The result says everything
// that must be set, in the order it must be set: the background plane, the
// doll layer and, unless the start screen is up, the card and tools layers,
// the doll's pictures, the round icons and the card row; and it says when the
// background must be loaded again, cleared for the camera, or when a photo and
// the camera resolution are due again. Nothing here touches a window: the
// same numbers come out of a test.

#include "layout/card_row_layout.h"
#include "layout/control_placement.h"
#include "layout/screen_metrics.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QtGlobal>
#include <array>
#include <optional>

// What the layout remembers from one pass to the next.
struct SceneLayoutState {
    double doll_width = 0;  // the doll layer's nominal size
    double doll_height = 0;
    int narrow_layout = 0;         // 1 while the window is narrower than the doll's proportions
    int narrow_layout_before = 0;  // narrow_layout of the previous pass
    bool doll_layer_primed = false;  // the first wide layout after the start screen has been done
    qint32 lips_width = 0;
    qint32 lips_height = 0;
    qint32 lips_x = 0;
    qint32 lips_y = 0;
    qint32 start_pulse_min_width = 0;
    qint32 start_pulse_max_height = 0;
};

// Pixel sizes of the pictures the layout divides by. An empty size (0 in either
// direction) leaves the control that depends on it as it was.
struct ScenePictureSizes {
    QSize body;          // BlackSkinRectangle's picture
    QSize face;          // FaceRectangle's picture
    QSize eyes;          // EyesRectangle's picture
    QSize colored_eyes;  // ColoredEyesRectangle's picture
    QSize lips_bitmap;   // lips_bitmap_width x lips_bitmap_height
    QSize hair_viewer;   // HairImageViewer's picture
};

struct SceneLayoutInput {
    bool start_screen_up = false;  // StartImageTimer is running
    bool camera_active = false;
    bool camera_mode = false;
    bool camera_has_capture_settings = false;
    ScenePictureSizes pictures;
    CardRowParameters card_strip;  // strip_layout_width is set by the layout (the window's width)
};

// The start screen: only the background plane and the doll layer, the doll
// layer centred in the window.
struct StartScreenPlacement {
    QSizeF background_plane_size;
    QSizeF doll_layer_size;
    double doll_width = 0;
    double doll_height = 0;
};

// Everything one layout pass sets. Positions of screen layers are their
// centres in window pixels; positions inside the doll layer are top-left
// corners relative to it.
struct SceneLayout {
    QSizeF background_plane_size;  // the plane stays at X = 0, Y = 0
    QPointF doll_layer_position;  // centre (on the start screen: the window's centre)
    QSizeF doll_layer_size;
    bool reload_background = false;  // the game's background again (camera mode keeps its own picture)
    bool start_screen = false;       // the layout ends after the doll layer

    QSizeF card_layout_size;  // HairStylesLayout3D at X = 0, Y = 0
    QSizeF tools_layer_size;  // ToolsLayer3D at X = 0, Y = 0
    bool clear_background_to_black = false;  // the camera is running: frames land on black
    bool camera_resolution_due = false;      // SetDefaultOrCustomCameraResolution, then GetCameraRectSize

    std::optional<double> hair_viewer_bitmap_scale;  // none: keep the viewer's scale
    QRectF full_picture_rect;                        // the doll's layers that cover it all
    std::optional<QRect> lips_rect;                  // LipsRectangle; none: keep it
    std::optional<QRectF> eyes_rect;                 // EyesRectangle; none: keep it
    std::optional<QRectF> colored_eyes_rect;         // ColoredEyesRectangle; none: keep it

    ControlPlacementFrame control_placement;  // the control placement runs here
    bool photo_redraw_due = false;  // the screen turned under a photo: redraw it and fit the face again
    int laid_out_orientation = -1;
    CardRowLayout card_row;  // ResizeCards, applied last

    SceneLayoutState state;  // the flags and numbers to remember
};

// The start screen's background plane and doll layer; also used once when the
// engine starts, before the first layout.
StartScreenPlacement PlaceStartScreen(const ScreenMetrics& metrics);

// How far the start picture pulses, from the doll layer's height: it shrinks
// until narrower than `min_width` and grows until higher than `max_height`.
struct StartPulseBounds {
    qint32 min_width = 0;
    qint32 max_height = 0;
};
StartPulseBounds StartPulseBoundsFor(double doll_layer_height);

// LipsRectangle in whole pixels: scaled with the body picture and 1.1 larger,
// centred on the face axis at the lips' height (rounded half-even, the
// half-size subtracted halved toward zero). None while the body or lips
// picture is empty.
std::optional<QRect> LayOutLips(QSize body_picture, QSize lips_bitmap, QSizeF doll_layer);

// One layout pass for metrics refreshed by GetScreenSize. The caller checks
// that the engine has started.
SceneLayout LayOutScene(const ScreenMetrics& metrics, const SceneLayoutState& state, const SceneLayoutInput& input);
