// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/camera_device.h"
#include "core/camera_mode.h"
#include "core/settings_ports.h"

#include <QString>

#include <vector>

// The sizes a camera offers for the resolution bar: heights up to 1080, each
// size once at the highest frame rate offered for it, in the camera's order.
std::vector<CameraCaptureSetting> CameraResolutionList(const std::vector<CameraCaptureSetting>& offered);
// 640 x 480 at the highest frame rate offered for it (heights up to 1080 only);
// frame rates 0 when the camera offers no 640 x 480.
CameraCaptureSetting PreferredCaptureSetting(const std::vector<CameraCaptureSetting>& offered);
// "Camera width = 640, height = 480".
QString CameraResolutionLabel(const CameraCaptureSetting& setting);

// Told when the settings screen's Yes put a chosen resolution in force.
class ChosenResolutionListener {
public:
    virtual ~ChosenResolutionListener() = default;
    virtual void ChosenResolutionInForce() = 0;
};

// The camera's resolutions and the settings screen's undo of them, on the camera port.
class CameraResolutions final : public CameraSettings {
public:
    CameraResolutions(CameraDevice& camera, CameraModeState& mode) : camera_(camera), mode_(mode) {}

    // Reads the current camera's settings again: the resolution list, its labels and
    // the preferred setting; then puts the preferred or the chosen setting in force,
    // and tells the listener. Returns whether the setting in force changed.
    bool GetCameraAllResolutions();
    // Puts the preferred setting in force while the player has not chosen one, else
    // the chosen one; nothing without capture settings, and nothing when that setting
    // is already in force (a new setting restarts the stream). Returns whether the
    // setting in force changed.
    bool SetDefaultOrCustomCameraResolution();

    void SetListener(CameraSettingsListener* listener) override { listener_ = listener; }
    void SetChosenListener(ChosenResolutionListener* listener) { chosen_listener_ = listener; }
    // Reads the camera's settings again without putting one in force.
    QStringList ResolutionLabels() override;
    int ResolutionInForce() const override;
    bool CameraRunning() const override { return camera_.IsActive(); }
    void SetCameraRunning(bool running) override { running ? camera_.Start() : camera_.Stop(); }
    void TakeSnapshot() override;
    void ApplyResolution(int index) override;
    void RestoreSnapshot() override;
    bool FacingChangedSinceSnapshot() const override { return mode_.front_camera != snapshot_.front_camera; }

    const CameraCaptureSetting& chosen_capture_setting() const { return chosen_; }
    const CameraCaptureSetting& preferred_capture_setting() const { return preferred_; }
    const std::vector<CameraCaptureSetting>& camera_capture_settings() const { return capture_settings_; }
    const std::vector<CameraCaptureSetting>& camera_resolutions() const { return resolutions_; }
    const QStringList& camera_resolution_labels() const { return labels_; }

private:
    struct Snapshot {
        CameraCaptureSetting setting;
        int front_camera = 1;
        bool active = false;
        int use_default_resolution = 1;
    };

    CameraDevice& camera_;
    CameraModeState& mode_;
    std::vector<CameraCaptureSetting> capture_settings_;
    std::vector<CameraCaptureSetting> resolutions_;
    QStringList labels_;
    CameraCaptureSetting preferred_{640, 480, 0, 0};
    CameraCaptureSetting chosen_;
    Snapshot snapshot_;
    CameraSettingsListener* listener_ = nullptr;
    ChosenResolutionListener* chosen_listener_ = nullptr;
};
