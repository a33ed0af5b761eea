// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into the tests and the benchmarks, which link the camera folder
// itself: their windows make camera mode through the module's own entry, in
// this process, as the game makes it from the module it opens.
#include "app/camera_loader.h"

namespace {
[[maybe_unused]] const bool linked_in = (CameraLoader::LinkedEntry() = &curlywink_camera_module, true);
}
