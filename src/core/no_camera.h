// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/camera_device.h"

// A computer without a camera: nothing offered, never running, no frames.
// Camera mode then stays off and the settings screen says so.
class NoCamera final : public CameraDevice {
    Q_OBJECT

public:
    using CameraDevice::CameraDevice;

    bool Available() const override { return false; }
    std::vector<CameraCaptureSetting> CaptureSettings() const override { return {}; }
    CameraCaptureSetting CurrentSetting() const override { return {}; }
    void SetCurrentSetting(const CameraCaptureSetting& setting) override;
    void Start() override;
    void Stop() override {}
    bool IsActive() const override { return false; }
    CameraFacing Facing() const override { return facing_; }
    void SetFacing(CameraFacing facing) override { facing_ = facing; }

private:
    CameraFacing facing_ = CameraFacing::front;
    bool told_ = false;
};
