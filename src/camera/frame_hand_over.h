// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_pictures.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QVideoFrame>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

// Hands camera frames (pictures, or live pictures made as they are drawn)
// from any thread to the game's thread without ever waiting for it: only the
// newest frame is kept, at most one delivery is on its way at a time, and a
// frame that is overtaken is dropped. Frames belong to a session (one run of
// the camera); once `Close` has returned, nothing more is emitted, also not a
// frame already on its way.
class LatestFrameSlot final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Game's thread. A new session: frames of earlier ones are dropped.
    std::uint64_t Open();
    // Game's thread.
    void Close();
    // Any thread.
    bool IsCurrent(std::uint64_t session) const;
    // Any thread; returns at once, whatever the game's thread is doing.
    void Push(CameraFrame frame, std::uint64_t session);

signals:
    // On the game's thread.
    void FrameArrived(const CameraFrame& frame);

private:
    void Deliver();

    mutable std::mutex mutex_;
    CameraFrame frame_;
    std::uint64_t frame_session_ = 0;
    std::uint64_t session_ = 0;  // 0 while closed
    std::uint64_t last_session_ = 0;
    bool delivery_posted_ = false;
};

// Turns the sink's video frames into pictures on a thread of its own, at the
// size camera mode draws them, so the game's thread never converts a frame
// (a frame scaled two pixels to three is made NV12 and mirrored here, and
// scaled and converted straight into the window as it is drawn: see
// FramePictures::Frame), and the thread that offers a frame never waits for
// it. Only the newest frame waits for conversion; frames of a closed session
// are not converted at all.
class VideoFrameConverter final {
public:
    explicit VideoFrameConverter(LatestFrameSlot& slot);
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter&) = delete;
    VideoFrameConverter& operator=(const VideoFrameConverter&) = delete;

    // Any thread.
    void Offer(const QVideoFrame& frame, std::uint64_t session);
    // Any thread. Pictures from the next frame on come at this size (empty
    // for the frame's own), mirrored when asked.
    void ScaleTo(QSize size, bool mirrored = false);

private:
    void Run();

    LatestFrameSlot& slot_;
    std::mutex mutex_;
    std::condition_variable wake_;
    QVideoFrame frame_;
    QSize size_;
    bool mirrored_ = false;
    std::uint64_t session_ = 0;
    bool waiting_ = false;
    bool quit_ = false;
    FramePictures pictures_;  // the converter thread's alone
    std::thread thread_;
};
