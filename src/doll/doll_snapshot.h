// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/doll_layer_id.h"

#include <QImage>
#include <QPoint>
#include <QRectF>
#include <QSize>

#include <vector>

// What decides which layers the copy holds.
struct DollSnapshotScene {
    bool camera_mode = false;
    bool black_skin_visible = false;
    bool necklace_visible = false;
    bool coloured_hair_on = false;     // the coloured hair's fill is on
    bool coloured_hair_shown = false;  // its layer shows (without the fill it holds the plain hairstyle)
    bool coloured_eyes_on = false;  // the coloured irises' fill is on
    bool earrings_visible = false;
    bool mask_visible = false;
};

// The layers in the order they are painted. In camera mode the camera supplies
// the face, so the doll's face, eyes, body, dress and lips are left out. The
// make-up and the hat are never painted; the hairstyle is painted a second
// time under the coloured hair, and our hair accessories follow the coloured
// hair, as on the doll. Without its fill the coloured hair's layer shows the
// plain hairstyle over the hairstyle, and is painted so too.
std::vector<DollLayerId> DollSnapshotOrder(const DollSnapshotScene& scene);

// Where the doll lies in the background picture: the photo window is the part
// of the picture behind the whole doll, the eyes box where the doll's eyes fall
// inside it. A photo is fitted to the eyes box.
struct DollSnapshotGeometry {
    QRectF photo_window;
    QRectF eyes_box;
};

// The pictures' pixel sizes the eyes box is measured from.
struct DollSnapshotPictures {
    int face_picture_height = 0;  // FaceRectangle's picture
    QSize eyes_picture;
};

// The eyes box inside `photo_window` at the doll's eye anchor; the photo scale
// is the window's height per pixel of the face picture. Empty while the face
// picture has no height.
DollSnapshotGeometry DollSnapshotBoxes(const QRectF& photo_window, const DollSnapshotPictures& pictures);

// One layer as it shows on screen and the background picture's pixel its
// top-left corner lies over.
struct DollLayerShot {
    QImage picture;
    QPoint at;
};

// Who renders a layer as it shows on screen (its picture with its effects and
// opacity) at its current size and place; a null picture skips the layer.
class DollSnapshotSource {
public:
    virtual ~DollSnapshotSource() = default;
    virtual DollLayerShot Snapshot(DollLayerId part) = 0;
};

// Paints the dressed doll into `background`, layer by layer, over what it
// holds: each layer pixel for pixel where it lies over the picture, so the
// painted doll sits exactly under the live one.
void DrawScreenshotOnBackground(QImage& background, const DollSnapshotScene& scene, DollSnapshotSource& source);
