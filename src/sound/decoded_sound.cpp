// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/decoded_sound.h"

#include "core/regular_file.h"

#include <QFile>

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <memory>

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

qint64 ResampledFrames(qint64 source_frames, int source_rate)
{
    if (source_frames <= 0 || source_rate <= 0)
        return 0;
    if (source_rate == DecodedSound::kRate)
        return source_frames;
    const double step = double(source_rate) / DecodedSound::kRate;
    return qint64(std::floor(double(source_frames - 1) / step)) + 1;
}

DecodeResult DecodeSoundFile(const QString& file_name)
{
    using namespace sound_limits;
    FileOpening opening = FileOpening::unreadable;
    const int fd = OpenRegularFileDescriptor(file_name, kMaxFileBytes, &opening);
    if (opening == FileOpening::missing)
        return Failure(QStringLiteral("Sound file not found: %1").arg(file_name));
    if (fd < 0)
        return Failure(QStringLiteral("Sound file %1 %2").arg(file_name, FileOpeningText(opening)));

    SF_INFO info{};
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file)
        return Failure(
            QStringLiteral("Cannot read sound file %1: %2").arg(file_name, QString::fromUtf8(sf_strerror(nullptr))));
    const std::unique_ptr<SNDFILE, int (*)(SNDFILE*)> closer(file, sf_close);

    const int channels = info.channels;
    // Checked on what the header claims, before a frame is read.
    if (channels < 1 || channels > kMaxChannels || info.samplerate < kMinRate || info.samplerate > kMaxRate
        || info.frames <= 0 || ResampledFrames(info.frames, info.samplerate) > kMaxFrames)
        return Failure(QStringLiteral("Sound file has no usable sound: %1").arg(file_name));

    // Source frames stream through a small window as stereo; output frame f
    // lies at source position f * step, between frames i and i + 1.
    constexpr sf_count_t kBlockFrames = 4096;
    std::vector<float> block(size_t(kBlockFrames) * size_t(channels));
    std::vector<float> window;  // stereo pairs of source frames base, base + 1, ...
    sf_count_t base = 0;
    bool at_end = false;
    const auto window_frames = [&] { return sf_count_t(window.size() / 2); };
    // Reads until source frame `frame` is in the window or the file ends;
    // frames before `keep_from` are dropped.
    const auto reach = [&](sf_count_t frame, sf_count_t keep_from) {
        while (!at_end && frame >= base + window_frames()) {
            const sf_count_t drop = std::clamp<sf_count_t>(keep_from - base, 0, window_frames());
            window.erase(window.begin(), window.begin() + drop * 2);
            base += drop;
            const sf_count_t got = sf_readf_float(file, block.data(), kBlockFrames);
            if (got <= 0) {
                at_end = true;
                break;
            }
            for (sf_count_t k = 0; k < got; ++k) {
                window.push_back(block[size_t(k * channels)]);
                window.push_back(block[size_t(k * channels + (channels > 1 ? 1 : 0))]);
            }
        }
    };

    auto sound = std::make_shared<DecodedSound>();
    const qint64 expected = ResampledFrames(info.frames, info.samplerate);
    sound->samples.reserve(size_t(expected) * 2);
    const double step = double(info.samplerate) / DecodedSound::kRate;
    auto to16 = [](double v) { return qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)); };
    for (qint64 f = 0; f < expected; ++f) {
        const double at = double(f) * step;
        const sf_count_t i = sf_count_t(at);
        reach(i + 1, i);
        if (i >= base + window_frames())
            break;  // the file holds fewer frames than it said
        // At the file's end only a frame that lies within it is made.
        const bool has_next = i + 1 < base + window_frames();
        if (!has_next && at > double(i))
            break;
        const sf_count_t j = has_next ? i + 1 : i;
        const double w = at - double(i);
        const size_t a = size_t(i - base) * 2, b = size_t(j - base) * 2;
        sound->samples.push_back(to16(window[a] * (1 - w) + window[b] * w));
        sound->samples.push_back(to16(window[a + 1] * (1 - w) + window[b + 1] * w));
    }
    if (sound->samples.empty())
        return Failure(QStringLiteral("Cannot read sound file %1").arg(file_name));
    return {std::move(sound), std::nullopt};
}
