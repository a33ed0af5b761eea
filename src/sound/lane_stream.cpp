// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/lane_stream.h"

#include <algorithm>

LaneBuffer BufferFor(SoundLane lane)
{
    switch (lane) {
    case SoundLane::music:
        // Fourteen seconds of music, the server mixing up to two of them
        // ahead into the device and asking for five at a time. A sink mixes
        // ahead in pieces of its own (a null sink up to two seconds), and the
        // server asks once the room has grown to the request size, so a
        // request smaller than the sink's piece is made at every piece. The
        // server takes back what it mixed ahead when an effect's short
        // stream starts or the volume changes, so neither waits behind it.
        return {.target_ms = 14000,
                .ahead_ms = 2000,
                .volume_outside = true,
                .drops_ahead_on_cut = true,
                .waits_for_the_ask = true};
    case SoundLane::effects:
        break;
    }
    // An effect reaches the speaker within a few milliseconds of its start.
    // A short sound may never fill the server's start-up buffer: its stream
    // is played out as soon as it falls silent, and a start wakes it at once.
    return {.target_ms = 40, .ahead_ms = 10, .volume_outside = false, .drops_ahead_on_cut = false,
            .waits_for_the_ask = false};
}

int RequestMs(const LaneBuffer& buffer)
{
    return std::max(1, (buffer.target_ms - 2 * buffer.ahead_ms) / 2);
}

bool StartCanWaitForTheAsk(qint64 tlength, qint64 minreq, qint64 room, qint64 margin)
{
    return tlength - minreq - room >= margin;
}

qint64 FramesToWrite(qint64 writable_bytes, qint64 block_frames)
{
    if (writable_bytes <= 0 || block_frames <= 0)
        return 0;
    return std::min(writable_bytes / SoundMixer::kBytesPerFrame, block_frames);
}

LaneStream::Action LaneStream::Next(State state, bool sounding, bool ran_dry, bool cut)
{
    switch (state) {
    case State::closed:
        return sounding ? Action::open : Action::none;
    case State::opening:
        return Action::none;  // written once the server has it ready
    case State::open:
    case State::draining:
        break;
    }
    if (cut)
        return Action::drop_ahead_and_write;
    if (sounding)
        return Action::write;
    // What was written plays out before the stream goes.
    if (ran_dry)
        return Action::close;
    return state == State::open ? Action::drain : Action::none;
}
