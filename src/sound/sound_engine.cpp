// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/sound_engine.h"

#include "sound/sound_log.h"

#include "core/regular_file.h"

#include <QDir>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Turns effect requests and the two volume settings into calls on a music player and an effects
// player. ReadSoundEffectList fills the segment bounds, StartMusicAndEffects readies both files,
// and after that the timer step does the work: it either starts the requested effect or follows up
// on the last one. The link between those two branches is the stopwatch and
// `sound_effect_duration_ms`, which one sets and the other compares. The volume methods change the
// stored volumes first and then pass them to the players, so the stored values are what the music
// climbs back to after an effect.
SoundEngine::SoundEngine(SoundPlayer& music_player, SoundPlayer& effects_player, SoundRequest& requests,
                         WarningSink& warnings, const PlayEventList& events, const Clock& clock)
    : sound_effect_start(size_t(number_of_sound_effects), 0),
      sound_effect_end(size_t(number_of_sound_effects), 0),
      sound_effect_stopwatch(clock),
      sound_request_(requests),
      music_player_(music_player),
      effects_player_(effects_player),
      warnings_(warnings),
      events_(events)
{
    music_player_.SetVolume(music_volume);
    effects_player_.SetVolume(effects_volume);
}

bool SoundEngine::ReadSoundEffectList(const QString& file_name)
{
    // Cleared before the file is opened, so a failed read leaves silent effects rather than the
    // bounds of an earlier list.
    sound_effect_start.assign(size_t(number_of_sound_effects), 0);
    sound_effect_end.assign(size_t(number_of_sound_effects), 0);

    QStringList lines;
    QByteArray bytes;
    // Seven short lines are all the game reads: a list far longer is not ours.
    constexpr qint64 kLongestList = 64 * 1024;
    const FileOpening opening = ReadRegularFile(file_name, kLongestList, &bytes);
    const bool opened = opening == FileOpening::opened;
    if (opened) {
        // A byte-order mark decides the encoding, else the system's own.
        const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::System);
        QStringDecoder decode(encoding);
        QString text = decode(bytes);
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The two-character break comes first in the pattern; otherwise a CR LF pair would count
        // as two breaks and put an empty line between boundaries.
        lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();  // the break after the last line opens no new line
    }
    // A line that is missing, not a whole number, negative or too large gives 0.
    auto boundary = [&](int line) -> qint64 {
        if (line >= lines.size())
            return 0;
        bool ok = false;
        const qint64 ms = lines[line].trimmed().toLongLong(&ok);
        // A boundary past a day is no boundary of ours (and would overflow in 100 ns units).
        constexpr qint64 kLongestMs = 24LL * 60 * 60 * 1000;
        return ok && ms >= 0 && ms <= kLongestMs ? ms * SoundPlayer::kUnitsPerMs : 0;
    };
    for (int i = 0; i < number_of_sound_effects; ++i) {
        sound_effect_start[size_t(i)] = boundary(i);
        sound_effect_end[size_t(i)] = boundary(i + 1);
    }
    // Six segments need seven boundaries, hence the one extra line.
    const bool whole = opened && lines.size() >= number_of_sound_effects + 1;
    if (!whole) {
        qCWarning(lcSound).noquote() << "Sound effect list missing or short:" << file_name
                                     << (opened ? QStringLiteral("is short") : FileOpeningText(opening));
        warnings_.ShowWarning(kEffectListWarning);
    }
    return whole;
}

void SoundEngine::StartMusicAndEffects(const QString& sounds_folder)
{
    const QDir folder(sounds_folder);
    music_player_.Stop();
    music_player_.SetFileName(folder.filePath(kMusicFileName));
    music_player_.SetCurrentTime(0);
    music_player_.Play();
    music_player_.SetVolume(music_volume);

    // The effects player is only made ready here; its Play comes with the first audible request.
    effects_player_.Stop();
    effects_player_.SetFileName(folder.filePath(kEffectsFileName));
    effects_player_.SetCurrentTime(0);
    effects_player_.SetVolume(effects_volume);
}

void SoundEngine::BackgroundMusicTimerTimer()
{
    // A tick that starts an effect does nothing else: music recovery, restart and error reports
    // wait for a tick without a request.
    if (sound_request_.Pending())
        PlayRequestedEffect();
    else
        FollowUpWithoutRequest();
}

qint64 SoundEngine::NextTickInMs() const
{
    if (sound_request_.Pending())
        return 0;
    // A page turn counts even when its sound is silent, because a tick must still come to report
    // its end.
    const bool effect_on = sound_request_.page_turn_asked || effects_player_.Loading() ||
                           effects_player_.State() == PlayerState::Playing;
    const bool music_climbs = !effect_on && music_player_.Volume() < music_volume;
    if (effect_on || music_climbs || music_player_.Loading() || music_player_.State() == PlayerState::Stopped)
        return kTimerIntervalMs;
    const qint64 music_left = music_player_.Duration() - music_player_.CurrentTime();
    // Rounded up, so that a remainder of less than a millisecond still waits 1 ms instead of
    // waking before the music has ended.
    const qint64 music_left_ms = (music_left + SoundPlayer::kUnitsPerMs - 1) / SoundPlayer::kUnitsPerMs;
    return std::max<qint64>(kTimerIntervalMs, music_left_ms);
}

