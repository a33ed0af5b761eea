// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/face_fitting.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The port to whatever finds a face in a photo. The search runs on the face
// search's own thread (FaceSearch), one photo at a time; every other call
// comes from the game's thread.
class FaceFinder {
public:
    virtual ~FaceFinder() = default;

    // Starts getting ready in the background and returns at once; camera mode
    // calls it when it is first entered, so the photo does not wait for it.
    virtual void PrepareModel() = 0;
    // True once the finder is ready; false while it is getting ready and, for
    // good, when it cannot work.
    virtual bool Available() const = 0;
    // At most one face: the clearest one, in the picture's pixels. Waits for
    // PrepareModel's work when that is still going (and starts it when it was
    // never asked for). None for a null picture or when the finder cannot work.
    virtual std::vector<DetectedFace> DetectFacesFromImage(const QImage& picture) = 0;
    // The message for the callout once it is known that the finder cannot work;
    // given only the first time.
    virtual std::optional<QString> TakeUnavailableMessage() = 0;
    // The game is ending: a search under way stops at its next step, so the
    // game's end never waits for a whole search, and finds nothing; so does
    // every later one. Any thread may call it.
    virtual void GiveUp() = 0;
};

// A build without a detector: no faces, and nothing to say about it.
class NoFaceFinder final : public FaceFinder {
public:
    void PrepareModel() override {}
    bool Available() const override { return false; }
    std::vector<DetectedFace> DetectFacesFromImage(const QImage&) override { return {}; }
    std::optional<QString> TakeUnavailableMessage() override { return std::nullopt; }
    void GiveUp() override {}
};

// What the callout says, once, when faces cannot be found.
inline constexpr const char* face_detection_unavailable_message = "Error: face detection is not available.";

// Where Debian's libdlib-data puts the face landmark model.
inline constexpr const char* default_face_model_path = "/usr/share/dlib/shape_predictor_68_face_landmarks.dat";

// The second looks a photo gets when the first finds no face: a copy with
// its contrast spread out (a dim room), and copies turned both ways (a tilted
// head). Camera mode takes both; tests and the bench switch them apart.
struct FaceRetries {
    bool equalised = true;
    bool turned = true;
};

// dlib's frontal face detector and its 68-point landmark model. The
// constructor only remembers the model's path; the 100 MB model is read on a
// worker thread by PrepareModel (about 1.2 s) and kept until the finder goes.
// A search runs on seven threads at once for a few tens of milliseconds, the
// retries on nine; given up, it stops before its next step (the first look's
// parts, the faces' landmarks, the retries).
// The eyes are the centres of the landmark model's eye outlines; left_eye is
// the one on the picture's left. A detection counts as a face only when its
// landmarks have a face's shape (CheckFaceLandmarks), so a badge or pattern
// scoring above a face does not win. When nothing counts, the retries look
// again at a smaller copy, all at once, and the surest face of them is given.
class DlibFaceFinder final : public FaceFinder {
public:
    explicit DlibFaceFinder(std::string model_path = default_face_model_path);
    ~DlibFaceFinder() override;  // waits for a load still running
    DlibFaceFinder(const DlibFaceFinder&) = delete;
    DlibFaceFinder& operator=(const DlibFaceFinder&) = delete;

    void PrepareModel() override;
    bool Available() const override;
    std::vector<DetectedFace> DetectFacesFromImage(const QImage& picture) override;
    std::optional<QString> TakeUnavailableMessage() override;
    void GiveUp() override;

    // Which retries a photo gets when the first look finds no face; both unless told.
    void SetRetries(FaceRetries retries);

    // Detections scoring below this are taken for patterns, not faces: the
    // test portrait's face scores 0.65 to 1.5 however it is turned or sized,
    // the mission patch on her suit at most 0.21. A face missed leaves the
    // photo as it is; a pattern taken for one would turn and zoom it.
    static constexpr double min_confidence = 0.4;
    // The picture is searched at about this width.
    static constexpr int detection_width = 640;
    // The retries search a copy this wide, without the doubled copy: faces
    // from 80 px there, 107 px in a 1280 x 720 frame, as a child in front of
    // the camera shows one; that keeps all three within the first look's time.
    static constexpr int retry_width = 960;
    // The turned copies are turned by this much either way: with the
    // detector's own reach that finds heads tilted up to about 45 degrees.
    static constexpr double retry_turn_degrees = 15;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};
