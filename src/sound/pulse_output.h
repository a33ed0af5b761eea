// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "sound/lane_stream.h"

#include <QString>

#include <pulse/mainloop-api.h>

#include <array>
#include <atomic>
#include <vector>

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;
struct pa_time_event;
class SoundOutput;

// The mixer on the sound server (PulseAudio, or PipeWire speaking its
// protocol), from the server's own thread: each lane on a stream of its own,
// open only while the lane sounds and fed only when the server asks. The
// music lane is buffered seconds ahead with its volume applied by the
// server; the effects lane a few milliseconds. While there is no server it
// looks for one every SoundOutput::kDevicePollMs, and a server that does not
// answer within SoundOutput::kConnectTimeoutMs counts as none.
//
// The game's thread never waits for the server nor for this thread: every
// connection is made on the server's thread, and the game wakes it through
// an eventfd, without its lock. All of libpulse is called with the loop's
// lock held; streams and connections are let go inside callbacks but freed
// only from our own wake-up event, never inside a callback of theirs; the
// loop's thread is stopped before anything is freed at the end.
class PulseOutput {
public:
    explicit PulseOutput(SoundOutput& output);
    ~PulseOutput();
    PulseOutput(const PulseOutput&) = delete;
    PulseOutput& operator=(const PulseOutput&) = delete;

private:
    struct Lane {
        SoundLane lane = SoundLane::music;
        LaneBuffer buffer;
        pa_stream* stream = nullptr;
        LaneStream::State state = LaneStream::State::closed;
        double volume_sent = -1;
        // Set on the server's thread when a lane that waits for the ask was
        // handed the end of its sound (its stream then holds seconds); taken
        // by the game's thread, whose start of the lane then wakes nobody.
        std::atomic<bool> full_at_its_end{false};
    };

    // Everything below runs on the server's thread, its lock held.
    void Connect();
    void Lost(const QString& reason);
    void Wake();
    void Serve(Lane& lane, bool ran_dry);
    void Open(Lane& lane);
    void Close(Lane& lane);
    void Drain(Lane& lane);
    // Returns whether the lane was handed the end of its sound and the
    // server will ask again before the stream runs dry.
    bool Write(Lane& lane);
    // Whether a lane that waits for the ask is asked again before its stream runs dry.
    bool AskedAgainInTime(Lane& lane);
    void SendVolume(Lane& lane, bool always);
    void DropLater(pa_stream* stream);
    void ReapDropped();
    // Called from the game's thread when a channel starts, stops or moves, or a volume changes.
    void Poke(SoundLane lane, SoundMixer::Change change);

    static void ContextStateChanged(pa_context* context, void* self);
    static void StreamStateChanged(pa_stream* stream, void* self);
    static void StreamWants(pa_stream* stream, size_t bytes, void* self);
    static void StreamRanDry(pa_stream* stream, void* self);
    static void StreamPlayedOut(pa_stream* stream, int success, void* self);
    static void Woken(pa_mainloop_api* api, pa_defer_event* event, void* self);
    static void WokenByGame(pa_mainloop_api* api, pa_io_event* event, int fd, pa_io_event_flags_t flags, void* self);
    static void RetryDue(pa_mainloop_api* api, pa_time_event* event, const struct timeval* tv, void* self);
    Lane* LaneOf(pa_stream* stream);

    SoundOutput& output_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_mainloop_api* api_ = nullptr;
    pa_defer_event* wake_ = nullptr;
    int game_wake_fd_ = -1;
    pa_io_event* game_wake_ = nullptr;
    // Looks for a server again, or gives up on one that does not answer.
    pa_time_event* retry_ = nullptr;
    pa_context* context_ = nullptr;
    std::vector<pa_context*> dead_contexts_;
    std::vector<pa_stream*> dead_streams_;
    std::array<Lane, 2> lanes_;
    // What a deep stream must still hold at the server's next ask for a
    // start to wait for it: the game starts the music again within a tick.
    static constexpr int kHeldAtTheAskMs = 1000;
    static constexpr int kWritePieceMs = 350;  // 61,740 bytes: within one 64 KiB block
    std::vector<qint16> block_;
    bool had_server_ = false;
    QString last_loss_;  // said once, until the output plays again
};
