// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Camera mode's own state: whether the camera's picture replaces the doll's
// face, and which camera is chosen. It sits with the game state because the
// tools menu and the layout read it too; the device's own state (running, its
// settings) is read from the camera port.
struct CameraModeState {
    bool camera_mode = false;  // the camera picture replaces the doll's face
    int front_camera = 1;  // 1 the front camera (its frames are mirrored), 0 the back one
    // 1 while the player has not chosen a resolution: 640 x 480 applies; 0 after a choice.
    int use_default_resolution = 1;
};
