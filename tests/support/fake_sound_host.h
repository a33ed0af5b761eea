// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/sound_host.h"

#include <QStringList>

// Records what the sound engine asks of the form.
class FakeSoundHost final : public SoundHost {
public:
    void ShowWarning(const QString& text, int ticks) override
    {
        // Every text is kept in order, but only the latest tick count.
        warnings << text;
        warning_ticks = ticks;
    }
    // Holds the last picture name only, so earlier changes of the icon leave no trace.
    void ShowMuteIcon(const QString& picture_name) override { mute_icon = picture_name; }
    void SetVolumeTrackBars(double music, double effects) override
    {
        music_bar = music;
        effects_bar = effects;
    }
    // Counted rather than flagged, so a test can notice a repeated call.
    void PutBackArrowRestPicture() override { ++arrow_rest_pictures; }
    void RunLipsClick() override { ++lips_clicks; }
    bool GameEngineInitialized() const override { return engine_initialized; }
    bool StripBusy() const override { return strip_busy; }

    QStringList warnings;
    int warning_ticks = 0;
    QString mute_icon;
    // Starts at -1 so that a bar never set differs from one set to 0.
    double music_bar = -1;
    double effects_bar = -1;
    int arrow_rest_pictures = 0;
    int lips_clicks = 0;
    // The defaults describe a started engine and an idle strip; a test changes them to try the
    // other cases.
    bool engine_initialized = true;
    bool strip_busy = false;
};
