// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/scene_layout.h"

#include "layout/hair_viewer_fit.h"

#include <cmath>

namespace {
// Computes one layout pass for the doll scene from window metrics, remembered state and picture
// sizes, and returns the results without changing its inputs. The background plane comes first,
// and in start-screen and wide layouts the doll's size derives from its height; narrow layouts
// take it from the window's width. The resulting doll layer size then drives the hair scale, face
// features, lips, control frame and pulse bounds. The returned state has to be passed into the
// next pass, because the narrow and primed flags decide what that pass does.
bool IsEmpty(QSize picture) { return picture.width() <= 0 || picture.height() <= 0; }

// Vertical centre of the doll layer: a little above the middle, less so on a
// high-density screen.
double DollCentreDivisor(double layout_height, double screen_scale)
{
    // The result is over 2, which lifts the centre. With a height of 860 and scale 1 it is 2.1,
    // putting the centre near 410 instead of 430; scale 4 gives 2.05, near 420.
    return 2 + 86 / (std::sqrt(screen_scale) * layout_height);
}

// A picture whose height follows the face picture's scale, centred on an anchor of the doll layer.
std::optional<QRectF> FaceFeatureRect(QSize picture, QSize face, QSizeF doll_layer, double anchor_x, double anchor_y)
{
    // The face height is a divisor below, and so is the picture's own height, so both sizes must
    // be non-empty.
    if (IsEmpty(picture) || IsEmpty(face))
        return std::nullopt;
    const double height = ToDouble(picture.height()) * doll_layer.height() / ToDouble(face.height());
    // Width follows from the scaled height, so the picture keeps its proportions.
    const double width = ToDouble(picture.width()) * height / ToDouble(picture.height());
    return QRectF(doll_layer.width() * anchor_x - width / 2, doll_layer.height() * anchor_y - height / 2, width,
                  height);
}

}  // namespace

std::optional<QRect> LayOutLips(QSize body, QSize lips_bitmap, QSizeF doll_layer)
{
    if (IsEmpty(body) || IsEmpty(lips_bitmap))
        return std::nullopt;
    const double body_scale = doll_layer.height() / ToDouble(body.height());
    const qint32 lips_height = RoundHalfEven(ToDouble(lips_bitmap.height()) * body_scale * ScreenMetrics::lips_scale);
    // Width is taken from the already rounded height, so the proportions follow the whole-pixel
    // size. A 40 by 20 bitmap at body scale 0.5 becomes 11 high, then 40 * 11 / 20 = 22 wide.
    const qint32 lips_width =
        RoundHalfEven(ToDouble(lips_bitmap.width()) * ToDouble(lips_height) / ToDouble(lips_bitmap.height()));
    const qint32 lips_x = RoundHalfEven(doll_layer.width() * ScreenMetrics::face_axis_x) - HalfTowardZero(lips_width);
    const qint32 lips_y =
        RoundHalfEven(doll_layer.height() * ScreenMetrics::lips_anchor_y) - HalfTowardZero(lips_height);
    return QRect(lips_x, lips_y, lips_width, lips_height);
}

StartScreenPlacement PlaceStartScreen(const ScreenMetrics& m)
{
    StartScreenPlacement start;
    const double plane_height = m.layout_height * m.background_depth_scale;
    start.background_plane_size = QSizeF(m.background_aspect * plane_height, plane_height);
    start.doll_height = plane_height * m.doll_height_ratio;
    start.doll_width = ScreenMetrics::doll_aspect * start.doll_height;
    start.doll_layer_size = QSizeF(start.doll_width, start.doll_height);
    return start;
}

