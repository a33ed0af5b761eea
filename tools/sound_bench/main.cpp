// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound measurements (not a test):
//   curlywink_sound_bench [--sounds DIR] [--record FILE.wav] [--alone]
// 1. the mixer's CPU cost, offline, while music and an effect play;
// 2. through a private PulseAudio null sink: the time from a sound request to
//    its first samples at the sink, over many requests, and the whole
//    process's CPU while the music plays;
// 3. a few seconds of a play session recorded from the sink (--record).
// --alone: nothing but this program plays into the sink (by default a quiet
// stream keeps it running, as another program's sound would), so an effect
// joins a sink that has been mixing only the music (though the recorder on
// its monitor still holds the sink to a short latency).
#include "sound/decoded_sound.h"
#include "sound/media_player.h"
#include "sound/sound_mixer.h"
#include "sound/sound_system.h"
#include "support/pulse_null_sink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <sndfile.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

// Music is off while latency is measured, so the first sample above this is the effect.
constexpr int kOnsetLevel = 30;

class BenchWarnings final : public WarningSink {
public:
    void ShowWarning(const QString& text, int) override { std::printf("warning: %s\n", qPrintable(text)); }
};

double ThreadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double ProcessCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs the event loop for `ms` of real time, collecting the recording every
// `poll_ms`.
void RunFor(int ms, PulseNullSink& pulse, int poll_ms = 2)
{
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, [&] { pulse.Poll(); });
    poll.start(poll_ms);
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    pulse.Poll();
}

void MixerCost(const QString& sounds)
{
    const DecodeResult music = DecodeSoundFile(sounds + "/background_music_001.caf");
    const DecodeResult effects = DecodeSoundFile(sounds + "/sound_effects_001.caf");
    if (!music.sound || !effects.sound) {
        std::printf("cannot decode the sounds in %s\n", qPrintable(sounds));
        return;
    }
    SoundMixer mixer;
    const int m = mixer.AddChannel(), e = mixer.AddChannel();
    mixer.SetSound(m, music.sound);
    mixer.SetSound(e, effects.sound);
    std::vector<char> block(size_t(44100 * 4 * 30 / 1000));
    const int seconds = 60;
    const int blocks = seconds * 1000 / 30;
    const double before = ThreadCpuSeconds();
    for (int i = 0; i < blocks; ++i) {
        if (!mixer.IsPlaying(m)) {
            mixer.SetPosition(m, 0);
            mixer.SetPlaying(m, true);
        }
        if (!mixer.IsPlaying(e)) {
            mixer.SetPosition(e, 0);
            mixer.SetPlaying(e, true);
        }
        mixer.SetVolume(m, i % 2 ? 0.8 : 1.0);  // every block glides
        mixer.read(block.data(), qint64(block.size()));
    }
    const double cpu = ThreadCpuSeconds() - before;
    std::printf("mixer, offline: %d s of music + effects mixed in %.1f ms of CPU = %.3f %% of a core\n", seconds,
                cpu * 1000, cpu / seconds * 100);
}

bool WriteWav(const QString& name, const std::vector<qint16>& samples, qint64 from)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(QFile::encodeName(name).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size() / 2) - from;
    sf_writef_short(f, samples.data() + from * 2, frames);
    return sf_close(f) == 0;
}

