// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_device.h"

#include <QStringList>

#include <map>

// A camera the test scripts: what each facing offers, whether starting works,
// and the frames it delivers when the test calls `DeliverFrame`. Every call that
// changes it is written to `calls` ("start", "stop", "facing back",
// "setting 640x480@15-30"). It never runs a thread.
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
    void DeliverFrame(const QImage& frame) { emit FrameArrived(frame); }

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
};

QString DescribeSetting(const CameraCaptureSetting& setting);
