// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Real sound output: the game's player plays an effect into a private
// PulseAudio null sink, and the sink's monitor hears it within the latency
// budget. Waits on real time (bounded): the real device is the point here.
#include "sound/media_player.h"
#include "sound/sound_output.h"
#include "sound/sound_system.h"
#include "support/heard_sound.h"
#include "support/pulse_null_sink.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString kSounds = QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/sounds/");
// Request to the monitor: the effects stream's 40 ms buffer, plus
// the null sink's and the recorder's own blocks, with room for a busy machine.
constexpr qint64 kArrivalBudgetMs = 100;

}  // namespace

class TestSoundOutputPulse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // First, as in the game: the process's first and only sound output.
    void soundComesBackWithTheServer();
    void effectReachesTheSink();
    void musicVolumeIsTheServersAndSilentStreamsGo();
    void musicLoopsWithoutAGap_data();
    void musicLoopsWithoutAGap();
    void tickSleepsUntilTheMusicIsHandedOver();
    void gameThreadNeverWaitsForTheSoundThread();
    void hungServerNeverHoldsTheGame_data();
    void hungServerNeverHoldsTheGame();
    void cleanupTestCase();

private:
    // The loudest sample of the last `frames` at the sink's monitor.
    int RecentPeak(qint64 frames);

    std::unique_ptr<PulseNullSink> pulse_;
};

namespace {

// What "at once" means for a call that must never wait on the sound server
// (a wait would be the server's or libpulse's timeout: seconds).
constexpr qint64 kAtOnceMs = 500;

// A socket that takes connections into its queue and never answers one, as a
// hung sound server does.
class SilentListener {
public:
    explicit SilentListener(const QString& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(std::min<qsizetype>(name.size(), 100)));
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(fd_, 16) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SilentListener()
    {
        for (const int c : taken_)
            ::close(c);
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool listening() const { return fd_ >= 0; }
    // How many connections have come so far (taken off the queue, never answered).
    int Connections()
    {
        for (int c; (c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;)
            taken_.push_back(c);
        return int(taken_.size());
    }

private:
    int fd_ = -1;
    std::vector<int> taken_;
};

// `seconds` of a steady 441 Hz tone, loud (whole cycles: it loops seamlessly).
MediaPlayer::Decoder ToneDecoder(int seconds = 20)
{
    auto tone = std::make_shared<DecodedSound>();
    const qint64 frames = seconds * qint64(44100);
    tone->samples.resize(size_t(frames) * 2);
    for (qint64 f = 0; f < frames; ++f)
        tone->samples[size_t(f) * 2] = tone->samples[size_t(f) * 2 + 1] =
            qint16(std::lrint(16000 * std::sin(2 * M_PI * 441 * double(f) / 44100)));
    return [tone](const QString&) { return DecodeResult{tone, std::nullopt}; };
}

// A CAF file of `seconds` of the same tone.
bool WriteTone(const QString& name, int seconds)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(name).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    const auto tone = ToneDecoder(seconds)(name).sound;
    const sf_count_t frames = sf_count_t(tone->Frames());
    const bool whole = sf_writef_short(file, tone->samples.data(), frames) == frames;
    return sf_close(file) == 0 && whole;
}

}  // namespace

int TestSoundOutputPulse::RecentPeak(qint64 frames)
{
    pulse_->Poll();
    int peak = 0;
    for (qint64 f = std::max<qint64>(0, pulse_->Frames() - frames); f < pulse_->Frames(); ++f)
        peak = std::max(peak, std::abs(int(pulse_->Samples()[size_t(f * 2)])));
    return peak;
}

void TestSoundOutputPulse::initTestCase()
{
    pulse_ = std::make_unique<PulseNullSink>();
    if (!pulse_->Start())
        QSKIP(qPrintable("Real sound output not tested: " + pulse_->Error()));
}

void TestSoundOutputPulse::effectReachesTheSink()
{
    SoundOutput output;  // the real clock and the default device: the null sink
    MediaPlayer music(output, SoundLane::music), effects(output, SoundLane::effects);
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 5000);
    music.SetFileName(kSounds + "background_music_001.caf");
    music.FinishLoading();  // decoded on its own thread
    effects.SetFileName(kSounds + "sound_effects_001.caf");
    effects.FinishLoading();  // decoded on its own thread
    QVERIFY(!music.TakeError() && !effects.TakeError());

