// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "effects/blur_work.h"

// The blur module, libcurlywink_blur.so: the blur transition's work on
// OpenCV (effects/blur_work.h), opened by the game after its first frame.
// Its one entry gives the work, or nothing for a version other than its own
// (a module of another build).
inline constexpr int blur_module_version = 1;
inline constexpr char blur_module_entry_name[] = "curlywink_blur_module";
using BlurModuleEntry = BlurWork* (*)(int version);
extern "C" BlurWork* curlywink_blur_module(int version);
