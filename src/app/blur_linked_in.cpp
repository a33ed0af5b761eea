// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Linked into the tests and the benchmarks, which link the blur folder
// itself: their effects take the blur's work from the module's own entry, in
// this process, as the game takes it from the module it opens.
#include "app/blur_loader.h"

namespace {
BlurLoader linked(&curlywink_blur_module);
[[maybe_unused]] const bool in_use = (SetBlurWorkSource(&linked), true);
}  // namespace
