// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/main_form_services.h"

#include "camera/face_detector.h"
#include "camera/no_camera.h"

GameServices::GameServices(const MainFormServices& given)
    : own_memory_(given.memory ? nullptr : std::make_unique<SystemPhysicalMemory>()),
      own_camera_(given.camera ? nullptr : std::make_unique<NoCamera>()),
      own_faces_(given.faces ? nullptr : std::make_unique<DlibFaceFinder>()),
      clock(given.clock ? *given.clock : SteadyClock::Instance()),
      memory(given.memory ? *given.memory : *own_memory_),
      folder_roots(given.folder_roots ? *given.folder_roots : SystemFolderRoots()),
      camera(given.camera ? *given.camera : *own_camera_),
      faces(given.faces ? *given.faces : *own_faces_),
      use_sound_device(given.use_sound_device),
      start_picture(given.start_picture)
{}

GameServices::~GameServices() = default;
