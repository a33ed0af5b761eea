// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Real sound output: the game's player plays an effect into a private
// PulseAudio null sink, and the sink's monitor hears it within the latency
// budget. Waits on real time (bounded): the real device is the point here.
#include "sound/media_player.h"
#include "sound/sound_output.h"
#include "support/pulse_null_sink.h"

#include <QFile>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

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
    void cleanupTestCase();

private:
    // The loudest sample of the last `frames` at the sink's monitor.
    int RecentPeak(qint64 frames);

    std::unique_ptr<PulseNullSink> pulse_;
};

namespace {

// 20 s of a steady 441 Hz tone, loud.
MediaPlayer::Decoder ToneDecoder()
{
    auto tone = std::make_shared<DecodedSound>();
    const qint64 frames = 20 * 44100;
    tone->samples.resize(size_t(frames) * 2);
    for (qint64 f = 0; f < frames; ++f)
        tone->samples[size_t(f) * 2] = tone->samples[size_t(f) * 2 + 1] =
            qint16(std::lrint(16000 * std::sin(2 * M_PI * 441 * double(f) / 44100)));
    return [tone](const QString&) { return DecodeResult{tone, std::nullopt}; };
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

void TestSoundOutputPulse::cleanupTestCase()
{
    pulse_.reset();
}

QTEST_GUILESS_MAIN(TestSoundOutputPulse)
#include "test_sound_output_pulse.moc"