SceneLayout LayOutScene(const ScreenMetrics& m, const SceneLayoutState& before, const SceneLayoutInput& input)
{
    const double w = m.layout_width;
    const double h = m.layout_height;
    const double s = m.screen_scale;

    SceneLayout out;
    // Starting from the old state keeps whatever this pass doesn't compute, such as the lips
    // numbers when a picture is empty.
    out.state = before;
    out.laid_out_orientation = m.laid_out_orientation;
    SceneLayoutState& state = out.state;

    const StartScreenPlacement start = PlaceStartScreen(m);
    out.background_plane_size = start.background_plane_size;
    const double plane_height = start.background_plane_size.height();

    // Returns before the wide and narrow flags are touched, so a start-screen pass neither primes
    // the doll layer nor counts as a narrow one. Only the nominal doll size changes in the state.
    if (input.start_screen_up) {
        out.start_screen = true;
        out.doll_layer_position = QPointF(w / 2, h / 2);
        out.doll_layer_size = start.doll_layer_size;
        state.doll_width = start.doll_width;
        state.doll_height = start.doll_height;
        return out;
    }

    // Wide when the window is wider than the doll's proportions (W / H > 219 / 320),
    // compared in whole numbers so a window of exactly those proportions is narrow.
    const bool wide = w * ScreenMetrics::doll_picture_height > ScreenMetrics::doll_picture_width * h;
    // A 438 by 640 window gives 140160 on both sides of the comparison, so it takes the narrow
    // branch.
    if (wide) {
        state.doll_height = plane_height * m.doll_height_ratio;
        state.doll_width = ScreenMetrics::doll_aspect * state.doll_height;
        if (!state.doll_layer_primed) {
            // The first layout after the start screen is larger for one pass.
            const double height = m.layout_aspect > 16.0 / 9.0 ? state.doll_height : 1.2 * state.doll_height;
            // Only the layer is enlarged; the nominal size in the state isn't. Everything measured
            // from the layer, such as lips and eyes, is therefore larger in this pass too.
            out.doll_layer_size = QSizeF(2 * state.doll_width, height);
            state.doll_layer_primed = true;
        } else {
            out.doll_layer_size = QSizeF(state.doll_width, state.doll_height);
        }
        out.doll_layer_position = QPointF(w / 2, h / DollCentreDivisor(h, s));
        // Going from narrow to wide asks for the background once; clearing the flag stops later
        // wide passes from asking again.
        if (state.narrow_layout_before == 1) {
            state.narrow_layout = 0;
            out.reload_background = true;
            state.narrow_layout_before = 0;
        }
    } else {
        state.doll_width = w;
        state.doll_height = state.doll_width / ScreenMetrics::doll_aspect;
        out.doll_layer_size = QSizeF(0.97 * state.doll_width, 0.97 * state.doll_height);
        // With a divisor of exactly 2 the nominal doll would stand on the window's bottom edge:
        // height 1000 and doll 640 give centre 680, and 680 + 320 = 1000. The larger divisor
        // raises it, to about 652 at scale 1.
        out.doll_layer_position = QPointF(w / 2, (2 * h - state.doll_height) / DollCentreDivisor(h, s));
        state.narrow_layout = 1;
        state.narrow_layout_before = 1;
        out.reload_background = true;  // at every narrow layout
    }

    out.card_layout_size = QSizeF(w, h);
    out.tools_layer_size = QSizeF(w, h);
    out.clear_background_to_black = input.camera_active;
    out.camera_resolution_due = input.camera_has_capture_settings;

    const QSizeF doll_layer = out.doll_layer_size;
    const ScenePictureSizes& pictures = input.pictures;
    out.hair_viewer_bitmap_scale = ResizeOutputImageViewer(doll_layer, pictures.hair_viewer);  // it fills the doll layer
    out.full_picture_rect = QRectF(QPointF(0, 0), doll_layer);

    out.lips_rect = LayOutLips(pictures.body, pictures.lips_bitmap, doll_layer);
    if (out.lips_rect) {
        state.lips_x = out.lips_rect->x();
        state.lips_y = out.lips_rect->y();
        state.lips_width = out.lips_rect->width();
        state.lips_height = out.lips_rect->height();
    }
    out.eyes_rect = FaceFeatureRect(pictures.eyes, pictures.face, doll_layer, ScreenMetrics::eyes_anchor_x,
                                    ScreenMetrics::eyes_anchor_y);
    out.colored_eyes_rect = FaceFeatureRect(pictures.colored_eyes, pictures.face, doll_layer,
                                            ScreenMetrics::face_axis_x, ScreenMetrics::colored_eyes_anchor_y);

    // Layer size and nominal size both go in because they differ in narrow layouts (0.97) and in
    // the first wide pass.
    out.control_placement = ControlPlacementFrame{w,
                                                  h,
                                                  out.doll_layer_position.x(),
                                                  doll_layer.width(),
                                                  doll_layer.height(),
                                                  state.doll_width,
                                                  state.doll_height,
                                                  h};

    const StartPulseBounds pulse = StartPulseBoundsFor(doll_layer.height());
    state.start_pulse_min_width = pulse.min_width;
    state.start_pulse_max_height = pulse.max_height;

    // Compares with the orientation stored in the metrics, which stay unchanged here; the new
    // orientation leaves through the result.
    out.photo_redraw_due =
        input.camera_mode && !input.camera_active && m.is_landscape != m.laid_out_orientation;
    out.laid_out_orientation = m.is_landscape;

    CardRowParameters strip = input.card_strip;
    // Overwrites the caller's strip width in a copy before the cards are sized from it.
    strip.strip_layout_width = out.card_layout_size.width();
    out.card_row = ResizeCards(h, strip);
    return out;
}

StartPulseBounds StartPulseBoundsFor(double doll_layer_height)
{
    return {RoundHalfEven(doll_layer_height * ScreenMetrics::start_pulse_unit * 60),
            RoundHalfEven(doll_layer_height * ScreenMetrics::start_pulse_unit * 150)};
}