void SoundEngine::PlayRequestedEffect()
{
    const int i = int(*sound_request_.effect);
    // The slot is emptied before the number is checked; a refused number would otherwise stay in
    // it.
    sound_request_.effect.reset();
    // A number outside the list names no effect: nothing to play.
    if (i < 0 || i >= number_of_sound_effects || size_t(i) >= sound_effect_start.size())
        return;
    const qint64 start = sound_effect_start[size_t(i)];
    const qint64 end = sound_effect_end[size_t(i)];
    const bool audible = end > start;  // an empty segment (no list) stays silent

    // Music already at or below the ducked level is left alone: a chosen volume of 0.5 must not be
    // raised to 0.8.
    if (audible && music_volume > kDuckedVolume)
        music_player_.SetVolume(kDuckedVolume);
    // Ends 100 ms early, so that a late tick does not run into the next segment. A segment from
    // 1500 to 2300 ms gives 700. An empty one gives -100, which the next follow-up finds already
    // over.
    sound_effect_duration_ms = qint64(std::nearbyint(double(end - start) / SoundPlayer::kUnitsPerMs - 100));

    effects_player_.Stop();
    effects_player_.SetCurrentTime(start);
    if (audible)
        effects_player_.Play();
    effects_player_.SetVolume(effects_volume);

    sound_effect_stopwatch.Restart();
}

void SoundEngine::FollowUpWithoutRequest()
{
    sound_effect_stopwatch.Stop();
    // This stays true after the effect has ended, so Stop is repeated on later ticks, while the
    // page-turn event goes out once per request because its flag is cleared.
    if (sound_effect_stopwatch.ElapsedMilliseconds() > sound_effect_duration_ms) {
        effects_player_.Stop();
        if (sound_request_.page_turn_asked) {
            events_.Tell(&PlayEvents::PageTurnSoundEnded);
            sound_request_.page_turn_asked = false;
        }
    }
    sound_effect_stopwatch.Start();

    // Recovery waits until the effect has stopped. From 0.8 to a chosen 1.0 it takes four ticks,
    // and the minimum also absorbs rounding in the sum.
    if (effects_player_.State() == PlayerState::Stopped && music_player_.Volume() < music_volume)
        // Never past the volume the player chose.
        music_player_.SetVolume(std::min(music_player_.Volume() + kVolumeRecoveryStep, music_volume));

    if (music_player_.State() == PlayerState::Stopped) {
        music_player_.SetCurrentTime(0);
        music_player_.Play();
        music_player_.SetVolume(music_volume);
    }
    ReportPlayerErrors();
}

void SoundEngine::ReportPlayerErrors()
{
    QStringList texts;
    // Both players are asked on each call, and two errors found together become one warning of two
    // lines.
    for (SoundPlayer* player : {&music_player_, &effects_player_})
        if (const auto error = player->TakeError())
            texts << error->Text();
    if (!texts.isEmpty())
        warnings_.ShowWarning(texts.join(QLatin1Char('\n')));
}

void SoundEngine::BackgroundMusicVolumeTrackBarChange(double value)
{
    music_volume = std::clamp(value, 0.0, 1.0);
    music_player_.SetVolume(music_volume);
    ShowVolumeState();
}

void SoundEngine::SoundEffectsVolumeTrackBarChange(double value)
{
    effects_volume = std::clamp(value, 0.0, 1.0);
    effects_player_.SetVolume(effects_volume);
    ShowVolumeState();
    // A sample at the new volume.
    events_.Tell(&PlayEvents::EffectsVolumeSet);
}

void SoundEngine::ShowVolumeState()
{
    // Muted is derived here, not switched: dragging both bars to 0 mutes, and raising either one
    // unmutes.
    sound_muted = music_volume == 0 && effects_volume == 0;
    ShowMuteIcon();
}

void SoundEngine::ShowMuteIcon()
{
    events_.Tell(&PlayEvents::SoundMuted, sound_muted);
}

void SoundEngine::ApplyVolumes()
{
    music_player_.SetVolume(music_volume);
    effects_player_.SetVolume(effects_volume);
    events_.Tell(&PlayEvents::VolumesNow, music_volume, effects_volume);
}

void SoundEngine::SoundMuteIconRectangleClick()
{
    sound_muted = !sound_muted;
    if (sound_muted) {
        // Must be saved before the volumes are zeroed, or there would be nothing to return to.
        music_volume_before_mute = music_volume;
        effects_volume_before_mute = effects_volume;
        music_volume = 0;
        effects_volume = 0;
    } else {
        // Unmuting must give sound, so a remembered 0 becomes full volume. Each is checked by
        // itself: muting at 0 and 0.4 comes back as 1 and 0.4.
        if (music_volume_before_mute == 0)
            music_volume_before_mute = 1;
        if (effects_volume_before_mute == 0)
            effects_volume_before_mute = 1;
        music_volume = music_volume_before_mute;
        effects_volume = effects_volume_before_mute;
    }
    ApplyVolumes();
    ShowMuteIcon();
    // Only files a request; the click is played by a later tick, at the effects volume just
    // applied.
    PlayClickIconSound();
}

void SoundEngine::RestoreVolumes(const VolumeSettings& volumes)
{
    sound_muted = volumes.muted;
    // Stored volumes are dropped when the settings say muted. The remembered values are then 0, so
    // the next click on the mute switch brings both back at 1.
    music_volume_before_mute = volumes.muted ? 0 : volumes.music_volume;
    effects_volume_before_mute = volumes.muted ? 0 : volumes.effects_volume;
    music_volume = music_volume_before_mute;
    effects_volume = effects_volume_before_mute;
    ApplyVolumes();
    ShowMuteIcon();
}