    // Let the stream settle into silence first.
    const qint64 settled = 44100 / 2;
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), pulse_->Frames() > settled), 5000);
    pulse_->Poll();
    QCOMPARE(pulse_->FirstLoudFrame(0, 100), -1);  // nothing plays yet: silence

    // Effect 5 (the sparkle), as the sound engine plays it.
    const qint64 from = pulse_->Frames();
    const qint64 asked_ms = pulse_->Clock().elapsed();
    effects.Stop();
    effects.SetCurrentTime(3590 * SoundPlayer::kUnitsPerMs);
    effects.Play();
    qint64 onset = -1;
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), (onset = pulse_->FirstLoudFrame(from, 300)) >= 0), 3000);
    const qint64 latency = pulse_->ArrivalMs(onset) - asked_ms;
    qInfo() << "effect heard at the sink" << latency << "ms after it was asked for";
    QVERIFY2(latency <= kArrivalBudgetMs, qPrintable(QString::number(latency)));

    // What arrives is the effect at its level, not a click.
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), pulse_->Frames() > onset + 44100 * 4 / 10), 3000);
    int peak = 0;
    for (qint64 f = onset; f < onset + 44100 * 4 / 10; ++f)
        peak = std::max({peak, std::abs(int(pulse_->Samples()[size_t(f * 2)])),
                         std::abs(int(pulse_->Samples()[size_t(f * 2 + 1)]))});
    QVERIFY2(peak > 32768 / 4, qPrintable(QString::number(peak)));
    QVERIFY2(effects.State() == PlayerState::Playing || effects.CurrentTime() > 3590 * SoundPlayer::kUnitsPerMs,
             "the player's time moves with the device");
}

// The sound server goes away and comes back: the output falls silent, keeps
// time, and takes the server's device up again by itself.
void TestSoundOutputPulse::soundComesBackWithTheServer()
{
    SoundOutput output;
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 5000);
    QVERIFY(pulse_->StopServer());
    QTRY_VERIFY_WITH_TIMEOUT(!output.HasDevice(), 10000);
    QVERIFY2(pulse_->RestartServer(), qPrintable(pulse_->Error()));
    // Well within the bound: the output looks for a device every SoundOutput::kDevicePollMs.
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 4 * SoundOutput::kDevicePollMs + 5000);
}

// The music goes out whole, far ahead, and the server applies its volume: a
// volume that never reached the server would leave it at full level. The
// effects' stream goes once it has played out, and so does the music's when
// it stops, so a silent game keeps no stream open.
void TestSoundOutputPulse::musicVolumeIsTheServersAndSilentStreamsGo()
{
    SoundOutput output;
    MediaPlayer music(output, SoundLane::music, ToneDecoder());
    MediaPlayer effects(output, SoundLane::effects, ToneDecoder());
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 5000);
    music.SetFileName(QStringLiteral("tone"));
    music.FinishLoading();
    effects.SetFileName(QStringLiteral("tone"));
    effects.FinishLoading();
    music.SetVolume(1.0);
    music.Play();
    QTRY_VERIFY_WITH_TIMEOUT(RecentPeak(4410) > 14000, 5000);
    QVERIFY(pulse_->PlaybackStreams().contains(QStringLiteral("Music")));

    music.SetVolume(0.5);
    QTRY_VERIFY_WITH_TIMEOUT(RecentPeak(4410) > 6000 && RecentPeak(4410) < 10000, 5000);
    music.SetVolume(0.0);
    QTRY_VERIFY_WITH_TIMEOUT(RecentPeak(4410) < 100, 5000);

    // A second of the effect, then its stream goes; the music's stays.
    effects.SetCurrentTime(effects.Duration() - 1000 * SoundPlayer::kUnitsPerMs);
    effects.Play();
    QTRY_VERIFY_WITH_TIMEOUT(pulse_->PlaybackStreams().contains(QStringLiteral("Sound effects")), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(effects.State() == PlayerState::Stopped, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!pulse_->PlaybackStreams().contains(QStringLiteral("Sound effects")), 5000);
    QVERIFY(pulse_->PlaybackStreams().contains(QStringLiteral("Music")));
    music.Stop();
    QTRY_VERIFY_WITH_TIMEOUT(!pulse_->PlaybackStreams().contains(QStringLiteral("Music")), 5000);
}

void TestSoundOutputPulse::musicLoopsWithoutAGap_data()
{
    QTest::addColumn<int>("seconds");
    // All of it fits in the stream at once: the server would not ask again
    // before it ran dry, so the start wakes the sound thread.
    QTest::newRow("shorter than the stream") << 3;
    // Its end fills the stream: the start waits for the server's next ask.
    QTest::newRow("filling the stream") << 10;
}

