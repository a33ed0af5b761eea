// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int kRampFrames = DecodedSound::kRate / 100;  // volume changes glide over 10 ms
constexpr int kTailFrames = DecodedSound::kRate / 200;  // a stop fades over 5 ms

}  // namespace

SoundMixer::SoundMixer(QObject* parent) : QIODevice(parent)
{
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

int SoundMixer::AddChannel()
{
    std::lock_guard guard(lock_);
    channels_.emplace_back();
    return int(channels_.size()) - 1;
}

void SoundMixer::SetSound(int channel, std::shared_ptr<const DecodedSound> sound)
{
    std::lock_guard guard(lock_);
    Channel& c = channels_[size_t(channel)];
    c.sound = std::move(sound);
    c.position = 0;
    c.playing = false;
    c.tail_left = 0;
}

qint64 SoundMixer::Position(int channel) const
{
    std::lock_guard guard(lock_);
    return channels_[size_t(channel)].position;
}

void SoundMixer::SetPosition(int channel, qint64 frame)
{
    std::lock_guard guard(lock_);
    Channel& c = channels_[size_t(channel)];
    const qint64 end = c.sound ? c.sound->Frames() : 0;
    c.position = std::clamp<qint64>(frame, 0, end);
}

void SoundMixer::SetVolume(int channel, double volume)
{
    std::lock_guard guard(lock_);
    channels_[size_t(channel)].volume = std::clamp(volume, 0.0, 1.0);
}

void SoundMixer::SetPlaying(int channel, bool playing)
{
    {
        std::lock_guard guard(lock_);
        Channel& c = channels_[size_t(channel)];
        if (playing == c.playing)
            return;
        if (!playing) {
            c.tail_sound = c.sound;
            c.tail_position = c.position;
            c.tail_left = kTailFrames;
            c.tail_gain = c.gain;
            c.playing = false;
            return;
        }
        if (!c.sound || c.position >= c.sound->Frames())
            return;         // nothing to play: it stays stopped
        c.gain = c.volume;  // starts at its volume: no glide over the attack
        c.playing = true;
    }
    emit readyRead();
}

bool SoundMixer::Silent() const
{
    std::lock_guard guard(lock_);
    return std::none_of(channels_.begin(), channels_.end(),
                        [](const Channel& c) { return c.playing || (c.tail_left > 0 && c.tail_sound); });
}

bool SoundMixer::IsPlaying(int channel) const
{
    std::lock_guard guard(lock_);
    return channels_[size_t(channel)].playing;
}

void SoundMixer::AdvanceChannel(Channel& c, qint64 frames)
{
    c.tail_left = 0;
    if (!c.playing)
        return;
    c.position = std::min(c.position + frames, c.sound->Frames());
    if (c.position >= c.sound->Frames())
        c.playing = false;
}

void SoundMixer::Advance(qint64 frames)
{
    std::lock_guard guard(lock_);
    for (Channel& c : channels_)
        AdvanceChannel(c, frames);
}

void SoundMixer::SetTap(Tap tap)
{
    std::lock_guard guard(lock_);
    tap_ = std::move(tap);
}

qint64 SoundMixer::bytesAvailable() const
{
    // An endless stream: silence when nothing plays.
    return (1 << 20) + QIODevice::bytesAvailable();
}

qint64 SoundMixer::readData(char* data, qint64 max_size)
{
    const qint64 frames = max_size / kBytesPerFrame;
    if (frames <= 0)
        return 0;
    auto* out = reinterpret_cast<qint16*>(data);
    Tap tap;
    {
        std::lock_guard guard(lock_);
        mix_.assign(size_t(frames) * 2, 0.0f);
        for (Channel& c : channels_) {
            if (c.tail_left > 0 && c.tail_sound) {
                const qint64 n = std::min<qint64>({frames, c.tail_left, c.tail_sound->Frames() - c.tail_position});
                const qint16* src = c.tail_sound->samples.data() + c.tail_position * 2;
                for (qint64 f = 0; f < n; ++f) {
                    const float g = float(c.tail_gain * double(c.tail_left - f) / kTailFrames);
                    mix_[size_t(f) * 2] += g * src[f * 2];
                    mix_[size_t(f) * 2 + 1] += g * src[f * 2 + 1];
                }
                c.tail_position += n;
                c.tail_left = n > 0 ? c.tail_left - int(n) : 0;
            }
            if (!c.playing)
                continue;
            const qint64 n = std::min(frames, c.sound->Frames() - c.position);
            const qint16* src = c.sound->samples.data() + c.position * 2;
            const double step = (c.volume - c.gain) / kRampFrames;
            double g = c.gain;
            for (qint64 f = 0; f < n; ++f) {
                if (f < kRampFrames)
                    g += step;
                mix_[size_t(f) * 2] += float(g) * src[f * 2];
                mix_[size_t(f) * 2 + 1] += float(g) * src[f * 2 + 1];
            }
            c.gain = n >= kRampFrames ? c.volume : g;
            c.position += n;
            if (c.position >= c.sound->Frames())
                c.playing = false;
        }
        for (size_t i = 0; i < mix_.size(); ++i)
            out[i] = qint16(std::clamp(std::lrint(mix_[i]), -32768L, 32767L));
        tap = tap_;
    }
    if (tap)
        tap(out, frames);
    return frames * kBytesPerFrame;
}
