// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/media_player.h"

#include "sound/sound_log.h"

#include <algorithm>
#include <utility>

MediaPlayer::MediaPlayer(SoundOutput& output) : output_(output), channel_(output.Mixer().AddChannel()) {}

void MediaPlayer::SetFileName(const QString& file_name)
{
    if (loaded_ && file_name == file_name_)
        return;
    output_.CatchUp();
    file_name_ = file_name;
    loaded_ = true;
    DecodeResult result = DecodeSoundFile(file_name);
    frames_ = result.sound ? result.sound->Frames() : 0;
    error_ = result.error;
    if (error_)
        qCWarning(lcSound).noquote() << error_->Text();
    output_.Mixer().SetSound(channel_, std::move(result.sound));
}

qint64 MediaPlayer::CurrentTime() const
{
    output_.CatchUp();
    return FramesToTime(output_.Mixer().Position(channel_));
}

void MediaPlayer::SetCurrentTime(qint64 time)
{
    output_.CatchUp();
    output_.Mixer().SetPosition(channel_, TimeToFrames(std::max<qint64>(time, 0)));
}

qint64 MediaPlayer::Duration() const
{
    return FramesToTime(frames_);
}

void MediaPlayer::SetVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    output_.Mixer().SetVolume(channel_, volume_);
}

void MediaPlayer::Play()
{
    output_.CatchUp();
    output_.Mixer().SetPlaying(channel_, true);
}

void MediaPlayer::Stop()
{
    output_.CatchUp();
    output_.Mixer().SetPlaying(channel_, false);
}

PlayerState MediaPlayer::State() const
{
    output_.CatchUp();
    return output_.Mixer().IsPlaying(channel_) ? PlayerState::Playing : PlayerState::Stopped;
}

std::optional<SoundError> MediaPlayer::TakeError()
{
    return std::exchange(error_, std::nullopt);
}
