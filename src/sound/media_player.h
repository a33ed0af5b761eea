// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/sound_output.h"
#include "sound/sound_player.h"

#include <memory>

// The game's media player: the whole file decoded into memory once, played as
// one channel of the shared sound output.
class MediaPlayer final : public SoundPlayer {
public:
    explicit MediaPlayer(SoundOutput& output);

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

private:
    SoundOutput& output_;
    int channel_;
    QString file_name_;
    bool loaded_ = false;  // the current name was decoded (or failed): never again
    qint64 frames_ = 0;
    double volume_ = 1.0;
    std::optional<SoundError> error_;
};
