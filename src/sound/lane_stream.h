// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/sound_mixer.h"

#include <QtGlobal>

// How each lane is buffered on the sound server, and what its stream does
// next. No sound server here: the output asks these and does the talking.
struct LaneBuffer {
    // How far ahead of the speaker the stream is kept filled.
    int target_ms = 0;
    // How far ahead the server itself mixes this stream into the device: an
    // effect that starts waits behind at most this much of the music.
    int ahead_ms = 0;
    // The server applies the lane's volume (so a change is heard at once,
    // however far ahead the samples were written).
    bool volume_outside = false;
    // When the game stops or moves a sound of the lane, what was written
    // ahead is dropped and written again.
    bool drops_ahead_on_cut = false;
    // So deep that the server asks again long before it runs dry: when the
    // lane falls silent it is played out only at the server's next ask, and
    // a sound that starts again meanwhile (the music's loop) waits for that
    // ask rather than waking the sound thread.
    bool waits_for_the_ask = false;
};

LaneBuffer BufferFor(SoundLane lane);

// How much room the server lets grow before it asks for more: with the
// server fitting its mixing to the stream, a stream kept `target_ms` full
// with `ahead_ms` mixed ahead is asked each (target - 2 × ahead) / 2.
int RequestMs(const LaneBuffer& buffer);

// A lane that waits for the ask has just been handed the end of its sound,
// with `room` of the server's `tlength` still unwritten: the server asks
// again once the room has grown by `minreq`. Whether the stream then still
// holds `margin` to play, so a start meanwhile can wait for that ask.
bool StartCanWaitForTheAsk(qint64 tlength, qint64 minreq, qint64 room, qint64 margin);

// Whole frames that fit in `writable_bytes` of room, at most `block_frames`.
qint64 FramesToWrite(qint64 writable_bytes, qint64 block_frames);

// A lane's stream: opened when the lane starts sounding, written whenever the
// server asks, and closed once it ran dry with nothing left to play, so a
// silent lane wakes neither the game nor the server. A lane that falls silent
// asks the server to play out what it has and to say when it is done: not
// every server says that a stream ran dry (PipeWire's after a drop ahead).
class LaneStream {
public:
    enum class State { closed, opening, open, draining };
    enum class Action { none, open, write, drop_ahead_and_write, drain, close };

    // `sounding`: the lane has something to play; `ran_dry`: the server
    // played all that was written; `cut`: what was written ahead no longer holds.
    static Action Next(State state, bool sounding, bool ran_dry, bool cut);
};
