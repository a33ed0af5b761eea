// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "camera/face_detector.h"

#include <QList>

#include <chrono>
#include <condition_variable>
#include <mutex>

// A face detector the test scripts: the faces it reports for every picture,
// and what it was asked. The game searches on its own thread: `faces` is
// read as a search comes in, and `pictures_seen` is to be read while no
// search runs. A held search waits in the finder, as a slow one would, until
// the test releases it or the game gives up.
class FakeFaceFinder final : public FaceFinder {
public:
    std::vector<DetectedFace> faces;
    bool available = true;
    int model_requests = 0;
    QList<QImage> pictures_seen;

    std::vector<DetectedFace> DetectFacesFromImage(const QImage& picture) override
    {
        std::unique_lock lock(mutex_);
        pictures_seen << picture;
        const std::vector<DetectedFace> answer = available && !gave_up_ ? faces : std::vector<DetectedFace>{};
        ++searches_in_;
        changed_.notify_all();
        // Bounded, so a game that never gives up fails the test instead of hanging it.
        if (!changed_.wait_for(lock, held_at_most, [this] { return !hold_ || gave_up_; }))
            held_too_long_ = true;
        ++searches_out_;
        return gave_up_ ? std::vector<DetectedFace>{} : answer;
    }
    void PrepareModel() override { ++model_requests; }
    bool Available() const override { return available; }
    std::optional<QString> TakeUnavailableMessage() override
    {
        if (available || told_)
            return std::nullopt;
        told_ = true;
        return QStringLiteral("Error: face detection is not available.");
    }
    void GiveUp() override
    {
        std::lock_guard lock(mutex_);
        gave_up_ = true;
        changed_.notify_all();
    }

    // Searches from now on wait in the finder until Release.
    void Hold()
    {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        hold_ = false;
        changed_.notify_all();
    }
    // Waits until `count` searches have come in; false if they do not within the bound.
    bool WaitForSearches(int count)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, held_at_most, [&] { return searches_in_ >= count; });
    }
    int SearchesFinished()
    {
        std::lock_guard lock(mutex_);
        return searches_out_;
    }
    bool GaveUp()
    {
        std::lock_guard lock(mutex_);
        return gave_up_;
    }
    bool HeldTooLong()
    {
        std::lock_guard lock(mutex_);
        return held_too_long_;
    }

    static constexpr std::chrono::seconds held_at_most{20};

private:
    bool told_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool hold_ = false;
    bool gave_up_ = false;
    bool held_too_long_ = false;
    int searches_in_ = 0;
    int searches_out_ = 0;
};
