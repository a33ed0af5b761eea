// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Camera mode's own state, beside the device it drives: whether the camera's
// picture replaces the doll's face, and which camera is chosen. The device's
// own state (running, its settings) is read from the port.
struct CameraModeState {
    int camera_mode = 0;   // 1 while the camera picture replaces the doll's face
    int front_camera = 1;  // 1 the front camera (its frames are mirrored), 0 the back one
};
