// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QMetaType>
#include <QSize>

#include <memory>
#include <utility>

// A picture made only as it is drawn: a camera's frame kept as the camera
// gave it (its planes, a quarter of the picture's bytes), its rows made
// straight into whatever it is drawn into, so it never lies in memory whole
// on its own. Read on one thread at a time (the game's, once handed over).
class LivePicture {
public:
    virtual ~LivePicture() = default;
    virtual QSize Size() const = 0;
    // Mirrored left to right already, as a front camera's frame is shown.
    virtual bool Mirrored() const = 0;
    // The whole picture as opaque RGB32 rows, `stride` bytes apart, from `rows` on.
    virtual void MakeInto(uchar* rows, qsizetype stride) const = 0;
    // The picture itself, for whatever needs one (a photo, a page turn, a
    // scaled or partial draw): the pixels MakeInto writes, made once.
    virtual QImage Picture() const = 0;
};

// A camera's frame as it reaches camera mode: a picture, or a live picture.
class CameraFrame {
public:
    CameraFrame() = default;
    // A picture is a frame (a fake camera's, a format the camera makes pictures of).
    CameraFrame(QImage picture) : picture_(std::move(picture)) {}  // NOLINT(google-explicit-constructor)
    explicit CameraFrame(std::shared_ptr<const LivePicture> live) : live_(std::move(live)) {}

    bool isNull() const { return !live_ && picture_.isNull(); }
    const std::shared_ptr<const LivePicture>& Live() const { return live_; }
    QImage Picture() const { return live_ ? live_->Picture() : picture_; }

private:
    QImage picture_;
    std::shared_ptr<const LivePicture> live_;
};
Q_DECLARE_METATYPE(CameraFrame)