// A volume change of the music, from the call to the change at the sink: the
// music stream runs far ahead, so its volume is the server's to apply. A
// steady tone plays as the music; each change halves it.
void MusicVolumeDelay(PulseNullSink& pulse)
{
    constexpr qint16 kLevel = 16000;
    auto tone = std::make_shared<DecodedSound>();
    const qint64 frames = 60 * 44100;
    tone->samples.resize(size_t(frames) * 2);
    for (qint64 f = 0; f < frames; ++f)
        tone->samples[size_t(f) * 2] = tone->samples[size_t(f) * 2 + 1] =
            qint16(std::lrint(kLevel * std::sin(2 * M_PI * 441 * double(f) / 44100)));
    SoundOutput output;
    MediaPlayer music(output, SoundLane::music, [tone](const QString&) { return DecodeResult{tone, std::nullopt}; });
    music.SetFileName(QStringLiteral("tone"));
    music.FinishLoading();
    music.SetVolume(1.0);
    music.Play();
    RunFor(1500, pulse);
    std::vector<qint64> delays;
    for (int i = 0; i < 10; ++i) {
        music.SetVolume(1.0);
        RunFor(400 + 37 * (i % 5), pulse);
        pulse.Poll();
        const qint64 from = pulse.Frames();
        const qint64 asked = pulse.Clock().elapsed();
        music.SetVolume(0.5);
        qint64 heard = -1;
        for (int wait = 0; wait < 100 && heard < 0; ++wait) {
            RunFor(20, pulse);
            // the first two periods of the tone whose peak is the halved one
            for (qint64 f = from; f + 200 <= pulse.Frames() && heard < 0; f += 10) {
                int peak = 0;
                for (qint64 g = f; g < f + 200; ++g)
                    peak = std::max(peak, std::abs(int(pulse.Samples()[size_t(g) * 2])));
                if (peak > kLevel / 4 && peak < kLevel * 3 / 4)
                    heard = f;
            }
        }
        if (heard >= 0)
            delays.push_back(pulse.ArrivalMs(heard) - asked);
    }
    std::sort(delays.begin(), delays.end());
    if (delays.empty()) {
        std::printf("music volume change: never heard at the sink\n");
        return;
    }
    std::printf("music volume change -> heard at the sink (monitor) over %zu changes: median %lld ms, 90th %lld ms, "
                "worst %lld ms\n",
                delays.size(), (long long)delays[delays.size() / 2], (long long)delays[delays.size() * 9 / 10],
                (long long)delays.back());
}

}  // namespace