// The engine starts the music again when the output says the last of it has
// been handed over, long before it is heard: the loop is heard whole, with
// no gap, however the new start reaches the server.
void TestSoundOutputPulse::musicLoopsWithoutAGap()
{
    QFETCH(int, seconds);
    struct Told : SoundOutputListener {
        std::atomic<int> times{0};
        void PlayersMovedOn() override { ++times; }
    } told;
    SoundOutput output;
    MediaPlayer music(output, SoundLane::music, ToneDecoder(seconds));
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 5000);
    output.SetListener(&told);
    auto unhook = qScopeGuard([&] { output.SetListener(nullptr); });
    music.SetFileName(QStringLiteral("tone"));
    music.FinishLoading();
    pulse_->Poll();
    const qint64 from = pulse_->Frames();
    music.Play();
    QTRY_VERIFY_WITH_TIMEOUT(told.times.load() > 0, 10000);
    QCOMPARE(music.State(), PlayerState::Stopped);  // all handed over, none of it heard yet
    music.SetCurrentTime(0);  // as the engine's tick does
    music.Play();
    qint64 onset = -1;
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), (onset = pulse_->FirstLoudFrame(from, 10000)) >= 0), 3000);
    // Past the loop point by a second, every 10 ms holds the tone's peaks.
    const qint64 until = onset + (seconds + 1) * qint64(44100);
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), pulse_->Frames() > until), (seconds + 5) * 1000);
    for (qint64 f = onset; f + 441 <= until; f += 441) {
        int peak = 0;
        for (qint64 g = f; g < f + 441; ++g)
            peak = std::max(peak, std::abs(int(pulse_->Samples()[size_t(g * 2)])));
        QVERIFY2(peak > 14000, qPrintable(QStringLiteral("a gap %1 ms in").arg((f - onset) * 1000 / 44100)));
    }
    music.Stop();
}

// The game's sound on a device: once only the music plays, the tick runs on
// no timer at all, and the music starts again on the output's word that its
// end was handed over (a 2 s music, so it loops a few times in the test).
void TestSoundOutputPulse::tickSleepsUntilTheMusicIsHandedOver()
{
    QTemporaryDir folder;
    QVERIFY(WriteTone(folder.filePath(SoundEngine::kMusicFileName), 2));
    QVERIFY(WriteTone(folder.filePath(SoundEngine::kEffectsFileName), 1));
    QFile list(folder.filePath(SoundEngine::kEffectListFileName));
    QVERIFY(list.open(QIODevice::WriteOnly) && list.write("0\n100\n200\n300\n400\n500\n600\n") > 0);
    list.close();
    SoundRequest requests;
    HeardSound heard;
    PlayEventList events;
    SoundSystem sound(requests, heard, events, folder.path());
    QTRY_VERIFY_WITH_TIMEOUT(sound.Output().HasDevice(), 5000);
    sound.Reset();
    pulse_->Poll();
    const qint64 from = pulse_->Frames();
    sound.GameStarted();
    // Loading, the tick beats; then it sleeps, the music playing.
    QTRY_VERIFY_WITH_TIMEOUT(!sound.BackgroundMusicTimer.isActive(), 5000);
    qint64 onset = -1;
    QTRY_VERIFY_WITH_TIMEOUT((pulse_->Poll(), (onset = pulse_->FirstLoudFrame(from, 10000)) >= 0), 3000);
    // Three loops heard whole, the tick asleep between the output's words.
    const qint64 until = onset + 6 * qint64(44100);
    int asleep = 0, looked = 0;
    while ((pulse_->Poll(), pulse_->Frames() <= until) && looked < 1000) {
        QTest::qWait(10);
        ++looked;
        asleep += sound.BackgroundMusicTimer.isActive() ? 0 : 1;
    }
    QVERIFY(pulse_->Frames() > until);
    QVERIFY2(asleep == looked, qPrintable(QStringLiteral("a timer ran at %1 of %2 looks").arg(looked - asleep).arg(looked)));
    for (qint64 f = onset; f + 441 <= until; f += 441) {
        int peak = 0;
        for (qint64 g = f; g < f + 441; ++g)
            peak = std::max(peak, std::abs(int(pulse_->Samples()[size_t(g * 2)])));
        QVERIFY2(peak > 14000, qPrintable(QStringLiteral("a gap %1 ms in").arg((f - onset) * 1000 / 44100)));
    }
    QVERIFY(heard.warnings.isEmpty());
}

