// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_mode.h"
#include "camera/camera_module.h"
#include "camera/camera_resolutions.h"

// The module's camera part: the resolutions and camera mode on them, made in
// the order the window made them before.
class CameraModulePart final : public CameraPart {
public:
    CameraModulePart(const CameraPart::Parts& parts, CameraDevice& camera, FaceFinder& faces);

    void CameraReady() override;
    bool HasCaptureSettings() const override;
    void SceneLaidOut(const SceneLayout& layout) override;
    CameraSettings& Settings() override { return resolutions_; }
    PlayEvents& Events() override { return mode_; }

    // For the tests' probe.
    CameraMode& Mode() { return mode_; }
    CameraResolutions& Resolutions() { return resolutions_; }

private:
    CameraResolutions resolutions_;
    CameraMode mode_;
};
