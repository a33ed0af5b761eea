// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/camera_device.h"

#include <QByteArray>
#include <QString>

#include <set>
#include <vector>

// How much work a frame in a pixel format costs before it can be drawn,
// cheapest first: RGB is copied, YUV is converted pixel by pixel, JPEG is
// decoded first. Measured on 1280 x 720 frames: about 3, 5-7 and more ms.
enum class CameraPixelKind { rgb, yuv, jpeg, other };

// One way a device can capture: a size, its frame rates and a pixel format.
// A device often lists the same size and rates once per pixel format.
struct CameraFormat {
    int width = 0;
    int height = 0;
    double min_frame_rate = 0;
    double max_frame_rate = 0;
    CameraPixelKind pixel_kind = CameraPixelKind::other;

    bool operator==(const CameraFormat&) const = default;
};

// The capture settings a device offers: every distinct size and frame-rate
// pair once, in the device's order (a pair offered in several pixel formats
// is one setting). Formats without a size are left out.
std::vector<CameraCaptureSetting> CaptureSettingsOf(const std::vector<CameraFormat>& formats);

// The format that captures `setting` (same size and frame rates) at the least
// conversion work; the first such one on a tie. -1 when none does.
int CheapestFormatFor(const std::vector<CameraFormat>& formats, const CameraCaptureSetting& setting);

enum class CameraPosition { unspecified, front, back };

// The camera for a facing: the first that reports that position. Otherwise the
// front is the default one and the back the first other camera that does not
// say where it faces, so two cameras that do not say (as PipeWire's) are each
// reached by the switch; a single camera serves both facings. -1 without cameras.
int CameraIndexForFacing(const std::vector<CameraPosition>& positions, int default_index, CameraFacing facing);

// A camera as the platform lists it.
struct CameraListEntry {
    QByteArray id;
    QString description;
    CameraPosition position = CameraPosition::unspecified;
    std::vector<CameraFormat> formats;
};

// For each entry, the index of the first entry that is the same camera. Qt
// lists one PipeWire camera twice under two numbers ("0", "1"), neither the
// default: entries with the same id are one camera, and so are entries with
// the same name, position and formats, unless each has a device node of its
// own ("/dev/video0", "/dev/video2": two webcams of one model).
std::vector<int> SameCameraIndices(const std::vector<CameraListEntry>& entries);

// The entries of `now` to offer, in its order: each camera once, and never a
// stale copy. Qt keeps listing one of a PipeWire camera's two entries after
// the camera is pulled out, with a frame source that never sends: an entry
// that is the same camera as one that left the list since `before` is such a
// copy, and its id goes into `stale` for good.
std::vector<int> CamerasToOffer(const std::vector<CameraListEntry>& before, const std::vector<CameraListEntry>& now,
                                std::set<QByteArray>& stale);
