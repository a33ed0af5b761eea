// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the doll's parts lie on the shared 803 x 1173 canvas. The game places
// the eyes, the coloured irises and the lips by fixed fractions of the doll
// layer, so the face here is built around those points.

#include "art_kit.h"
#include "layout/screen_metrics.h"

#include <QPointF>

namespace art::doll {

// The game's own anchors, so the pictures and the layout can never drift apart.
using M = ScreenMetrics;
inline constexpr double axis_x = M::face_axis_x * doll_w;  // the face's middle line
inline constexpr QPointF eyes_picture_centre{M::eyes_anchor_x * doll_w, M::eyes_anchor_y * doll_h};
inline constexpr QPointF iris_picture_centre{M::face_axis_x * doll_w, M::colored_eyes_anchor_y * doll_h};
inline constexpr QPointF lips_centre{M::face_axis_x * doll_w, M::lips_anchor_y * doll_h};
inline constexpr double lips_scale = M::lips_scale;  // the game enlarges the lips by this

// Head and face.
inline constexpr QPointF head_centre{axis_x, 452};
inline constexpr double head_rx = 196;
inline constexpr double head_ry = 200;
inline constexpr double eye_dx = 86;                          // eye centre from the middle line
inline constexpr double eye_y = M::colored_eyes_anchor_y * doll_h;  // iris centre height
inline constexpr double opening_y = eye_y - 2;
inline constexpr double opening_rx = 47;
inline constexpr double opening_ry = 55;
inline constexpr double iris_r = 37;
inline constexpr double pupil_r = 17;
inline constexpr double brow_y = 372;
inline constexpr double hairline_y = 345;                     // fringes stop above the brows
inline constexpr double cheek_y = 540;
inline constexpr double chin_y = head_centre.y() + head_ry;
// The game puts its answers below the chin it knows.
static_assert(chin_y - M::chin_anchor_y * doll_h < 1 && M::chin_anchor_y * doll_h - chin_y < 1);

// Ears and where an earring hangs from.
inline constexpr double ear_dx = 190;
inline constexpr double ear_y = 482;
inline constexpr QPointF left_lobe{axis_x - 197, 522};
inline constexpr QPointF right_lobe{axis_x + 197, 522};

// Neck, shoulders and body.
inline constexpr double neck_half = 40;
inline constexpr double neck_top = 620;
inline constexpr double shoulder_y = 712;
inline constexpr double shoulder_half = 118;
inline constexpr double necklace_y = 722;                     // where a necklace lies on the collar
inline constexpr double waist_y = 840;
inline constexpr double hip_y = 900;
inline constexpr double hip_half = 100;
inline constexpr double knee_y = 1010;
inline constexpr double foot_y = 1132;
inline constexpr double leg_dx = 48;
inline constexpr QPointF left_hand{axis_x - 166, 948};
inline constexpr QPointF right_hand{axis_x + 166, 948};

}  // namespace art::doll
