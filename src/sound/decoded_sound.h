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
// sides and other sample rates are converted. The file is read in small
// blocks, and what it becomes is bounded before anything is decoded: a file
// whose sound at 44.1 kHz would be longer than kMaxSeconds is refused, however
// few bytes it has (a low sample rate stretches a small file a long way).
DecodeResult DecodeSoundFile(const QString& file_name);

namespace sound_limits {
// The music is under a minute and the effects a few seconds.
inline constexpr qint64 kMaxSeconds = 5 * 60;
inline constexpr qint64 kMaxFrames = kMaxSeconds * DecodedSound::kRate;
inline constexpr qint64 kMaxFileBytes = 64 << 20;
inline constexpr int kMaxChannels = 8;
inline constexpr int kMinRate = 1000;
inline constexpr int kMaxRate = 384000;
}  // namespace sound_limits

// How many 44.1 kHz frames `source_frames` at `source_rate` become.
qint64 ResampledFrames(qint64 source_frames, int source_rate);

// Frames <-> player time (100 ns units).
qint64 FramesToTime(qint64 frames);
qint64 TimeToFrames(qint64 time);
