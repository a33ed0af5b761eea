// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_device.h"
#include "core/camera_mode.h"
#include "core/settings_ports.h"

#include <QString>

#include <vector>

// The sizes a camera offers for the resolution bar: heights up to 1080, each
// size once at the highest frame rate offered for it, in the camera's order.
std::vector<CameraCaptureSetting> CameraResolutionList(const std::vector<CameraCaptureSetting>& offered);
// "Camera width = 640, height = 480".
QString CameraResolutionLabel(const CameraCaptureSetting& setting);

// The camera's resolutions and the settings screen's undo of them, on the camera port.
class CameraResolutions final : public CameraSettings {
public:
    CameraResolutions(CameraDevice& camera, CameraModeState& mode) : camera_(camera), mode_(mode) {}

    QStringList ResolutionLabels() override;
    int ResolutionInForce() const override;
    bool CameraRunning() const override { return camera_.IsActive(); }
    void SetCameraRunning(bool running) override { running ? camera_.Start() : camera_.Stop(); }
    void TakeSnapshot() override;
    void ApplyResolution(int index) override;
    void RestoreSnapshot() override;
    bool FacingChangedSinceSnapshot() const override { return mode_.front_camera != snapshot_.front_camera; }

    const CameraCaptureSetting& chosen_capture_setting() const { return chosen_; }

    // The camera's list again (after a switch of camera) and the setting it should use.
    void GetCameraAllResolutions();
    void SetDefaultOrCustomCameraResolution();
    CameraCaptureSetting preferred_capture_setting{640, 480, 0, 0};

private:
    struct Snapshot {
        CameraCaptureSetting setting;
        int front_camera = 1;
        bool active = false;
        int use_default_resolution = 1;
    };

    CameraDevice& camera_;
    CameraModeState& mode_;
    std::vector<CameraCaptureSetting> resolutions_;
    CameraCaptureSetting chosen_;
    Snapshot snapshot_;
};
