// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/warning_sink.h"

#include <QString>

// What the sound engine needs from the rest of the game (the main form).
// Its problems go to the warning callout.
class SoundHost : public WarningSink {
public:
    // The mute icon's picture: "sound_on_icon_001" or "sound_off_icon_001".
    virtual void ShowMuteIcon(const QString& picture_name) = 0;
    // Puts both volume track bars on these volumes (0 .. 1) without running
    // their change handlers.
    virtual void SetVolumeTrackBars(double music_volume, double effects_volume) = 0;
    // After the page-turn sound: the tapped arrow card gets its rest picture
    // again ("arrow_002_small" on the last card when the page turned forward,
    // else "arrow_001_small" on the first), its face sized to the picture.
    virtual void PutBackArrowRestPicture() = 0;
    // The lips' click: the lips move and ask for effect 5.
    virtual void RunLipsClick() = 0;
    virtual bool GameEngineInitialized() const = 0;
    // A page turn or the hairstyle transition is running: the mute switch is refused.
    virtual bool StripBusy() const = 0;
};
