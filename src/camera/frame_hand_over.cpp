// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/frame_hand_over.h"

#include <pthread.h>

#include <utility>

// Frames pass through two one-place mailboxes: Offer overwrites the converter's waiting frame, Run
// takes it, converts it with no lock held and pushes the result, and Deliver emits it. The session
// number from Open travels with the frame and is compared again at each of these steps, so a frame
// that outlives its session is dropped.
std::uint64_t LatestFrameSlot::Open()
{
    std::lock_guard lock(mutex_);
    // Numbers are not reused after Close: a late frame of session 1 still fails the comparison
    // once session 2 is open.
    session_ = ++last_session_;
    frame_ = {};
    return session_;
}

void LatestFrameSlot::Close()
{
    std::lock_guard lock(mutex_);
    session_ = 0;
    frame_ = {};
}

bool LatestFrameSlot::IsCurrent(std::uint64_t session) const
{
    std::lock_guard lock(mutex_);
    return session != 0 && session == session_;
}

void LatestFrameSlot::Push(CameraFrame frame, std::uint64_t session)
{
    if (frame.isNull())
        return;
    {
        std::lock_guard lock(mutex_);
        if (session == 0 || session != session_)
            return;
        frame_ = std::move(frame);
        frame_session_ = session;
        // If A and B are pushed before Deliver runs, B replaces A and the one queued call emits B.
        if (delivery_posted_)
            return;
        delivery_posted_ = true;
    }
    QMetaObject::invokeMethod(this, &LatestFrameSlot::Deliver, Qt::QueuedConnection);
}

void LatestFrameSlot::Deliver()
{
    CameraFrame frame;
    {
        std::lock_guard lock(mutex_);
        // Cleared before the early return below; left set, it would keep later pushes from
        // posting.
        delivery_posted_ = false;
        if (session_ == 0 || frame_session_ != session_)
            return;
        frame = std::exchange(frame_, CameraFrame());
    }
    // Emitted unlocked: a listener may stop the camera from here.
    if (!frame.isNull())
        emit FrameArrived(frame);
}

// thread_ is declared last, so Run starts only once the members it uses are constructed.
VideoFrameConverter::VideoFrameConverter(LatestFrameSlot& slot) : slot_(slot), thread_([this] { Run(); })
{}

VideoFrameConverter::~VideoFrameConverter()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        frame_ = {};
    }
    wake_.notify_one();
    thread_.join();
}

void VideoFrameConverter::Offer(const QVideoFrame& frame, std::uint64_t session)
{
    if (!frame.isValid() || !slot_.IsCurrent(session))
        return;
    {
        std::lock_guard lock(mutex_);
        frame_ = frame;
        session_ = session;
        waiting_ = true;
    }
    wake_.notify_one();
}

void VideoFrameConverter::ScaleTo(QSize size, bool mirrored)
{
    std::lock_guard lock(mutex_);
    size_ = size;
    mirrored_ = mirrored;
}

void VideoFrameConverter::Run()
{
    // Named, so a profile of the game tells its share.
    pthread_setname_np(pthread_self(), "frame pictures");
    for (;;) {
        QVideoFrame frame;
        QSize size;
        bool mirrored = false;
        std::uint64_t session = 0;
        {
            std::unique_lock lock(mutex_);
            // The flags are tested under the lock, so a notify sent while a frame is being
            // converted is not lost.
            wake_.wait(lock, [this] { return waiting_ || quit_; });
            if (quit_)
                return;
            frame = std::exchange(frame_, QVideoFrame());
            session = session_;
            size = size_;
            mirrored = mirrored_;
            waiting_ = false;
        }
        // Spares converting a stale frame; Push compares again because Close may come during the
        // conversion.
        if (slot_.IsCurrent(session))
            slot_.Push(pictures_.Frame(frame, size, mirrored), session);
    }
}
