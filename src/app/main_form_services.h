// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"
#include "app/game_folders.h"
#include "app/memory_budget.h"

#include <memory>
#include <optional>

class CameraDevice;
class CameraLoader;
class FaceFinder;
class StartPictureAhead;

// What the game needs from the machine, handed to the window when it is made.
// The real program passes nothing and gets the real services; tests pass
// temporary folders, a fixed memory size and a clock they move by hand.
struct MainFormServices {
    const Clock* clock = nullptr;             // default: the steady clock
    const PhysicalMemory* memory = nullptr;   // default: this machine
    std::optional<FolderRoots> folder_roots;  // default: ~/.config and the program's folder
    bool use_sound_device = true;             // false: the players keep time silently
    // Default: the camera part linked into the program (the tests', the
    // benchmarks'), or none. The game hands the module beside the program.
    CameraLoader* camera_module = nullptr;
    CameraDevice* camera = nullptr;           // default: the module's machine camera, or none (tests pass a fake)
    FaceFinder* faces = nullptr;              // default: the module's face detector
    // Default: the start background decodes as the window is built.
    StartPictureAhead* start_picture = nullptr;
};

// The services a window runs on: those it was handed, the defaults for the rest.
class GameServices {
    std::unique_ptr<PhysicalMemory> own_memory_;
    std::unique_ptr<CameraLoader> own_camera_module_;

public:
    explicit GameServices(const MainFormServices& given);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    const Clock& clock;
    const PhysicalMemory& memory;
    const FolderRoots folder_roots;
    CameraLoader& camera_module;
    CameraDevice* const camera;  // null: the module's
    FaceFinder* const faces;     // null: the module's
    const bool use_sound_device;
    StartPictureAhead* const start_picture;
};
