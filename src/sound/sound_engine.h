// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/clock.h"
#include "core/play_events.h"
#include "core/settings_ports.h"
#include "core/sound_request.h"
#include "core/stopwatch.h"
#include "core/warning_sink.h"
#include "sound/sound_player.h"

#include <QString>

#include <vector>

// The game's music and sound effects. Any part of the game asks for an effect
// through the one request slot; BackgroundMusicTimerTimer, run
// every 10 ms while anything is to change, plays it as a segment of the effects file, lowers the music
// under it and brings the music back afterwards, and restarts the music when
// it ends. Also the two volumes and the mute switch. It says what happened in
// its own words (muted, the volumes now, the page-turn sound over, the effects'
// volume set) as play events; the mute icon's, the bars', the strip's and the
// lips' owners show it. Its problems go to the warning callout.
//
// User-interface thread only.
class SoundEngine : public SoundSettings {
public:
    static constexpr int kTimerIntervalMs = 10;
    static constexpr double kDuckedVolume = 0.8;
    static constexpr double kVolumeRecoveryStep = 0.05;
    static constexpr int kTrackBarSteps = 100;  // a QSlider from 0 to 100 stands for 0 .. 1

    inline static const QString kMusicFileName = QStringLiteral("background_music_001.caf");
    inline static const QString kEffectsFileName = QStringLiteral("sound_effects_001.caf");
    inline static const QString kEffectListFileName = QStringLiteral("sound_effects_001.txt");
    inline static const QString kEffectListWarning =
        QStringLiteral("Error: the sound effect list is missing or incomplete.");

    // Sets the start values: six silent effects, both volumes 1.0 (also on
    // both players).
    SoundEngine(SoundPlayer& music_player, SoundPlayer& effects_player, SoundRequest& requests,
                WarningSink& warnings, const PlayEventList& events, const Clock& clock = SteadyClock::Instance());

    // Reads the effect list ("sound_effects_001.txt" in the sounds folder).
    // A missing or short list leaves the missing boundaries at 0 (those
    // effects are silent) and shows one warning; returns whether it was whole.
    bool ReadSoundEffectList(const QString& file_name);

    // Entering the game: the music starts from the top at `music_volume`; the
    // effects file is loaded, put at its start and given `effects_volume`.
    // The form then enables its 10 ms timer.
    void StartMusicAndEffects(const QString& sounds_folder);

    // One step of the sound engine, every 10 ms while something can change.
    void BackgroundMusicTimerTimer();
    // How long the engine can wait before a tick could change anything: none
    // for a request; one tick while an effect plays or is to end, the music
    // climbs back, or a player is stopped or still loading its file;
    // otherwise until the music's end, when it starts again.
    qint64 NextTickInMs() const;

    void PlayClickIconSound() { sound_request_.Request(SoundEffect::icon_click); }
    void BackgroundMusicVolumeTrackBarChange(double value);
    void SoundEffectsVolumeTrackBarChange(double value);
    // The mute switch's action (its icon refuses the click while the strip is busy).
    void SoundMuteIconRectangleClick();
    // The page turn has finished: cut the page-turn sound.
    void StopSoundEffects() { effects_player_.Stop(); }

    // What the settings screen asks of the sound.
    VolumeSettings Volumes() const override { return {sound_muted, music_volume, effects_volume}; }
    void RememberVolumesBeforeMute(double music, double effects) override
    {
        music_volume_before_mute = music;
        effects_volume_before_mute = effects;
    }
    void MusicVolumeChanged(double volume) override { BackgroundMusicVolumeTrackBarChange(volume); }
    void EffectsVolumeChanged(double volume) override { SoundEffectsVolumeTrackBarChange(volume); }
    void MuteClicked() override { SoundMuteIconRectangleClick(); }
    void RestoreVolumes(const VolumeSettings& volumes) override;

    // Gives both players the current volumes, and says them.
    void ApplyVolumes();
    // Says whether the sound is muted.
    void ShowMuteIcon();

    static double TrackBarToVolume(int position) { return double(position) / kTrackBarSteps; }
    static int VolumeToTrackBar(double volume) { return int(volume * kTrackBarSteps + 0.5); }

    // Sound state, under the game's names.
    int number_of_sound_effects = 6;
    std::vector<qint64> sound_effect_start;  // 100 ns units
    std::vector<qint64> sound_effect_end;
    qint64 sound_effect_duration_ms = 0;
    Stopwatch sound_effect_stopwatch;
    double music_volume = 1.0;
    double effects_volume = 1.0;
    double music_volume_before_mute = 1.0;
    double effects_volume_before_mute = 1.0;
    bool sound_muted = false;

private:
    void PlayRequestedEffect();
    void FollowUpWithoutRequest();
    void ShowVolumeState();
    void ReportPlayerErrors();

    SoundRequest& sound_request_;
    SoundPlayer& music_player_;
    SoundPlayer& effects_player_;
    WarningSink& warnings_;
    const PlayEventList& events_;
};
