// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/decoded_sound.h"
#include "sound/sound_output.h"
#include "sound/sound_player.h"

#include <functional>
#include <future>
#include <memory>

// The game's media player: the whole file decoded into memory once, played as
// one channel of the shared sound output. The decoding runs on a thread of its
// own, so the game never waits for it: until the sound is there the player
// remembers where it was asked to stand and whether to play, and takes both up
// as soon as the sound arrives.
class MediaPlayer final : public SoundPlayer {
public:
    using Decoder = std::function<DecodeResult(const QString&)>;
    explicit MediaPlayer(SoundOutput& output, SoundLane lane = SoundLane::effects, Decoder decoder = DecodeSoundFile);
    ~MediaPlayer() override;

    void SetFileName(const QString& file_name) override;
    QString FileName() const override { return file_name_; }
    qint64 CurrentTime() const override;
    void SetCurrentTime(qint64 time) override;
    qint64 Duration() const override;
    double Volume() const override { return volume_; }
    void SetVolume(double volume) override;
    void Play() override;
    void Stop() override;
    PlayerState State() const override;
    std::optional<SoundError> TakeError() override;

    // Whether the current file is still being decoded.
    bool Loading() const override;
    // Waits for the decoding to end (tests and the benchmark).
    void FinishLoading();

private:
    // Takes up a finished decode; `wait` blocks until there is one.
    void Settle(bool wait = false) const;

    SoundOutput& output_;
    Decoder decoder_;
    int channel_;
    QString file_name_;
    bool loaded_ = false;  // the current name was decoded (or failed): never again
    double volume_ = 1.0;
    // What the game asked for while the sound was on its way; mutable because
    // reading the player's state is when a finished decode is taken up.
    mutable std::future<DecodeResult> pending_;
    mutable qint64 pending_frame_ = 0;
    mutable bool pending_playing_ = false;
    mutable qint64 frames_ = 0;
    mutable std::optional<SoundError> error_;
};