// A sound thread held inside its own work (a slow disk under the server's
// configuration, a slow display it reads the server's name from) must not
// hold the game's thread: a player's call never waits for the sound thread.
void TestSoundOutputPulse::gameThreadNeverWaitsForTheSoundThread()
{
    SoundOutput output;
    MediaPlayer music(output, SoundLane::music, ToneDecoder());
    QTRY_VERIFY_WITH_TIMEOUT(output.HasDevice(), 5000);
    music.SetFileName(QStringLiteral("tone"));
    music.FinishLoading();
    music.Play();
    QTRY_VERIFY_WITH_TIMEOUT(RecentPeak(4410) > 14000, 5000);

    // The next block the sound thread mixes keeps it busy for two seconds.
    std::atomic<bool> armed{true};
    std::atomic<bool> held{false};
    output.Mixer().SetTap([&](SoundLane, const qint16*, qint64) {
        if (armed.exchange(false)) {
            held = true;
            std::this_thread::sleep_for(std::chrono::seconds(2));
            held = false;
        }
    });
    QTRY_VERIFY_WITH_TIMEOUT(held.load(), 5000);
    qint64 longest = 0;
    int calls = 0;
    QElapsedTimer call;
    for (; held.load() && calls < 50; ++calls) {
        call.start();
        music.SetVolume(calls % 2 ? 0.5 : 0.9);
        longest = std::max(longest, call.elapsed());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!held.load(), 5000);
    output.Mixer().SetTap(nullptr);
    QVERIFY(calls > 0);
    QVERIFY2(longest < kAtOnceMs, qPrintable(QString::number(longest) + " ms"));
}

void TestSoundOutputPulse::hungServerNeverHoldsTheGame_data()
{
    QTest::addColumn<bool>("stopped");  // the real server stopped, or a socket that never answers
    QTest::newRow("server stopped by SIGSTOP") << true;
    QTest::newRow("PULSE_SERVER at a listener that never answers") << false;
}

// A sound server that hangs (stopped, or a socket nobody answers) never holds
// the game: the output is made and goes at once, the players keep time
// silently by the clock meanwhile, and the output gives up on the silent
// server in time and asks again, taking the server up once it answers.
void TestSoundOutputPulse::hungServerNeverHoldsTheGame()
{
    QFETCH(bool, stopped);
    QTemporaryDir dir;
    std::unique_ptr<SilentListener> listener;
    // Whatever fails below, the server goes on and the next output looks for it as usual.
    const auto restore = qScopeGuard([this, stopped] {
        if (stopped)
            pulse_->Freeze(false);
        qunsetenv("PULSE_SERVER");
    });
    if (stopped) {
        QVERIFY(pulse_->Freeze(true));
    } else {
        listener = std::make_unique<SilentListener>(dir.filePath(QStringLiteral("native")));
        QVERIFY(listener->listening());
        qputenv("PULSE_SERVER", QFile::encodeName("unix:" + dir.filePath(QStringLiteral("native"))));
    }
    QElapsedTimer took;
    took.start();
    auto output = std::make_unique<SoundOutput>();
    auto music = std::make_unique<MediaPlayer>(*output, SoundLane::music, ToneDecoder());
    const qint64 made_ms = took.elapsed();
    music->SetFileName(QStringLiteral("tone"));
    music->FinishLoading();
    music->Play();
    QTest::qWait(1500);
    QVERIFY(!output->HasDevice());
    QVERIFY2(music->CurrentTime() >= 1000 * SoundPlayer::kUnitsPerMs, "the player keeps time without the device");
    if (listener) {
        // A second try: the first was given up, not left to libpulse's half a minute.
        QTRY_VERIFY_WITH_TIMEOUT(listener->Connections() >= 2,
                                 SoundOutput::kConnectTimeoutMs + SoundOutput::kDevicePollMs + 3000);
    } else {
        QVERIFY(pulse_->Freeze(false));
        QTRY_VERIFY_WITH_TIMEOUT(output->HasDevice(),
                                 SoundOutput::kConnectTimeoutMs + 2 * SoundOutput::kDevicePollMs + 3000);
        QVERIFY(pulse_->Freeze(true));  // and it goes again while streams are open
        QTest::qWait(200);
    }
    took.restart();
    music.reset();
    output.reset();
    const qint64 gone_ms = took.elapsed();
    QVERIFY2(made_ms < kAtOnceMs, qPrintable(QString::number(made_ms) + " ms to make"));
    QVERIFY2(gone_ms < kAtOnceMs, qPrintable(QString::number(gone_ms) + " ms to go"));
}

void TestSoundOutputPulse::cleanupTestCase()
{
    pulse_.reset();
}

QTEST_GUILESS_MAIN(TestSoundOutputPulse)
#include "test_sound_output_pulse.moc"
