// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// All the program knows of the camera module: nothing of Qt Multimedia,
// libyuv or dlib comes in with this header.

#include "camera/face_detector.h"
#include "core/camera_device.h"
#include "core/settings_ports.h"

#include <memory>

class ColourSwitches;
class DollLayers;
class PictureSource;
class PlayEvents;
class SceneBackground;
class ToolsLayer;
class WarningSink;
struct GameState;
struct SceneLayout;

// Camera mode as the window sees it: the camera's resolutions for the
// settings screen and camera mode itself, which takes the camera icons'
// clicks and listens to play events.
class CameraPart {
public:
    // What the window hands it, as it handed camera mode before.
    struct Parts {
        GameState& state;
        ToolsLayer& tools;
        PictureSource& pictures;
        DollLayers& doll;
        ColourSwitches& colours;
        SceneBackground& background;
        WarningSink& warnings;
    };
    virtual ~CameraPart() = default;

    // The first look for cameras begins (see CameraMode::CameraReady).
    virtual void CameraReady() = 0;
    virtual bool HasCaptureSettings() const = 0;
    virtual void SceneLaidOut(const SceneLayout& layout) = 0;
    virtual CameraSettings& Settings() = 0;
    // Its listener of play events, subscribed as it was made.
    virtual PlayEvents& Events() = 0;
};

// What the module makes, on the game's thread: the machine's camera, the
// face finder, and camera mode on whichever camera and finder it is given.
class CameraModule {
public:
    virtual std::unique_ptr<CameraDevice> MakeCamera() = 0;
    virtual std::unique_ptr<FaceFinder> MakeFaceFinder() = 0;
    virtual std::unique_ptr<CameraPart> MakePart(const CameraPart::Parts& parts, CameraDevice& camera,
                                                 FaceFinder& faces) = 0;

protected:
    ~CameraModule() = default;
};

// Raised whenever what crosses between the program and the module changes:
// a module of another build refuses.
inline constexpr int camera_module_version = 1;

// The module's one entry: its maker for this version, null for another.
extern "C" CameraModule* curlywink_camera_module(int version);
using CameraModuleEntry = CameraModule* (*)(int version);
inline constexpr const char* camera_module_entry_name = "curlywink_camera_module";
