// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// The effects the game asks for, numbered as in the effect list.
enum class SoundEffect : int {
    icon_click = 0,
    page_turn = 1,
    about_panel = 2,
    pick = 5,  // an item put on, the lips tapped, the game started
};

// Who is told that an effect was asked for: the sound's tick sleeps while
// nothing can change and is woken by this.
class SoundRequestWaker {
public:
    virtual ~SoundRequestWaker() = default;
    virtual void SoundRequested() = 0;
};

// The one request slot: any part of the game stores an effect here and the
// sound engine plays it on its next tick. A newer request replaces an older one.
struct SoundRequest {
    std::optional<SoundEffect> effect;
    // A page-turn sound was asked for and has not ended yet (the tapped arrow
    // shows its pressed picture until it has).
    bool page_turn_asked = false;

    SoundRequest() = default;
    // One slot for the whole game: its waker stays with it.
    SoundRequest(const SoundRequest&) = delete;
    SoundRequest& operator=(const SoundRequest&) = delete;

    void Request(SoundEffect e)
    {
        effect = e;
        if (e == SoundEffect::page_turn)
            page_turn_asked = true;
        if (waker_)
            waker_->SoundRequested();
    }
    bool Pending() const { return effect.has_value(); }
    // Nothing asked for, nothing playing that was asked for.
    void Clear()
    {
        effect.reset();
        page_turn_asked = false;
    }
    void WakeOnRequest(SoundRequestWaker* waker) { waker_ = waker; }

private:
    SoundRequestWaker* waker_ = nullptr;
};
