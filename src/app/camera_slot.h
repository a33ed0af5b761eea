// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/camera_loader.h"
#include "core/activity.h"
#include "core/no_camera.h"
#include "core/play_events.h"
#include "core/settings_ports.h"

#include <QObject>

#include <memory>
#include <optional>

// The camera's place in the window. Until the module is in (the first look
// for a camera, at the latest as play begins), and for good without one, it
// answers as a computer without a camera: to the settings screen, the colour
// switches and the layout. It keeps the camera's place among the listeners
// of play events, which camera mode takes as it is made.
class CameraSlot final : public QObject,
                         public CameraSettings,
                         public CameraActivity,
                         public PlayEvents,
                         private CameraModuleListener {
public:
    // `camera` and `faces` when the window was handed them, else the module's.
    CameraSlot(CameraLoader& loader, CameraDevice* camera, FaceFinder* faces);
    ~CameraSlot() override;

    // Where camera mode will sit among the listeners: here, now.
    void Place(const CameraPart::Parts& parts);
    // The game's first look for a camera: the module is opened off the
    // game's thread, camera mode made when it is in, and its look begins.
    void LookForCamera();
    // Made now, if it can be and is not yet.
    void MakePart();

    bool HasCaptureSettings() const { return part_ && part_->HasCaptureSettings(); }
    void SceneLaidOut(const SceneLayout& layout);
    CameraPart* part() const { return part_.get(); }

    // Play begins: camera mode is in by now (the module is waited for).
    void GameStarted() override;

    bool CameraRunning() const override { return camera_ && camera_->IsActive(); }

    void SetListener(CameraSettingsListener* listener) override;
    QStringList ResolutionLabels() override { return part_ ? part_->Settings().ResolutionLabels() : QStringList(); }
    int ResolutionInForce() const override { return part_ ? part_->Settings().ResolutionInForce() : -1; }
    void SetCameraRunning(bool running) override;
    void TakeSnapshot() override;
    void ApplyResolution(int index) override;
    void RestoreSnapshot() override;
    bool FacingChangedSinceSnapshot() const override;

private:
    void CameraModuleOpened() override;

    CameraLoader& loader_;
    CameraDevice* const given_camera_;
    FaceFinder* const given_faces_;
    std::optional<CameraPart::Parts> parts_;
    CameraSettingsListener* settings_listener_ = nullptr;
    bool tried_ = false;
    // What camera mode runs on when the window was handed no camera and the
    // module makes none (the tests'), and when there is no face finder.
    NoCamera no_camera_;
    NoFaceFinder no_faces_;
    CameraDevice* camera_ = nullptr;
    // Gone before the camera it runs on.
    std::unique_ptr<CameraPart> part_;
};
