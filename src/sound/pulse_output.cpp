// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sound/pulse_output.h"

#include "sound/sound_log.h"
#include "sound/sound_output.h"

#include <pulse/pulseaudio.h>

#include <cstring>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

// Plays the mixer's two lanes through PulseAudio on a threaded main loop. Connect makes the
// context; once it is ready, Wake goes over the lanes, and Serve carries out what LaneStream::Next
// decides: open, write, flush or close. After that the stream callbacks lead back into Serve,
// while Poke lets the mixer ask for a Wake through the deferred event wake_. Context and stream
// failures end in Lost, which closes both lanes and sets the timer that tries Connect again.
// Closed streams and contexts wait in the dead lists until ReapDropped, because closing can happen
// inside their own callbacks.
const pa_sample_spec kSpec = {PA_SAMPLE_S16LE, DecodedSound::kRate, DecodedSound::kChannels};

uint32_t BytesOf(int ms)
{
    // At 44100 frames a second of 4 bytes each, 40 ms is 1764 frames or 7056 bytes.
    return uint32_t(pa_usec_to_bytes(pa_usec_t(ms) * PA_USEC_PER_MSEC, &kSpec));
}

pa_cvolume VolumeOf(double linear)
{
    pa_cvolume volume;
    // PulseAudio's volume scale is cubic, so the mixer's linear factor must be converted: 0.125
    // becomes half of PA_VOLUME_NORM, and 1.0 becomes PA_VOLUME_NORM itself.
    pa_cvolume_set(&volume, kSpec.channels, pa_sw_volume_from_linear(linear));
    return volume;
}

}  // namespace

PulseOutput::PulseOutput(SoundOutput& output) : output_(output)
{
    lanes_[0].lane = SoundLane::music;
    lanes_[1].lane = SoundLane::effects;
    for (Lane& lane : lanes_) {
        lane.buffer = BufferFor(lane.lane);
        output_.Mixer().SetLaneVolumeOutside(lane.lane, lane.buffer.volume_outside);
    }
    loop_ = pa_threaded_mainloop_new();
    game_wake_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!loop_ || game_wake_fd_ < 0) {
        if (loop_)
            pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        output_.SetDeviceActive(false, QStringLiteral("no sound thread"));
        return;
    }
    pa_threaded_mainloop_set_name(loop_, "curlywink-audio");
    api_ = pa_threaded_mainloop_get_api(loop_);
    pa_threaded_mainloop_lock(loop_);
    wake_ = api_->defer_new(api_, &PulseOutput::Woken, this);
    api_->defer_enable(wake_, 0);
    game_wake_ = api_->io_new(api_, game_wake_fd_, PA_IO_EVENT_INPUT, &PulseOutput::WokenByGame, this);
    // Even the first look for a server is made on the server's thread.
    timeval now;
    retry_ = api_->time_new(api_, pa_gettimeofday(&now), &PulseOutput::RetryDue, this);
    if (pa_threaded_mainloop_start(loop_) < 0) {
        api_->defer_free(wake_);
        api_->io_free(game_wake_);
        api_->time_free(retry_);
        pa_threaded_mainloop_unlock(loop_);
        pa_threaded_mainloop_free(loop_);
        loop_ = nullptr;
        output_.SetDeviceActive(false, QStringLiteral("no sound thread"));
        return;
    }
    pa_threaded_mainloop_unlock(loop_);
    output_.Mixer().SetListener([this](SoundLane lane, SoundMixer::Change change) { Poke(lane, change); });
}

PulseOutput::~PulseOutput()
{
    output_.Mixer().SetListener(nullptr);
    if (game_wake_fd_ >= 0 && !loop_)
        ::close(game_wake_fd_);
    if (!loop_)
        return;
    // The loop's thread ends first: nothing can then be inside a callback of
    // what is freed below. The lock is taken all the same, as for every call.
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_lock(loop_);
    for (Lane& lane : lanes_)
        Close(lane);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        dead_contexts_.push_back(context_);
        context_ = nullptr;
    }
    ReapDropped();
    api_->defer_free(wake_);
    api_->io_free(game_wake_);
    api_->time_free(retry_);
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_free(loop_);
    ::close(game_wake_fd_);
}

void PulseOutput::Poke(SoundLane lane, SoundMixer::Change change)
{
    // The music starting again just after its end was handed over: its
    // stream holds seconds, and the server's next ask feeds the new start.
    Lane& poked = lanes_[lane == SoundLane::music ? 0 : 1];
    if (change == SoundMixer::Change::start && poked.full_at_its_end.exchange(false))
        return;
    // Anything else: a word to the eventfd the loop watches. No lock, so the
    // game never waits for whatever the server's thread is doing.
    [[maybe_unused]] const int written = ::eventfd_write(game_wake_fd_, 1);
}

