// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/camera_device.h"
#include "core/clock.h"

#include <QStringList>

#include <map>

// A camera the test scripts: what each facing offers, whether starting works,
// and the frames it delivers when the test calls `DeliverFrame`. Every call that
// changes it is written to `calls` ("start", "stop", "facing back",
// "setting 640x480@15-30", "setting 640x480@15-30 while running"). It never runs a thread.
class FakeCamera final : public CameraDevice {
    Q_OBJECT

public:
    using CameraDevice::CameraDevice;

    // The same settings for both facings; the first becomes the current one.
    void Offer(const std::vector<CameraCaptureSetting>& settings);
    void Offer(CameraFacing facing, const std::vector<CameraCaptureSetting>& settings);
    // A refused permission or a device error: `Start` leaves the camera stopped.
    bool refuse_start = false;
    // Emits the frame as a device would. A frame can still arrive after `Stop`
    // (one already on its way), so it is delivered whatever the state.
    void DeliverFrame(const CameraFrame& frame) { emit FrameArrived(frame); }
    // Pulled out or failed while in use.
    void Lose() { TellCameraLost(); }
    // A scripted film on the test's clock: picture k is due `interval_ms` x k
    // after this call. `DeliverDueFrames` emits the newest picture that has come
    // due since the last one, and only while the camera runs: pictures overtaken
    // meanwhile are dropped, as the real camera's hand-over drops them, and
    // pictures due while the camera is stopped are never shown. The film plays once.
    void PlayFrames(const Clock& clock, std::vector<QImage> pictures, int interval_ms);
    // Returns whether a picture was emitted.
    bool DeliverDueFrames();

    QStringList calls;

    bool Available() const override;
    std::vector<CameraCaptureSetting> CaptureSettings() const override;
    CameraCaptureSetting CurrentSetting() const override { return current_; }
    void SetCurrentSetting(const CameraCaptureSetting& setting) override;
    void Start() override;
    void Stop() override;
    bool IsActive() const override { return active_; }
    CameraFacing Facing() const override { return facing_; }
    void SetFacing(CameraFacing facing) override;

private:
    std::map<CameraFacing, std::vector<CameraCaptureSetting>> offered_;
    CameraCaptureSetting current_;
    CameraFacing facing_ = CameraFacing::front;
    bool active_ = false;

    // Pictures due up to `now_ms` (`strictly`: before it).
    std::size_t DueCount(qint64 now_ms, bool strictly) const;
    const Clock* film_clock_ = nullptr;
    std::vector<QImage> film_;
    qint64 film_start_ms_ = 0;
    int film_interval_ms_ = 0;
    std::size_t film_next_ = 0;
};

QString DescribeSetting(const CameraCaptureSetting& setting);
