// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_snapshot.h"

#include "layout/screen_metrics.h"

#include <QPainter>

// Lists the doll layers to copy and paints them onto a background picture, and separately works
// out where the eyes fall inside a photo window. DrawScreenshotOnBackground walks the list from
// DollSnapshotOrder and asks the source for one layer at a time, so the list order is the
// stacking: a later entry covers an earlier one. DollSnapshotBoxes takes no part in the painting.
std::vector<DollLayerId> DollSnapshotOrder(const DollSnapshotScene& scene)
{
    std::vector<DollLayerId> order;
    if (!scene.camera_mode) {
        order.push_back(DollLayerId::eyes);
        order.push_back(DollLayerId::face);
        if (scene.black_skin_visible)
            order.push_back(DollLayerId::black_skin);
        order.push_back(DollLayerId::dress);
    }
    if (scene.necklace_visible)
        order.push_back(DollLayerId::necklace);
    order.push_back(DollLayerId::hair);
    // The fill wins over coloured_hair_shown: in camera mode with only the fill on, the list is
    // hair, hair, coloured_hair, hair_accessory.
    if (scene.coloured_hair_on) {
        order.push_back(DollLayerId::hair);
        order.push_back(DollLayerId::coloured_hair);
        order.push_back(DollLayerId::hair_accessory);
    } else if (scene.coloured_hair_shown) {
        order.push_back(DollLayerId::coloured_hair);
        order.push_back(DollLayerId::hair_accessory);
    }
    if (scene.coloured_eyes_on)
        order.push_back(DollLayerId::coloured_eyes);
    if (!scene.camera_mode)
        order.push_back(DollLayerId::lips);
    if (scene.earrings_visible)
        order.push_back(DollLayerId::earrings);
    if (scene.mask_visible)
        order.push_back(DollLayerId::mask);
    return order;
}

namespace {

QRectF BoxAround(QPointF centre, double half_width, double half_height)
{
    return QRectF(centre.x() - half_width, centre.y() - half_height, 2 * half_width, 2 * half_height);
}

}  // namespace

DollSnapshotGeometry DollSnapshotBoxes(const QRectF& photo_window, const DollSnapshotPictures& pictures)
{
    DollSnapshotGeometry g;
    g.photo_window = photo_window;
    // The height is a divisor below; without it the photo window is still returned, with an empty
    // eyes box.
    if (pictures.face_picture_height <= 0)
        return g;
    using M = ScreenMetrics;
    // A window 600 high and a face picture 1200 high give 0.5, so an eyes picture of 200 x 80 gets
    // a box of 100 x 40.
    const double photo_scale = photo_window.height() / pictures.face_picture_height;
    const auto at = [&](double ax, double ay) {
        return QPointF(photo_window.left() + photo_window.width() * ax, photo_window.top() + photo_window.height() * ay);
    };
    g.eyes_box = BoxAround(at(M::eyes_anchor_x, M::eyes_anchor_y), pictures.eyes_picture.width() * photo_scale * 0.5,
                           pictures.eyes_picture.height() * photo_scale * 0.5);
    return g;
}

void DrawScreenshotOnBackground(QImage& background, const DollSnapshotScene& scene, DollSnapshotSource& source)
{
    // A painter cannot begin on a null image.
    if (background.isNull())
        return;
    QPainter painter(&background);
    for (DollLayerId part : DollSnapshotOrder(scene)) {
        const DollLayerShot shot = source.Snapshot(part);
        if (!shot.picture.isNull())
            painter.drawImage(shot.at, shot.picture);
    }
}