void PulseOutput::WokenByGame(pa_mainloop_api*, pa_io_event*, int fd, pa_io_event_flags_t, void* self)
{
    eventfd_t count = 0;
    [[maybe_unused]] const int read = ::eventfd_read(fd, &count);
    static_cast<PulseOutput*>(self)->Wake();
}

void PulseOutput::Connect()
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Curlywink");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "com.tavenkor.Curlywink");
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, "com.tavenkor.Curlywink");
    context_ = pa_context_new_with_proplist(api_, "Curlywink", properties);
    pa_proplist_free(properties);
    if (!context_) {
        Lost(QStringLiteral("no sound server"));
        return;
    }
    pa_context_set_state_callback(context_, &PulseOutput::ContextStateChanged, this);
    // The player's own server only: never start one of our own.
    if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        Lost(QStringLiteral("no sound server"));
        return;
    }
    timeval due;
    pa_timeval_add(pa_gettimeofday(&due), pa_usec_t(SoundOutput::kConnectTimeoutMs) * PA_USEC_PER_MSEC);
    api_->time_restart(retry_, &due);
}

void PulseOutput::Lost(const QString& reason)
{
    for (Lane& lane : lanes_)
        Close(lane);
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        dead_contexts_.push_back(context_);  // we may be in its own callback
        context_ = nullptr;
        api_->defer_enable(wake_, 1);
    }
    if ((had_server_ || reason != QLatin1String("no sound server")) && reason != last_loss_)
        qCInfo(lcSound).noquote() << "Sound output off:" << reason;
    last_loss_ = reason;
    had_server_ = false;
    output_.SetDeviceActive(false, reason);
    timeval due;
    pa_timeval_add(pa_gettimeofday(&due), pa_usec_t(SoundOutput::kDevicePollMs) * PA_USEC_PER_MSEC);
    api_->time_restart(retry_, &due);
}

void PulseOutput::RetryDue(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self)
{
    api->time_restart(event, nullptr);
    auto* output = static_cast<PulseOutput*>(self);
    if (!output->context_)
        output->Connect();
    else if (pa_context_get_state(output->context_) != PA_CONTEXT_READY)
        output->Lost(QStringLiteral("the sound server does not answer"));
}

void PulseOutput::ContextStateChanged(pa_context* context, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        output->api_->time_restart(output->retry_, nullptr);
        output->had_server_ = true;
        output->last_loss_.clear();
        output->output_.SetDeviceActive(true, QString::fromUtf8(pa_context_get_server(context)));
        output->Wake();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
        output->Lost(output->had_server_ ? QStringLiteral("the sound server went away")
                                         : QStringLiteral("no sound server"));
        break;
    default:
        break;
    }
}

PulseOutput::Lane* PulseOutput::LaneOf(pa_stream* stream)
{
    // Close clears lane.stream, so a stream already given up matches no lane and its callers do
    // nothing.
    for (Lane& lane : lanes_)
        if (lane.stream == stream)
            return &lane;
    return nullptr;
}

void PulseOutput::StreamStateChanged(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    Lane* lane = output->LaneOf(stream);
    if (!lane)
        return;
    switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
        lane->state = LaneStream::State::open;
        // The server may have kept a volume of its own for us: ours counts.
        output->SendVolume(*lane, /*always=*/true);
        // Nothing is written while the stream is opening, so this is the first chance to fill it.
        output->Serve(*lane, false);
        break;
    // One failed stream takes down the whole connection, the other lane included; the retry timer
    // starts afresh.
    case PA_STREAM_FAILED:
        output->Lost(QStringLiteral("the sound device went away"));
        break;
    default:
        break;
    }
}

void PulseOutput::StreamWants(pa_stream* stream, size_t, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    if (Lane* lane = output->LaneOf(stream))
        output->Serve(*lane, false);
}

void PulseOutput::StreamRanDry(pa_stream* stream, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    // Running dry closes the stream only if the lane has nothing more to play; otherwise Serve
    // writes on.
    if (Lane* lane = output->LaneOf(stream))
        output->Serve(*lane, true);
}

void PulseOutput::StreamPlayedOut(pa_stream* stream, int success, void* self)
{
    auto* output = static_cast<PulseOutput*>(self);
    Lane* lane = output->LaneOf(stream);
    // A stream closed meanwhile, or fed again, has nothing to do with this answer.
    if (!lane || lane->state != LaneStream::State::draining)
        return;
    if (success)
        output->Serve(*lane, true);
    else
        lane->state = LaneStream::State::open;  // asked again when the server next wants more
}

