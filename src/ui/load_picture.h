// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/picture_source.h"

#include <string>

class PictureRectangle;

// Puts the named picture on a control; a missing or broken one is reported by
// the source and leaves the control's picture as it was (and gives false).
bool LoadPicture(PictureSource& pictures, PictureRectangle* control, const std::string& name);
