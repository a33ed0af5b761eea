// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_form_services.h"

#include "app/camera_loader.h"

// Binds each service to the one handed in, which must outlive this object, or to a default. The
// own_ members are declared first in the class, so they exist before the references that may point
// into them.
GameServices::GameServices(const MainFormServices& given)
    : own_memory_(given.memory ? nullptr : std::make_unique<SystemPhysicalMemory>()),
      own_camera_module_(given.camera_module ? nullptr : std::make_unique<CameraLoader>(CameraLoader::LinkedEntry())),
      clock(given.clock ? *given.clock : SteadyClock::Instance()),
      memory(given.memory ? *given.memory : *own_memory_),
      folder_roots(given.folder_roots ? *given.folder_roots : SystemFolderRoots()),
      camera_module(given.camera_module ? *given.camera_module : *own_camera_module_),
      camera(given.camera),
      faces(given.faces),
      use_sound_device(given.use_sound_device),
      start_picture(given.start_picture)
{}

// Defined here because deleting own_camera_module_ needs the complete CameraLoader, which the
// header only declares.
GameServices::~GameServices() = default;