int main(int argc, char** argv)
{
    QString sounds = QStringLiteral(CURLYWINK_BENCH_SHARE_DIR "/sounds");
    QString record;
    bool alone = false;
    for (int i = 1; i < argc; ++i)
        alone = alone || qstrcmp(argv[i], "--alone") == 0;
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--sounds") == 0)
            sounds = QString::fromLocal8Bit(argv[i + 1]);
        if (qstrcmp(argv[i], "--record") == 0)
            record = QString::fromLocal8Bit(argv[i + 1]);
    }

    MixerCost(sounds);

    PulseNullSink pulse;  // before Qt touches audio
    pulse.SetKeepAlive(!alone);
    QCoreApplication app(argc, argv);
    if (!pulse.Start()) {
        std::printf("no real output measured: %s\n", qPrintable(pulse.Error()));
        return 0;
    }
    BenchWarnings warnings;
    PlayEventList events;
    SoundRequest requests;
    // The game's own sound system, ticking as in the game: a request wakes it.
    SoundSystem sound(requests, warnings, events, sounds);
    SoundEngine& engine = sound.Engine();

    // The mixer's hand-over to the sink: when the first sound of an effect left it.
    std::atomic<qint64> handed_ms{-1};
    sound.Output().Mixer().SetTap([&](SoundLane lane, const qint16* s, qint64 frames) {
        // The music's samples go out at full level: its volume is the server's.
        if (handed_ms.load() >= 0 || lane != SoundLane::effects)
            return;
        for (qint64 i = 0; i < frames * 2; ++i)
            if (std::abs(int(s[i])) > kOnsetLevel) {
                handed_ms.store(pulse.Clock().elapsed());
                return;
            }
    });

    RunFor(1500, pulse);  // the device comes up
    if (!sound.Output().HasDevice()) {
        std::printf("the null sink did not take our stream\n");
        return 1;
    }
    engine.ReadSoundEffectList(sounds + "/sound_effects_001.txt");
    sound.GameStarted();
    engine.BackgroundMusicVolumeTrackBarChange(0);  // silence, so each effect's onset stands out
    RunFor(500, pulse);

    std::vector<qint64> to_sink, to_mixer_out;
    const int request_count = 30;
    for (int i = 0; i < request_count; ++i) {
        const int effect = std::array<int, 4>{5, 0, 1, 2}[size_t(i % 4)];
        RunFor(900 + 37 * (i % 5), pulse);  // past the last effect, at odd moments against the tick
        engine.StopSoundEffects();
        RunFor(60, pulse);
        pulse.Poll();
        const qint64 from = pulse.Frames();
        handed_ms.store(-1);
        const qint64 asked = pulse.Clock().elapsed();
        requests.Request(SoundEffect(effect));
        qint64 onset = -1;
        for (int wait = 0; wait < 100 && onset < 0; ++wait) {
            RunFor(20, pulse);
            onset = pulse.FirstLoudFrame(from, kOnsetLevel);
        }
        if (onset < 0) {
            std::printf("request %d: effect %d never reached the sink\n", i, effect);
            continue;
        }
        to_sink.push_back(pulse.ArrivalMs(onset) - asked);
        if (handed_ms.load() >= 0)
            to_mixer_out.push_back(handed_ms.load() - asked);
        if (getenv("CURLYWINK_BENCH_VERBOSE"))
            std::printf("  effect %d: handed over %lld ms, at the sink %lld ms\n", effect,
                        (long long)(handed_ms.load() - asked), (long long)to_sink.back());
    }
    auto report = [](const char* what, std::vector<qint64> v) {
        if (v.empty())
            return;
        std::sort(v.begin(), v.end());
        std::printf("%s over %zu requests: median %lld ms, 90th %lld ms, worst %lld ms\n", what, v.size(),
                    (long long)v[v.size() / 2], (long long)v[v.size() * 9 / 10], (long long)v.back());
    };
    const char* company = alone ? " [alone on the sink]" : "";
    report(qPrintable(QStringLiteral("request -> first samples handed to the sink%1").arg(company)), to_mixer_out);
    report(qPrintable(QStringLiteral("request -> first samples at the sink (monitor)%1").arg(company)), to_sink);

    // The process's CPU while only the music plays.
    engine.StopSoundEffects();
    engine.BackgroundMusicVolumeTrackBarChange(1);
    RunFor(300, pulse);
    const double cpu_before = ProcessCpuSeconds();
    const double ui_before = ThreadCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunFor(5000, pulse, 20);
    const double cpu = ProcessCpuSeconds() - cpu_before;
    std::printf("user-interface thread (engine ticks, this bench's recorder): %.2f %% of a core\n",
                (ThreadCpuSeconds() - ui_before) / (double(wall.elapsed()) / 1000) * 100);
    std::printf("whole process while the music plays (engine ticks, mixer, audio thread, PulseAudio client, "
                "this bench's recorder): %.2f %% of a core\n",
                cpu / (double(wall.elapsed()) / 1000) * 100);

    // A short play session, recorded.
    pulse.Poll();
    const qint64 session_from = pulse.Frames();
    for (int effect : {5, 0, 1, 2, 5}) {
        requests.Request(SoundEffect(effect));
        RunFor(1300, pulse);
    }
    RunFor(1000, pulse);
    pulse.Poll();
    if (!record.isEmpty()) {
        if (WriteWav(record, pulse.Samples(), session_from))
            std::printf("play session recorded: %s (%.1f s)\n", qPrintable(record),
                        double(pulse.Frames() - session_from) / 44100);
        else
            std::printf("cannot write %s\n", qPrintable(record));
    }
    sound.Reset();

    engine.BackgroundMusicVolumeTrackBarChange(0);  // the game's music on, silent
    MusicVolumeDelay(pulse);
    return 0;
}
