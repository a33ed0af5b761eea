// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_log.h"

Q_LOGGING_CATEGORY(lcSound, "curlywink.sound")
