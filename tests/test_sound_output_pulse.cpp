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

#include <cmath>
#include <memory>

namespace {

const QString kSounds = QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/sounds/");
// Request to the monitor: our 30 ms device buffer and 5 ms feed steps, plus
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
    void cleanupTestCase();

private:
    std::unique_ptr<PulseNullSink> pulse_;
};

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

void TestSoundOutputPulse::cleanupTestCase()
{
    pulse_.reset();
}

QTEST_GUILESS_MAIN(TestSoundOutputPulse)
#include "test_sound_output_pulse.moc"
