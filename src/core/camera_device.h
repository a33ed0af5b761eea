// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/activity.h"
#include "core/live_picture.h"

#include <QImage>
#include <QObject>
#include <QSize>

#include <algorithm>
#include <vector>

// One way the camera can capture: a picture size and its frame rates. The
// frame rate the game compares ("the higher frame rate") is `max_frame_rate`.
struct CameraCaptureSetting {
    int width = 0;
    int height = 0;
    double min_frame_rate = 0;
    double max_frame_rate = 0;

    bool operator==(const CameraCaptureSetting&) const = default;
};

enum class CameraFacing { front, back };

// Told on the game's thread about the machine's cameras; a listener overrides
// what it cares about.
class CameraListListener {
public:
    virtual ~CameraListListener() = default;
    // What the cameras offer may have changed: the camera list is known at
    // last, or a camera came or went.
    virtual void CamerasChanged() {}
    // The camera in use was pulled out or failed: it is stopped, and a camera
    // put back is a new start.
    virtual void CameraLost() {}
};

// The camera as camera mode sees it. Frames arrive as `FrameArrived` on the
// thread the device lives on (the game's), as pictures or as live pictures
// made as they are drawn; an adapter whose frames come on a capture thread
// hands them over itself. Without a camera the settings are
// empty, `Available` is false and `Start` leaves the camera stopped; a refused
// permission or a device error also leaves it stopped. Until the machine's
// camera list is known the camera answers as a computer without one, and its
// listeners are told when the list comes and whenever it changes.
class CameraDevice : public QObject, public CameraActivity {
    Q_OBJECT

public:
    using QObject::QObject;

    bool CameraRunning() const final { return IsActive(); }

    // Listeners are told in the order they were added.
    void AddListener(CameraListListener* listener) { listeners_.push_back(listener); }
    void RemoveListener(CameraListListener* listener) { std::erase(listeners_, listener); }

    virtual bool Available() const = 0;
    // Everything the camera of the current facing offers, in the platform's order.
    virtual std::vector<CameraCaptureSetting> CaptureSettings() const = 0;
    virtual CameraCaptureSetting CurrentSetting() const = 0;
    // The camera may keep its own setting when it does not offer this one: read it back.
    virtual void SetCurrentSetting(const CameraCaptureSetting& setting) = 0;

    virtual void Start() = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;

    // The size camera mode draws the frames at, and whether mirrored: a
    // device that scales its frames itself may hand them over so (marked, see
    // IsMirroredPicture); an empty size for their own.
    virtual void DrawFramesAt(QSize size, bool mirrored)
    {
        (void)size;
        (void)mirrored;
    }

    virtual CameraFacing Facing() const = 0;
    // Chooses the front or back camera; its settings then are that camera's.
    virtual void SetFacing(CameraFacing facing) = 0;

    // The first look for cameras was begun and has not come back: the
    // platform's own teardown would wait on it, so the game must not run it.
    virtual bool LookStillOut() const { return false; }

signals:
    void FrameArrived(const CameraFrame& frame);

protected:
    void TellCamerasChanged() { Tell(&CameraListListener::CamerasChanged); }
    void TellCameraLost() { Tell(&CameraListListener::CameraLost); }

private:
    void Tell(void (CameraListListener::*what)())
    {
        // A listener may go while it is told: each is told from a copy.
        const std::vector<CameraListListener*> listeners = listeners_;
        for (CameraListListener* listener : listeners)
            if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
                (listener->*what)();
    }

    std::vector<CameraListListener*> listeners_;
};
