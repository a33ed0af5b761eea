// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A sound file decoded as the players decode it: never more than the bound.
#include "fuzz_files.h"
#include "sound/decoded_sound.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const DecodeResult result = DecodeSoundFile(FuzzFile(data, size, "sound.caf"));
    if (result.sound && result.sound->Frames() > sound_limits::kMaxFrames)
        __builtin_trap();
    return 0;
}
