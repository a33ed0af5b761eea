// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/decoded_sound.h"

#include <QIODevice>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// Mixes the game's players (music and effects) into one 44.1 kHz 16-bit
// stereo stream. The audio side reads it; the players change it from the user
// interface thread. It knows only its own channels: sound, position, volume
// and whether each plays, all behind one short lock.
//
// Without a sound device the same channels are moved on by the clock instead
// (Advance), so the players keep time exactly as if they played.
//
// Each channel belongs to a lane, played on a stream of its own: the music
// lane may run far ahead of the speaker (its volume is then left to the sound
// server, so ducking is heard at once), the effects lane runs only a few
// milliseconds ahead and only while it sounds.
enum class SoundLane { music, effects };

class SoundMixer final : public QIODevice {
    Q_OBJECT
public:
    static constexpr int kBytesPerFrame = DecodedSound::kChannels * 2;

    explicit SoundMixer(QObject* parent = nullptr);

    int AddChannel(SoundLane lane = SoundLane::effects);
    void SetSound(int channel, std::shared_ptr<const DecodedSound> sound);
    qint64 Position(int channel) const;  // frames
    void SetPosition(int channel, qint64 frame);
    void SetVolume(int channel, double volume);
    void SetPlaying(int channel, bool playing);
    bool IsPlaying(int channel) const;
    // Nothing plays and no stop is still fading: what it reads is silence.
    bool Silent() const;
    bool LaneSilent(SoundLane lane) const;

    // The lane's channels are mixed at their volume relative to LaneVolume()
    // and the stream that plays them applies LaneVolume() itself.
    void SetLaneVolumeOutside(SoundLane lane, bool outside);
    // The loudest volume among the lane's channels.
    double LaneVolume(SoundLane lane) const;
    // Mixes up to `max_frames` of the lane into `out` and returns how many
    // frames hold sound: it stops where the lane falls silent, so a stream
    // is never handed silence it would have to play before the next sound.
    qint64 MixLane(SoundLane lane, qint16* out, qint64 max_frames);
    // Whether the game stopped or moved a channel of the lane while it
    // played since the last call: what was mixed ahead no longer holds.
    bool TakeLaneCut(SoundLane lane);

    // Told (on the thread that made the change, outside the mixer's lock)
    // when a channel of `lane` starts, the lane's volume changes, or a
    // channel is stopped or moved while it plays.
    enum class Change { start, volume, cut };
    using Listener = std::function<void(SoundLane lane, Change change)>;
    void SetListener(Listener listener);

    // Moves every playing channel on by `frames` without producing sound;
    // channels that reach their end stop.
    void Advance(qint64 frames);

    // readyRead() says that a channel started playing: the audio side may
    // have let its device rest while everything was silent.

    // Called on the audio side with each block just mixed (for measurements).
    using Tap = std::function<void(SoundLane lane, const qint16* samples, qint64 frames)>;
    void SetTap(Tap tap);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 max_size) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    struct Channel {
        SoundLane lane = SoundLane::effects;
        std::shared_ptr<const DecodedSound> sound;
        qint64 position = 0;
        double volume = 1.0;
        double gain = 1.0;  // the volume as last applied, ramped towards `volume`
        bool playing = false;
        bool fresh = false;  // just started: its gain jumps to its volume
        // A stopped sound fades out over a few milliseconds instead of clicking.
        std::shared_ptr<const DecodedSound> tail_sound;
        qint64 tail_position = 0;
        int tail_left = 0;
        double tail_gain = 0;
    };

    static void AdvanceChannel(Channel& c, qint64 frames);
    static bool Sounding(const Channel& c) { return c.playing || (c.tail_left > 0 && c.tail_sound); }
    // Adds the channels of `lane` (or of every lane) into mix_; returns the
    // frames that hold sound. Under lock_.
    qint64 MixInto(qint64 frames, const SoundLane* lane, double lane_volume);
    double LaneVolumeLocked(SoundLane lane) const;
    void Tell(SoundLane lane, Change change);

    static constexpr int kLanes = 2;
    mutable std::mutex lock_;
    std::vector<Channel> channels_;
    std::vector<float> mix_;
    bool volume_outside_[kLanes] = {false, false};
    bool cut_[kLanes] = {false, false};
    Tap tap_;
    std::mutex listener_lock_;
    Listener listener_;
};
