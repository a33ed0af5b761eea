// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

// Keeps a list of sound channels and adds them up into interleaved stereo samples. Data leaves by
// two paths, readData for all lanes together and MixLane for one lane, and both use MixInto, which
// also moves the channels on; Advance moves them without mixing. The control methods change a
// channel under `lock_`, note in `cut_` when sound mixed ahead has become wrong, and call the
// listener only after releasing the lock.
constexpr int kRampFrames = DecodedSound::kRate / 100;  // volume changes glide over 10 ms
// Integer division: at 44100 frames a second this is 220 frames.
constexpr int kTailFrames = DecodedSound::kRate / 200;  // a stop fades over 5 ms

}  // namespace

SoundMixer::SoundMixer(QObject* parent) : QIODevice(parent)
{
    // Unbuffered keeps QIODevice from reading ahead into a buffer of its own, which would delay
    // every volume change and stop.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

int SoundMixer::AddChannel(SoundLane lane)
{
    std::lock_guard guard(lock_);
    channels_.emplace_back();
    channels_.back().lane = lane;
    // The index is the caller's handle. It stays valid because channels are never removed, whereas
    // a reference could dangle when the vector grows.
    return int(channels_.size()) - 1;
}

void SoundMixer::SetSound(int channel, std::shared_ptr<const DecodedSound> sound)
{
    bool cut = false;
    SoundLane lane = SoundLane::effects;
    {
        std::lock_guard guard(lock_);
        Channel& c = channels_[size_t(channel)];
        cut = c.playing;
        lane = c.lane;
        // Or-ed in, so that an earlier cut not yet taken is kept.
        cut_[int(c.lane)] = cut_[int(c.lane)] || cut;
        c.sound = std::move(sound);
        c.position = 0;
        c.playing = false;
        // Replacing the sound also drops a fade still running; the old sound ends without a tail.
        c.tail_left = 0;
    }
    if (cut)
        Tell(lane, Change::cut);
}

qint64 SoundMixer::Position(int channel) const
{
    std::lock_guard guard(lock_);
    return channels_[size_t(channel)].position;
}

void SoundMixer::SetPosition(int channel, qint64 frame)
{
    bool cut = false;
    SoundLane lane = SoundLane::effects;
    {
        std::lock_guard guard(lock_);
        Channel& c = channels_[size_t(channel)];
        const qint64 end = c.sound ? c.sound->Frames() : 0;
        const qint64 position = std::clamp<qint64>(frame, 0, end);
        // Seeking to the current position is no cut, so what was mixed ahead stays valid.
        cut = c.playing && position != c.position;
        lane = c.lane;
        cut_[int(c.lane)] = cut_[int(c.lane)] || cut;
        c.position = position;
    }
    if (cut)
        Tell(lane, Change::cut);
}

void SoundMixer::SetVolume(int channel, double volume)
{
    bool tell = false;
    SoundLane lane = SoundLane::effects;
    {
        std::lock_guard guard(lock_);
        Channel& c = channels_[size_t(channel)];
        lane = c.lane;
        const double before = LaneVolumeLocked(c.lane);
        c.volume = std::clamp(volume, 0.0, 1.0);
        // Only a change of the loudest channel concerns the stream. With channels at 1.0 and 0.5,
        // raising the second to 0.7 tells nobody; the next mix takes it up.
        tell = volume_outside_[int(c.lane)] && LaneVolumeLocked(c.lane) != before;
    }
    if (tell)
        Tell(lane, Change::volume);
}

void SoundMixer::SetLaneVolumeOutside(SoundLane lane, bool outside)
{
    std::lock_guard guard(lock_);
    volume_outside_[int(lane)] = outside;
}

double SoundMixer::LaneVolume(SoundLane lane) const
{
    std::lock_guard guard(lock_);
    return LaneVolumeLocked(lane);
}

// The caller must hold `lock_`, which is not recursive. A lane without channels gives 0.
double SoundMixer::LaneVolumeLocked(SoundLane lane) const
{
    double loudest = 0;
    for (const Channel& c : channels_)
        if (c.lane == lane)
            loudest = std::max(loudest, c.volume);
    return loudest;
}

bool SoundMixer::TakeLaneCut(SoundLane lane)
{
    std::lock_guard guard(lock_);
    // Read and cleared under one lock, so a cut is reported once and none is lost in between.
    return std::exchange(cut_[int(lane)], false);
}

void SoundMixer::SetListener(Listener listener)
{
    std::lock_guard guard(listener_lock_);
    listener_ = std::move(listener);
}

void SoundMixer::Tell(SoundLane lane, Change change)
{
    // Held during the call, so once SetListener returns the old listener is no longer running. The
    // listener must therefore not call SetListener or make a change that is told in turn: that
    // would lock this mutex twice.
    std::lock_guard guard(listener_lock_);
    if (listener_)
        listener_(lane, change);
}

void SoundMixer::SetPlaying(int channel, bool playing)
{
    SoundLane lane = SoundLane::effects;
    {
        std::lock_guard guard(lock_);
        Channel& c = channels_[size_t(channel)];
        lane = c.lane;
        if (playing == c.playing)
            return;
        if (!playing) {
            cut_[int(c.lane)] = true;
            // The fade gets its own copy of sound, position and gain, so the channel can be moved
            // or started again while the old sound dies away. It uses the gain, not the volume,
            // because a glide may be half done.
            c.tail_sound = c.sound;
            c.tail_position = c.position;
            c.tail_left = kTailFrames;
            c.tail_gain = c.gain;
            c.playing = false;
        } else {
            if (!c.sound || c.position >= c.sound->Frames())
                return;  // nothing to play: it stays stopped
            c.gain = c.volume;
            c.fresh = true;  // starts at its volume: no glide over the attack
            c.playing = true;
        }
    }
    // Emitted after the lock is released, since a directly connected slot may read from the mixer
    // at once.
    if (playing)
        emit readyRead();
    Tell(lane, playing ? Change::start : Change::cut);
}

bool SoundMixer::Silent() const
{
    std::lock_guard guard(lock_);
    return std::none_of(channels_.begin(), channels_.end(), Sounding);
}

bool SoundMixer::LaneSilent(SoundLane lane) const
{
    std::lock_guard guard(lock_);
    return std::none_of(channels_.begin(), channels_.end(),
                        [lane](const Channel& c) { return c.lane == lane && Sounding(c); });
}

bool SoundMixer::IsPlaying(int channel) const
{
    std::lock_guard guard(lock_);
    return channels_[size_t(channel)].playing;
}

void SoundMixer::AdvanceChannel(Channel& c, qint64 frames)
{
    // No sound is produced on this path, so a pending fade is simply over.
    c.tail_left = 0;
    if (!c.playing)
        return;
    // `sound` is set whenever `playing` is: SetPlaying refuses a channel without one, and SetSound
    // clears `playing`.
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

// Needs `lock_`. A null `lane` means all lanes; a negative `lane_volume` means the channels' full
// volumes are mixed in. The result is the longest stretch any channel filled, not their sum.
qint64 SoundMixer::MixInto(qint64 frames, const SoundLane* lane, double lane_volume)
{
    mix_.assign(size_t(frames) * 2, 0.0f);
    qint64 sounding = 0;
    for (Channel& c : channels_) {
        if (lane && c.lane != *lane)
            continue;
        if (c.tail_left > 0 && c.tail_sound) {
            const qint64 n = std::min<qint64>({frames, c.tail_left, c.tail_sound->Frames() - c.tail_position});
            const qint16* src = c.tail_sound->samples.data() + c.tail_position * 2;
            for (qint64 f = 0; f < n; ++f) {
                // The fade carries on across blocks: with 220 frames left, a block of 100 runs
                // from 220/220 down to 121/220, and the next starts at 120/220.
                const float g = float(c.tail_gain * double(c.tail_left - f) / kTailFrames);
                mix_[size_t(f) * 2] += g * src[f * 2];
                mix_[size_t(f) * 2 + 1] += g * src[f * 2 + 1];
            }
            c.tail_position += n;
            // A fade that reached the sound's end is over.
            c.tail_left = n > 0 && c.tail_position < c.tail_sound->Frames() ? c.tail_left - int(n) : 0;
            sounding = std::max(sounding, n);
        }
        if (!c.playing)
            continue;
        // With the lane's volume applied by its stream, a channel keeps only
        // its part of it (all of it when it is the loudest).
        const double target = lane_volume >= 0 ? (lane_volume > 0 ? c.volume / lane_volume : 1.0) : c.volume;
        if (std::exchange(c.fresh, false))
            c.gain = target;
        const qint64 n = std::min(frames, c.sound->Frames() - c.position);
        const qint16* src = c.sound->samples.data() + c.position * 2;
        const double step = (target - c.gain) / kRampFrames;
        double g = c.gain;
        for (qint64 f = 0; f < n; ++f) {
            if (f < kRampFrames)
                g += step;
            mix_[size_t(f) * 2] += float(g) * src[f * 2];
            mix_[size_t(f) * 2 + 1] += float(g) * src[f * 2 + 1];
        }
        // A block shorter than the ramp keeps the gain it reached, and the next block glides on
        // from there. A full ramp is set to the exact target, which removes the rounding of the
        // added steps.
        c.gain = n >= kRampFrames ? target : g;
        c.position += n;
        sounding = std::max(sounding, n);
        // A natural end sets no cut flag: all that was mixed ahead is still to be heard.
        if (c.position >= c.sound->Frames())
            c.playing = false;
    }
    return sounding;
}

qint64 SoundMixer::readData(char* data, qint64 max_size)
{
    // Whole frames only; odd bytes at the end of the buffer are neither filled nor counted.
    const qint64 frames = max_size / kBytesPerFrame;
    if (frames <= 0)
        return 0;
    auto* out = reinterpret_cast<qint16*>(data);
    Tap tap;
    {
        std::lock_guard guard(lock_);
        MixInto(frames, nullptr, -1);
        // Covers the whole block, so frames without sound are written as zeros. Sums are limited,
        // not wrapped: 30000 plus 10000 becomes 32767.
        for (size_t i = 0; i < mix_.size(); ++i)
            out[i] = qint16(std::clamp(std::lrint(mix_[i]), -32768L, 32767L));
        // Copied under the lock and called outside it, so the tap may use the mixer itself.
        tap = tap_;
    }
    if (tap)
        tap(SoundLane::effects, out, frames);
    return frames * kBytesPerFrame;
}

qint64 SoundMixer::MixLane(SoundLane lane, qint16* out, qint64 max_frames)
{
    if (max_frames <= 0)
        return 0;
    Tap tap;
    qint64 frames = 0;
    {
        std::lock_guard guard(lock_);
        const double lane_volume = volume_outside_[int(lane)] ? LaneVolumeLocked(lane) : -1;
        frames = MixInto(max_frames, &lane, lane_volume);
        // Only the frames that hold sound are written; the rest of `out` is left as it was.
        for (size_t i = 0; i < size_t(frames) * 2; ++i)
            out[i] = qint16(std::clamp(std::lrint(mix_[i]), -32768L, 32767L));
        tap = tap_;
    }
    if (tap && frames > 0)
        tap(lane, out, frames);
    return frames;
}
