// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/face_search.h"

#include "camera/face_detector.h"

#include <QLoggingCategory>
#include <QMetaObject>

#include <exception>
#include <system_error>
#include <utility>

#include <pthread.h>

namespace {
// Passes photos from the game's thread to one worker through a single slot under the mutex, and
// brings answers back as queued calls. Look numbers a photo and fills the slot; Work empties it,
// searches with the lock released and queues Answer, which compares numbers before the listener
// hears. Only the game's thread touches the numbers, so they need no lock.
Q_LOGGING_CATEGORY(lcFaceSearch, "curlywink.camera", QtInfoMsg)
}  // namespace

FaceSearch::FaceSearch(FaceFinder& faces, FaceSearchListener& listener) : faces_(faces), listener_(listener) {}

FaceSearch::~FaceSearch()
{
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        faces_.GiveUp();
        worker_.join();
    }
}

void FaceSearch::Look(const QImage& photo)
{
    // Counting starts at 1, as 0 means no answer is wanted. With photo 1 still being searched, a
    // second call sets 2, and the answer for 1 is dropped on arrival.
    wanted_ = ++handed_;
    {
        std::lock_guard lock(mutex_);
        waiting_ = Waiting{wanted_, photo};
    }
    wake_.notify_one();
    if (worker_.joinable())
        return;
    try {
        worker_ = std::thread([this] { Work(); });
    } catch (const std::system_error& error) {
        // No thread to spare: the photo is searched here rather than never,
        // and its answer still comes through the event loop.
        qCWarning(lcFaceSearch) << "No thread for the face search:" << error.what();
        std::optional<Waiting> photo_now;
        {
            std::lock_guard lock(mutex_);
            photo_now.swap(waiting_);
        }
        if (photo_now) {
            // Find runs while the arguments are built, so the caller waits here for the whole
            // search; only the answer is put off.
            QMetaObject::invokeMethod(
                &answers_,
                [this, photo = photo_now->photo, faces = Find(photo_now->picture)] { Answer(photo, faces); },
                Qt::QueuedConnection);
        }
    }
}

void FaceSearch::Forget()
{
    wanted_ = 0;
    std::lock_guard lock(mutex_);
    waiting_.reset();
}

std::vector<DetectedFace> FaceSearch::Find(const QImage& picture)
{
    // An exception leaving the worker's function would end the program, so a failure becomes an
    // empty result.
    try {
        return faces_.DetectFacesFromImage(picture);
    } catch (const std::exception& error) {
        qCWarning(lcFaceSearch) << "Searching for a face failed:" << error.what();
    } catch (...) {
        qCWarning(lcFaceSearch) << "Searching for a face failed";
    }
    return {};
}

void FaceSearch::Work()
{
    pthread_setname_np(pthread_self(), "face search");
    for (;;) {
        Waiting photo;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return ending_ || waiting_.has_value(); });
            if (ending_)
                return;
            photo = std::move(*waiting_);
            waiting_.reset();
        }
        std::vector<DetectedFace> faces = Find(photo.picture);
        photo.picture = QImage();
        // Queued under the lock the end takes first: nothing is queued to a
        // receiver that is going.
        std::lock_guard lock(mutex_);
        if (ending_)
            return;
        QMetaObject::invokeMethod(
            &answers_, [this, id = photo.photo, faces = std::move(faces)] { Answer(id, faces); },
            Qt::QueuedConnection);
    }
}

void FaceSearch::Answer(std::uint64_t photo, const std::vector<DetectedFace>& faces)
{
    if (photo != wanted_)
        return;
    // Cleared before the call, so that a listener handing over a new photo from FacesFound does
    // not have its number wiped.
    wanted_ = 0;
    listener_.FacesFound(faces);
}
