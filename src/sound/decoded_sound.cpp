// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/decoded_sound.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

const QString kErrorClass = QStringLiteral("SoundFileError");

DecodeResult Failure(const QString& message)
{
    return {nullptr, SoundError{kErrorClass, message}};
}

}  // namespace

qint64 FramesToTime(qint64 frames)
{
    return frames * SoundPlayer::kUnitsPerSecond / DecodedSound::kRate;
}

qint64 TimeToFrames(qint64 time)
{
    // Rounded to the nearest frame, so a time read back seeks to the same frame.
    return (time * DecodedSound::kRate + SoundPlayer::kUnitsPerSecond / 2) / SoundPlayer::kUnitsPerSecond;
}

DecodeResult DecodeSoundFile(const QString& file_name)
{
    if (!QFile::exists(file_name))
        return Failure(QStringLiteral("Sound file not found: %1").arg(file_name));

    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(file_name).constData(), SFM_READ, &info);
    if (!file)
        return Failure(QStringLiteral("Cannot read sound file %1: %2").arg(file_name, QString::fromUtf8(sf_strerror(nullptr))));

    const int channels = info.channels;
    // Both our files are a few megabytes; anything far larger is not a game sound.
    constexpr sf_count_t kMaxFrames = sf_count_t(DecodedSound::kRate) * 60 * 10;
    constexpr int kMaxChannels = 8;
    if (channels < 1 || channels > kMaxChannels || info.samplerate < 1000 || info.frames <= 0
        || info.frames > kMaxFrames) {
        sf_close(file);
        return Failure(QStringLiteral("Sound file has no usable sound: %1").arg(file_name));
    }
    std::vector<float> raw(size_t(info.frames) * size_t(channels));
    const sf_count_t got = sf_readf_float(file, raw.data(), info.frames);
    sf_close(file);
    if (got <= 0)
        return Failure(QStringLiteral("Cannot read sound file %1").arg(file_name));

    // Source frame i as stereo.
    auto left = [&](sf_count_t i) { return raw[size_t(i * channels)]; };
    auto right = [&](sf_count_t i) { return raw[size_t(i * channels + (channels > 1 ? 1 : 0))]; };

    auto sound = std::make_shared<DecodedSound>();
    const double step = double(info.samplerate) / DecodedSound::kRate;
    const qint64 frames = info.samplerate == DecodedSound::kRate ? qint64(got) : qint64(std::floor(double(got - 1) / step)) + 1;
    sound->samples.resize(size_t(frames) * 2);
    auto to16 = [](double v) { return qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); };
    for (qint64 f = 0; f < frames; ++f) {
        double l, r;
        if (info.samplerate == DecodedSound::kRate) {
            l = left(f);
            r = right(f);
        } else {
            const double at = double(f) * step;
            const sf_count_t i = sf_count_t(at);
            const sf_count_t j = std::min(i + 1, got - 1);
            const double w = at - double(i);
            l = left(i) * (1 - w) + left(j) * w;
            r = right(i) * (1 - w) + right(j) * w;
        }
        sound->samples[size_t(f) * 2] = to16(l);
        sound->samples[size_t(f) * 2 + 1] = to16(r);
    }
    return {std::move(sound), std::nullopt};
}
