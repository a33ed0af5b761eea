// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/media_player.h"

#include "sound/sound_log.h"

#include <algorithm>
#include <utility>

// Plays one file on one mixer channel, with the decode running on a thread behind pending_. While
// pending_ is valid, position and play requests are only stored in pending_frame_ and
// pending_playing_; the first call to find the decode done hands sound, position and play state to
// the mixer through Settle. From then on the same calls go straight to the channel, after
// output_.CatchUp(). Volume skips this path, since the channel exists from construction on.
MediaPlayer::MediaPlayer(SoundOutput& output, SoundLane lane, Decoder decoder)
    : output_(output), decoder_(std::move(decoder)), channel_(output.Mixer().AddChannel(lane))
{}

MediaPlayer::~MediaPlayer()
{
    if (pending_.valid())
        pending_.wait();
}

void MediaPlayer::SetFileName(const QString& file_name)
{
    // A repeated name neither stops nor rewinds the sound. loaded_ tells an empty name from no
    // name yet.
    if (loaded_ && file_name == file_name_)
        return;
    Settle(/*wait=*/true);  // one decode at a time per player
    output_.CatchUp();
    file_name_ = file_name;
    loaded_ = true;
    frames_ = 0;
    error_.reset();
    pending_frame_ = 0;
    pending_playing_ = false;
    // Empties the channel, so the old sound is not played while the new one is decoded.
    output_.Mixer().SetSound(channel_, nullptr);
    pending_ = std::async(std::launch::async, decoder_, file_name);
}

bool MediaPlayer::Loading() const
{
    Settle();
    return pending_.valid();
}

void MediaPlayer::FinishLoading()
{
    Settle(/*wait=*/true);
}

void MediaPlayer::Settle(bool wait) const
{
    if (!pending_.valid())
        return;
    if (!wait && pending_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // get() leaves pending_ invalid, which is how the other methods know that loading is over.
    DecodeResult result = pending_.get();
    // Read before the sound is moved into the mixer below; a failed decode gives a duration of 0.
    frames_ = result.sound ? result.sound->Frames() : 0;
    error_ = result.error;
    if (error_)
        qCWarning(lcSound).noquote() << error_->Text();
    output_.CatchUp();
    SoundMixer& mixer = output_.Mixer();
    mixer.SetSound(channel_, std::move(result.sound));
    mixer.SetPosition(channel_, pending_frame_);
    mixer.SetPlaying(channel_, pending_playing_);
}

qint64 MediaPlayer::CurrentTime() const
{
    Settle();
    if (pending_.valid())
        return FramesToTime(pending_frame_);
    output_.CatchUp();
    return FramesToTime(output_.Mixer().Position(channel_));
}

void MediaPlayer::SetCurrentTime(qint64 time)
{
    Settle();
    if (pending_.valid()) {
        pending_frame_ = TimeToFrames(std::max<qint64>(time, 0));
        return;
    }
    output_.CatchUp();
    output_.Mixer().SetPosition(channel_, TimeToFrames(std::max<qint64>(time, 0)));
}

qint64 MediaPlayer::Duration() const
{
    Settle();
    return FramesToTime(frames_);
}

void MediaPlayer::SetVolume(double volume)
{
    volume_ = std::clamp(volume, 0.0, 1.0);
    output_.Mixer().SetVolume(channel_, volume_);
}

void MediaPlayer::Play()
{
    Settle();
    if (pending_.valid()) {
        pending_playing_ = true;
        return;
    }
    output_.CatchUp();
    output_.Mixer().SetPlaying(channel_, true);
}

void MediaPlayer::Stop()
{
    Settle();
    if (pending_.valid()) {
        pending_playing_ = false;
        return;
    }
    output_.CatchUp();
    output_.Mixer().SetPlaying(channel_, false);
}

PlayerState MediaPlayer::State() const
{
    Settle();
    if (pending_.valid())
        return pending_playing_ ? PlayerState::Playing : PlayerState::Stopped;
    output_.CatchUp();
    return output_.Mixer().IsPlaying(channel_) ? PlayerState::Playing : PlayerState::Stopped;
}

std::optional<SoundError> MediaPlayer::TakeError()
{
    Settle();
    // Hands an error out once; later calls return nothing until another decode fails.
    return std::exchange(error_, std::nullopt);
}
