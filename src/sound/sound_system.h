// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/play_events.h"
#include "sound/media_player.h"
#include "sound/sound_engine.h"
#include "sound/sound_output.h"

#include <QString>
#include <QTimer>

// Everything the game needs for sound in one object: the audio output, the
// music player (BackgroundMusicMediaPlayer), the effects player
// (sound_effects_player), the engine that drives them and its 10 ms tick.
// The tick sleeps while nothing can change (only the music plays, at its
// volume): until the music's end, or until a request wakes it, once the
// handler that made the request is over (so its last request is the one played).
// While a device plays, the music's end is the output's word that it handed
// the device the last of the music; without one, the clock's.
// It follows play: the music starts with the game, and the page-turn sound
// is cut when the turn is over.
class SoundSystem : public PlayEvents, public SoundRequestWaker, private SoundOutputListener {
public:
    SoundSystem(SoundRequest& requests, WarningSink& warnings, PlayEventList& events, QString sounds_folder = {},
                const Clock& clock = SteadyClock::Instance(),
                SoundOutput::Device device = SoundOutput::Device::Default);
    ~SoundSystem() override;

    SoundEngine& Engine() { return engine_; }
    SoundOutput& Output() { return output_; }

    // The start values: the players at the engine's volumes, the tick stopped.
    void Reset();
    void GameStarted() override;
    void PageTurnFinished() override { engine_.StopSoundEffects(); }

    // Hands the game's sound requests to the sound engine's tick, and sets the
    // next tick for when something can change.
    void BackgroundMusicTimerTimer();
    void SoundRequested() override;

private:
    void PlanNextTick();
    // From the sound thread.
    void PlayersMovedOn() override;

    SoundRequest& requests_;
    PlayEventList& events_;
    bool playing_ = false;  // the game has begun: the engine ticks
    QString sounds_folder_;
    SoundOutput output_;
    MediaPlayer music_player_;
    MediaPlayer effects_player_;
    SoundEngine engine_;

public:
    // Last, so it goes first: nothing ticks an engine that is going.
    QTimer BackgroundMusicTimer;
};
