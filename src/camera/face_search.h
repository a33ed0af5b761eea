// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "camera/face_fitting.h"

#include <QImage>
#include <QObject>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class FaceFinder;

// Hears what was found in the latest photo, on the game's thread.
class FaceSearchListener {
public:
    virtual void FacesFound(const std::vector<DetectedFace>& faces) = 0;

protected:
    ~FaceSearchListener() = default;
};

// The search for a face in a photo, on a thread of its own, so the window
// keeps drawing and answering taps while the finder looks (up to about
// 150 ms on two cores). One photo is searched at a time; a photo handed over
// meanwhile waits, replacing one that was already waiting. The answer comes
// back through the game's event loop, and only for the latest photo not
// forgotten: a photo the child has left gets none.
class FaceSearch final {
public:
    FaceSearch(FaceFinder& faces, FaceSearchListener& listener);
    // The finder is told to give up and the search's thread is waited for:
    // the game's end waits for the step the finder is in, never a whole search.
    ~FaceSearch();
    FaceSearch(const FaceSearch&) = delete;
    FaceSearch& operator=(const FaceSearch&) = delete;

    // Look for a face in this photo; any earlier photo's answer is not wanted any more.
    void Look(const QImage& photo);
    // No answer is wanted for the photo handed over last.
    void Forget();
    // A photo was handed over and its answer has neither come nor been forgotten.
    bool Searching() const { return wanted_ != 0; }

private:
    struct Waiting {
        std::uint64_t photo = 0;
        QImage picture;
    };
    void Work();
    // Finds the faces, or none when the finder fails.
    std::vector<DetectedFace> Find(const QImage& picture);
    void Answer(std::uint64_t photo, const std::vector<DetectedFace>& faces);

    FaceFinder& faces_;
    FaceSearchListener& listener_;
    std::uint64_t handed_ = 0;  // photos handed over so far (the game's thread)
    std::uint64_t wanted_ = 0;  // the photo whose answer is wanted, 0 none (the game's thread)
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Waiting> waiting_;  // under mutex_
    bool ending_ = false;             // under mutex_
    // The answers are queued to this, on the game's thread; those still
    // queued go with it.
    QObject answers_;
    std::thread worker_;  // made at the first photo
};
