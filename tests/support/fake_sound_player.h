// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"
#include "sound/sound_player.h"

#include <QStringList>

#include <algorithm>
#include <utility>

// A media player that plays nothing but keeps time by the test's clock: it
// plays from its position while the clock moves and stops at its duration.
// Every call that changes it is written to `calls`.
class FakeSoundPlayer final : public SoundPlayer {
public:
    FakeSoundPlayer(const Clock& clock, qint64 duration) : clock_(clock), duration_(duration) {}

    void SetFileName(const QString& file_name) override
    {
        file_name_ = file_name;
        calls << QStringLiteral("file %1").arg(file_name);
        if (!fail_with.isEmpty())
            error_ = SoundError{QStringLiteral("SoundFileError"), fail_with};
    }
    QString FileName() const override { return file_name_; }
    qint64 CurrentTime() const override
    {
        if (!playing_)
            return position_;
        return std::min(duration_, position_ + (clock_.NowMs() - since_ms_) * kUnitsPerMs);
    }
    void SetCurrentTime(qint64 time) override
    {
        Settle();
        position_ = std::clamp<qint64>(time, 0, duration_);
        since_ms_ = clock_.NowMs();
        calls << QStringLiteral("seek %1").arg(time);
    }
    qint64 Duration() const override { return duration_; }
    double Volume() const override { return volume_; }
    void SetVolume(double volume) override
    {
        volume_ = std::clamp(volume, 0.0, 1.0);
        calls << QStringLiteral("volume %1").arg(volume_);
    }
    void Play() override
    {
        Settle();
        calls << QStringLiteral("play");
        if (error_ || !fail_with.isEmpty() || position_ >= duration_)
            return;
        playing_ = true;
        since_ms_ = clock_.NowMs();
    }
    void Stop() override
    {
        Settle();
        playing_ = false;
        calls << QStringLiteral("stop");
    }
    PlayerState State() const override
    {
        return playing_ && CurrentTime() < duration_ ? PlayerState::Playing : PlayerState::Stopped;
    }
    std::optional<SoundError> TakeError() override { return std::exchange(error_, std::nullopt); }
    bool Loading() const override { return loading; }

    QStringList calls;
    QString fail_with;  // set before SetFileName: the file "cannot be read"
    bool loading = false;  // the file is "still being decoded"

private:
    void Settle()
    {
        position_ = CurrentTime();
        since_ms_ = clock_.NowMs();
        if (position_ >= duration_)
            playing_ = false;
    }

    const Clock& clock_;
    qint64 duration_;
    QString file_name_;
    qint64 position_ = 0;
    qint64 since_ms_ = 0;
    double volume_ = 1.0;
    bool playing_ = false;
    std::optional<SoundError> error_;
};
