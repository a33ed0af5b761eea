// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/sound_player.h"

#include <QString>

#include <memory>
#include <vector>

// A whole sound file in memory as 44.1 kHz 16-bit stereo, ready for mixing.
struct DecodedSound {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;

    std::vector<qint16> samples;  // interleaved L R
    qint64 Frames() const { return qint64(samples.size() / kChannels); }
};

struct DecodeResult {
    std::shared_ptr<const DecodedSound> sound;  // null on failure
    std::optional<SoundError> error;
};

// Decodes any file libsndfile reads (CAF, WAV, ...); mono is spread to both
// sides and other sample rates are converted.
DecodeResult DecodeSoundFile(const QString& file_name);

// Frames <-> player time (100 ns units).
qint64 FramesToTime(qint64 frames);
qint64 TimeToFrames(qint64 time);
