// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/live_picture.h"

#include <QImage>
#include <QSize>
#include <QVideoFrame>

#include <cstdint>
#include <memory>
#include <vector>

class Nv12Frame;

// Turns a camera's frames into the pictures camera mode draws (RGB32, opaque),
// straight from the frame's own planes on the calling thread: YUY2, UYVY,
// NV12, NV21, I420 and YV12 are scaled as planes and then converted (two
// pixels to three band by band, so the scaled planes never go to memory whole), a JPEG
// frame is decoded, RGB copied; Qt's own conversion (which reaches for OpenGL, a software
// renderer on a machine without a GPU) is left only for any other format.
// Frames in BT.601 at video range (a webcam's) are converted exactly; BT.709
// and full-range frames by libyuv's tables, which mute the deepest blues a little.
// One per thread: it keeps its scratch memory and its pictures from frame to
// frame, so a preview allocates nothing once it runs.
class FramePictures {
public:
    // Scaled smoothly to `size` when it is not empty and differs from the
    // frame's own; mirrored left to right when asked (see IsMirroredPicture).
    QImage Picture(const QVideoFrame& frame, QSize size = {}, bool mirrored = false);
    // As Picture, but a frame scaled two pixels to three (a 720p camera in a
    // 1080p window) comes as a live picture: its planes made NV12 and
    // mirrored here, scaled and converted only as it is drawn, on the
    // drawing thread, the same pixels Picture gives.
    CameraFrame Frame(const QVideoFrame& frame, QSize size = {}, bool mirrored = false);

private:
    bool Convert(QVideoFrame& mapped, QImage& into);
    bool ConvertVideoRange601(QVideoFrame& mapped, QImage& into);
    bool ConvertByMatrix(QVideoFrame& mapped, QImage& into);
    bool ScaledYuv(QVideoFrame& mapped, QImage& into, bool mirrored);
    // A live picture from the pool, or none when the frame is not scaled two to three.
    std::shared_ptr<Nv12Frame> TwoToThree(QVideoFrame& mapped, QSize size);
    // A picture of this size that no one holds any more, taken out to be
    // written over (a new one when there is none); kept again once handed out.
    QImage TakePicture(QSize size);
    void KeepPicture(const QImage& picture);

    std::vector<std::uint8_t> chroma_;    // I420's and YV12's chroma, interleaved as NV12's
    std::vector<std::uint8_t> planes_;    // the frame's planes, split for libyuv
    std::vector<std::uint8_t> source_;    // the frame as NV12 (or NV21), mirrored when asked
    std::vector<std::uint8_t> scaled_;    // the frame scaled, as NV12 (or NV21), or a band of it
    QImage odd_;                          // an odd size's picture, made one larger
    QImage pictures_[4];                  // the pictures handed out, taken again once let go
    std::shared_ptr<Nv12Frame> live_[4];  // the live pictures handed out, the same way
};

// Whether a camera picture came mirrored from FramePictures already.
bool IsMirroredPicture(const QImage& picture);