void PulseOutput::Woken(pa_mainloop_api* api, pa_defer_event* event, void* self)
{
    api->defer_enable(event, 0);
    auto* output = static_cast<PulseOutput*>(self);
    // Our own event: no stream's or connection's callback is running now.
    output->ReapDropped();
    output->Wake();
}

void PulseOutput::Wake()
{
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    for (Lane& lane : lanes_) {
        SendVolume(lane, /*always=*/false);
        Serve(lane, false);
    }
}

void PulseOutput::Serve(Lane& lane, bool ran_dry)
{
    SoundMixer& mixer = output_.Mixer();
    // Whatever comes next is served here.
    const bool was_waiting = lane.full_at_its_end.exchange(false);
    bool asked_again = false;
    // Taken in every state: a cut before the stream opened drops nothing.
    const bool cut = mixer.TakeLaneCut(lane.lane) && lane.buffer.drops_ahead_on_cut;
    switch (LaneStream::Next(lane.state, !mixer.LaneSilent(lane.lane), ran_dry, cut)) {
    case LaneStream::Action::none:
        break;
    case LaneStream::Action::open:
        Open(lane);
        break;
    case LaneStream::Action::write:
        lane.state = LaneStream::State::open;  // a playing out asked for stands, unheeded
        asked_again = Write(lane);
        break;
    case LaneStream::Action::drop_ahead_and_write:
        lane.state = LaneStream::State::open;
        if (pa_operation* o = pa_stream_flush(lane.stream, nullptr, nullptr))
            pa_operation_unref(o);
        asked_again = Write(lane);
        break;
    case LaneStream::Action::drain:
        break;  // below, unless the server asks again in time
    case LaneStream::Action::close:
        Close(lane);
        return;
    }
    // What was just written may have been the last of a stopped sound: a
    // server holding a short stream back for more would never ask again. A
    // deep stream that is asked again in time plays out then, if still silent.
    if (lane.state == LaneStream::State::open && mixer.LaneSilent(lane.lane)) {
        if (asked_again || (was_waiting && AskedAgainInTime(lane)))
            lane.full_at_its_end = true;
        else
            Drain(lane);
    }
}

void PulseOutput::Drain(Lane& lane)
{
    lane.state = LaneStream::State::draining;
    // The operation keeps the stream alive until it answers, closed or not.
    if (pa_operation* o = pa_stream_drain(lane.stream, &PulseOutput::StreamPlayedOut, this))
        pa_operation_unref(o);
}

void PulseOutput::Open(Lane& lane)
{
    // A lane can start to sound while the context is still connecting; it stays closed here and is
    // opened by the Wake that follows PA_CONTEXT_READY.
    if (!context_ || pa_context_get_state(context_) != PA_CONTEXT_READY)
        return;
    const bool music = lane.lane == SoundLane::music;
    pa_proplist* properties = pa_proplist_new();
    // Our own key for the server's memory of stream volumes: the music's
    // ducking must never be remembered for the effects, nor for other
    // programs playing music.
    pa_proplist_sets(properties, "module-stream-restore.id",
                     music ? "curlywink-music" : "curlywink-sound-effects");
    lane.stream = pa_stream_new_with_proplist(context_, music ? "Music" : "Sound effects", &kSpec, nullptr,
                                              properties);
    pa_proplist_free(properties);
    if (!lane.stream) {
        Lost(QStringLiteral("the sound device cannot be opened"));
        return;
    }
    pa_stream_set_state_callback(lane.stream, &PulseOutput::StreamStateChanged, this);
    pa_stream_set_write_callback(lane.stream, &PulseOutput::StreamWants, this);
    pa_stream_set_underflow_callback(lane.stream, &PulseOutput::StreamRanDry, this);
    // Fields set to -1 are left to the server. The music gets a target of 176400 bytes (1000 ms)
    // and is asked for more per 70560 (400 ms); the effects get 7056 (40 ms) and 1764 (10 ms).
    pa_buffer_attr attributes;
    attributes.maxlength = uint32_t(-1);
    attributes.tlength = BytesOf(lane.buffer.target_ms);
    attributes.prebuf = uint32_t(-1);
    attributes.minreq = BytesOf(RequestMs(lane.buffer));
    attributes.fragsize = uint32_t(-1);
    // The server gets the lane's volume only where it is the one to apply it; elsewhere the stream
    // stays at full volume.
    const double volume = lane.buffer.volume_outside ? output_.Mixer().LaneVolume(lane.lane) : 1.0;
    const pa_cvolume start_volume = VolumeOf(volume);
    lane.volume_sent = volume;
    // Set before connecting, so that on failure Close, reached through Lost, has the last word and
    // leaves the lane closed.
    lane.state = LaneStream::State::opening;
    // The latency flag makes the server fit its own mixing to these sizes: (1000 - 2 × 400) / 2
    // gives the music's 100 ms ahead.
    if (pa_stream_connect_playback(lane.stream, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, &start_volume,
                                   nullptr)
        < 0)
        Lost(QStringLiteral("the sound device cannot be opened"));
}

