// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// Which of the doll's and the strip's controls rest while an icon is held.
struct IconHold {
    bool lips = false;   // the lips stop taking the pointer
    bool cards = false;  // the cards stop taking the pointer
};

// What happened in play, in the game's terms. The card strip, the hint, the
// doll and the sound engine tell it; the tools layer, the screens, the doll,
// the strip and the window listen and decide themselves what that means for
// their controls. Every event has an empty
// default, so a listener overrides only what it cares about.
class PlayEvents {
public:
    virtual ~PlayEvents() = default;
    // The start picture was tapped and the doll is dressed: play begins.
    virtual void GameStarted() {}
    // A card is held; released or left again.
    virtual void CardPressStarted() {}
    virtual void CardPressEnded() {}
    // An item card was tapped: its item is about to be put on or taken off.
    virtual void ItemPicked() {}
    // A new hairstyle or dress is on the doll.
    virtual void HairOrDressChanged() {}
    // A page turn keeps the strip busy from start to finish.
    virtual void PageTurnStarted() {}
    virtual void PageTurnFinished() {}
    // A page turn or a hairstyle's fade is over (and every listener has heard
    // so): a tap kept for the strip may be carried out if nothing else keeps it busy.
    virtual void StripMayBeFree() {}
    // The hand hint is over: the icons may take the pointer again.
    virtual void HintEnded() {}
    // The costume took the hair colour off.
    virtual void HairColourForcedOff() {}
    // The doll's skin changed: the dark body on or off, or blended anew.
    virtual void SkinToneChanged() {}
    // An icon was pressed; released or left again.
    virtual void IconHeld(IconHold hold) { (void)hold; }
    virtual void IconLetGo(IconHold hold) { (void)hold; }
    // The tools menu opens (the strip folds into the Tools icon) or closes (it comes out again).
    virtual void ToolsMenuToggled(bool open) { (void)open; }
    // The settings screen is up: the lips rest under it.
    virtual void SettingsScreenOpened() {}
    // The exit question came up (the strip hides at once and rests) or was answered No.
    virtual void ExitQuestionShown(bool up) { (void)up; }
    // A dialog closed and play goes on; `by_yes` for the Yes form.
    virtual void DialogClosed(bool by_yes) { (void)by_yes; }
    // Camera mode began or ended (the scene is laid out again as it ends).
    virtual void CameraModeChanged(bool on) { (void)on; }
    // The window is asked to close again: after Yes to leaving, or once the camera stopped for it.
    virtual void WindowCloseRequested() {}

    // What the sound engine says, in its own words. Whether the sound is
    // muted, told after every change of the volumes or the mute switch.
    virtual void SoundMuted(bool muted) { (void)muted; }
    // The volumes (0 .. 1) are these now, put on the players already.
    virtual void VolumesNow(double music_volume, double effects_volume)
    {
        (void)music_volume;
        (void)effects_volume;
    }
    // The sound that followed a page-turn request has ended.
    virtual void PageTurnSoundEnded() {}
    // The effects' volume was set from its bar: a sample of it is due.
    virtual void EffectsVolumeSet() {}
};

// The listeners of play events, told in the order they subscribed.
class PlayEventList {
public:
    void Subscribe(PlayEvents* listener) { listeners_.push_back(listener); }
    void Unsubscribe(PlayEvents* listener) { std::erase(listeners_, listener); }
    // `listener` (subscribed or not) takes the place `holder` kept for it
    // among the listeners; `holder` is told nothing more.
    void TakePlace(PlayEvents* holder, PlayEvents* listener)
    {
        std::erase(listeners_, listener);
        std::replace(listeners_.begin(), listeners_.end(), holder, listener);
    }

    template <typename Event, typename... Args>
    void Tell(Event event, Args... args) const
    {
        // By index: a listener may subscribe (the camera, loaded as play begins) while an event is told.
        for (std::size_t i = 0; i < listeners_.size(); ++i)
            (listeners_[i]->*event)(args...);
    }

private:
    std::vector<PlayEvents*> listeners_;
};
