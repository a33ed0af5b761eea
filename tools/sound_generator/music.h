// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "synth.h"

// The background music: a gentle, cheerful loop that joins its own start.
synth::StereoBuffer MakeMusic();