void PulseOutput::Close(Lane& lane)
{
    if (lane.stream) {
        pa_stream_set_state_callback(lane.stream, nullptr, nullptr);
        pa_stream_set_write_callback(lane.stream, nullptr, nullptr);
        pa_stream_set_underflow_callback(lane.stream, nullptr, nullptr);
        pa_stream_disconnect(lane.stream);
        DropLater(lane.stream);  // we may be in one of its callbacks
    }
    lane.stream = nullptr;
    lane.state = LaneStream::State::closed;
    lane.volume_sent = -1;
    lane.full_at_its_end = false;
}

void PulseOutput::DropLater(pa_stream* stream)
{
    dead_streams_.push_back(stream);
    api_->defer_enable(wake_, 1);
}

void PulseOutput::ReapDropped()
{
    // Must not run inside a callback of a listed object, since the unref may free it.
    for (pa_stream* s : dead_streams_)
        pa_stream_unref(s);
    dead_streams_.clear();
    for (pa_context* c : dead_contexts_)
        pa_context_unref(c);
    dead_contexts_.clear();
}

bool PulseOutput::Write(Lane& lane)
{
    const size_t writable = pa_stream_writable_size(lane.stream);
    if (writable == size_t(-1)) {
        Lost(QStringLiteral("the sound device went away"));
        return false;
    }
    // Seconds of music may be asked for at once: mixed a piece at a time (a
    // piece as large as a block of the server's shared memory), so what we
    // keep for mixing stays small.
    const qint64 piece_frames = qint64(BytesOf(kWritePieceMs)) / SoundMixer::kBytesPerFrame;
    qint64 left = qint64(writable) / SoundMixer::kBytesPerFrame;
    SoundMixer& mixer = output_.Mixer();
    const bool was_sounding = !mixer.LaneSilent(lane.lane);
    while (left > 0) {
        const qint64 frames = FramesToWrite(left * SoundMixer::kBytesPerFrame, piece_frames);
        block_.resize(size_t(frames) * 2);
        const qint64 got = mixer.MixLane(lane.lane, block_.data(), frames);
        if (got > 0)
            pa_stream_write(lane.stream, block_.data(), size_t(got) * SoundMixer::kBytesPerFrame, nullptr, 0,
                            PA_SEEK_RELATIVE);
        if (got < frames)
            break;  // the lane fell silent
        left -= got;
    }
    if (!was_sounding || !mixer.LaneSilent(lane.lane))
        return false;
    // Handed over to its end: the game hears of it now (the music starts
    // again), not from a timer guessing when.
    const bool asked_again = AskedAgainInTime(lane);
    lane.full_at_its_end = asked_again;
    output_.TellPlayersMovedOn();
    return asked_again;
}

bool PulseOutput::AskedAgainInTime(Lane& lane)
{
    if (!lane.buffer.waits_for_the_ask)
        return false;
    const pa_buffer_attr* granted = pa_stream_get_buffer_attr(lane.stream);
    const size_t room = pa_stream_writable_size(lane.stream);
    return granted && room != size_t(-1) &&
           StartCanWaitForTheAsk(granted->tlength, granted->minreq, qint64(room), BytesOf(kHeldAtTheAskMs));
}

void PulseOutput::SendVolume(Lane& lane, bool always)
{
    const bool ready = lane.state == LaneStream::State::open || lane.state == LaneStream::State::draining;
    if (!ready || !lane.stream)
        return;
    const double volume = lane.buffer.volume_outside ? output_.Mixer().LaneVolume(lane.lane) : 1.0;
    if (!always && volume == lane.volume_sent)
        return;
    lane.volume_sent = volume;
    const pa_cvolume v = VolumeOf(volume);
    if (pa_operation* o = pa_context_set_sink_input_volume(context_, pa_stream_get_index(lane.stream), &v, nullptr,
                                                           nullptr))
        pa_operation_unref(o);
}
