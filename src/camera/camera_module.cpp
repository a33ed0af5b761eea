// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_module.h"

#include "camera/camera_part.h"
#include "camera/face_detector.h"
#include "camera/qt_camera_device.h"

// Builds the camera part and hands it out through a single C entry point. The part makes its
// resolutions before camera mode, which is constructed from them, and both work on the camera
// state inside the same game state. Calls about readiness, capture settings and layout go straight
// on to camera mode.
CameraModulePart::CameraModulePart(const CameraPart::Parts& parts, CameraDevice& camera, FaceFinder& faces)
    : resolutions_(camera, parts.state.camera),
      mode_(CameraMode::Parts{parts.state, camera, resolutions_, parts.tools, parts.pictures, parts.doll, parts.colours,
                              parts.background, faces, parts.warnings})
{}

void CameraModulePart::CameraReady()
{
    mode_.CameraReady();
}

bool CameraModulePart::HasCaptureSettings() const
{
    return mode_.HasCaptureSettings();
}

void CameraModulePart::SceneLaidOut(const SceneLayout& layout)
{
    mode_.SceneLaidOut(layout);
}

namespace {

class GameCameraModule final : public CameraModule {
public:
    std::unique_ptr<CameraDevice> MakeCamera() override { return std::make_unique<QtCameraDevice>(); }
    std::unique_ptr<FaceFinder> MakeFaceFinder() override { return std::make_unique<DlibFaceFinder>(); }
    std::unique_ptr<CameraPart> MakePart(const CameraPart::Parts& parts, CameraDevice& camera,
                                         FaceFinder& faces) override
    {
        return std::make_unique<CameraModulePart>(parts, camera, faces);
    }
};

}  // namespace

extern "C" CameraModule* curlywink_camera_module(int version)
{
    // One static object serves every call, so the caller must not delete it. With the version
    // constant at 1, a caller passing 2 gets null.
    static GameCameraModule module;
    return version == camera_module_version ? &module : nullptr;
}
