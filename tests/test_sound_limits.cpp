// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Sound files that cost far more than their size: a low sample rate or a
// header that lies must not make the decoder allocate gigabytes, and decoding
// never holds up the game, which goes on while the sound is on its way.
#include "core/sound_request.h"
#include "sound/decoded_sound.h"
#include "sound/media_player.h"
#include "sound/sound_engine.h"
#include "sound/sound_output.h"
#include "support/heard_sound.h"
#include "support/fake_sound_player.h"
#include "support/manual_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <future>

namespace {

// A WAV file of `frames` frames of a slow ramp, written with libsndfile.
bool WriteWav(const QString& name, int rate, int channels, sf_count_t frames, int format = SF_FORMAT_PCM_U8)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(QFile::encodeName(name).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> block(size_t(4096) * size_t(channels));
    for (sf_count_t done = 0; done < frames;) {
        const sf_count_t n = std::min<sf_count_t>(4096, frames - done);
        for (sf_count_t k = 0; k < n; ++k)
            for (int c = 0; c < channels; ++c)
                block[size_t(k * channels + c)] = float(std::sin(double(done + k) * 0.001 * (c + 1)) * 0.5);
        sf_writef_float(file, block.data(), n);
        done += n;
    }
    return sf_close(file) == 0;
}

// The same file read whole and resampled in one go: what the streamed decode must equal.
std::vector<qint16> Reference(const QString& name)
{
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(name).constData(), SFM_READ, &info);
    std::vector<float> raw(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(file, raw.data(), info.frames);
    sf_close(file);
    const int ch = info.channels;
    const double step = double(info.samplerate) / DecodedSound::kRate;
    const qint64 frames = ResampledFrames(got, info.samplerate);
    std::vector<qint16> out;
    for (qint64 f = 0; f < frames; ++f) {
        const double at = double(f) * step;
        const sf_count_t i = sf_count_t(at), j = std::min(i + 1, got - 1);
        const double w = at - double(i);
        for (int side = 0; side < 2; ++side) {
            const int c = ch > 1 ? side : 0;
            const double v = raw[size_t(i * ch + c)] * (1 - w) + raw[size_t(j * ch + c)] * w;
            out.push_back(qint16(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0)));
        }
    }
    return out;
}

}  // namespace

class SoundLimitsTest : public QObject {
    Q_OBJECT

private slots:
    // Bounded by what the sound becomes at 44.1 kHz, from the header, before decoding.
    void outputIsBoundedBeforeDecoding_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<bool>("accepted");
        using namespace sound_limits;
        // 301 s at 1000 Hz, 8-bit mono: a 300 KB file that would be 53 MB at 44.1 kHz stereo.
        QTest::newRow("1000 Hz, a second past the bound") << 1000 << 1 << (kMaxSeconds + 1) * 1000 << false;
        QTest::newRow("1000 Hz, ten seconds") << 1000 << 1 << qint64(10'000) << true;
        QTest::newRow("below the lowest rate") << 999 << 1 << qint64(1000) << false;
        QTest::newRow("too many channels") << 44100 << kMaxChannels + 1 << qint64(100) << false;
        QTest::newRow("eight channels") << 44100 << kMaxChannels << qint64(100) << true;
    }
    void outputIsBoundedBeforeDecoding()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frames);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("s.wav"));
        QVERIFY(WriteWav(name, rate, channels, frames));
        const DecodeResult result = DecodeSoundFile(name);
        QCOMPARE(bool(result.sound), accepted);
        if (accepted) {
            QCOMPARE(result.sound->Frames(), ResampledFrames(frames, rate));
        } else {
            QVERIFY(result.error);
            QVERIFY2(result.error->message.contains(QStringLiteral("no usable sound")),
                     qPrintable(result.error->message));
        }
    }

    // Streaming through a small window gives what resampling the whole file gives, across block edges.
    void streamedDecodeEqualsTheWholeFile_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<qint64>("frames");
        QTest::newRow("44.1 kHz stereo") << 44100 << 2 << qint64(10'000);
        QTest::newRow("22.05 kHz mono") << 22050 << 1 << qint64(9'000);
        QTest::newRow("48 kHz, three channels") << 48000 << 3 << qint64(12'289);
        QTest::newRow("8 kHz, one block exactly") << 8000 << 1 << qint64(4096);
        QTest::newRow("one frame") << 16000 << 1 << qint64(1);
    }
    void streamedDecodeEqualsTheWholeFile()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(qint64, frames);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("s.wav"));
        QVERIFY(WriteWav(name, rate, channels, frames, SF_FORMAT_PCM_16));
        const DecodeResult result = DecodeSoundFile(name);
        QVERIFY(result.sound);
        QCOMPARE(result.sound->samples, Reference(name));
    }

    // A sound file that is no regular file is refused at once, without waiting on it.
    void soundFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("/dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
    }
    void soundFileThatIsNoFile()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        QString name = dir.filePath(QStringLiteral("background_music_001.caf"));
        if (what == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        else if (what == "zero")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
        else
            QVERIFY(QDir().mkpath(name));
        const DecodeResult result = DecodeSoundFile(name);
        QVERIFY(!result.sound);
        QVERIFY2(result.error && result.error->message.contains(QStringLiteral("not a regular file")),
                 qPrintable(result.error ? result.error->message : QString()));
    }

    // The decode runs on its own thread: the game's call returns while it is held up,
    // the player keeps what it was asked, and takes it up when the sound arrives.
    void playerDoesNotWaitForTheDecoder()
    {
        ManualClock clock;
        SoundOutput output(clock, SoundOutput::Device::None);
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        auto sound = std::make_shared<DecodedSound>();
        sound->samples.assign(size_t(DecodedSound::kRate) * 2 * 2, 1000);  // two seconds
        MediaPlayer player(output, SoundLane::effects, [released, sound](const QString&) {
            released.wait();  // held until the test lets it go
            return DecodeResult{sound, std::nullopt};
        });
        player.SetFileName(QStringLiteral("held.caf"));
        QVERIFY(player.Loading());
        player.SetCurrentTime(500 * SoundPlayer::kUnitsPerMs);
        player.Play();
        QCOMPARE(player.State(), PlayerState::Playing);
        QCOMPARE(player.CurrentTime(), 500 * SoundPlayer::kUnitsPerMs);
        QVERIFY(!player.TakeError());
        QVERIFY(player.Loading());

        release.set_value();
        player.FinishLoading();
        QVERIFY(!player.Loading());
        QCOMPARE(player.Duration(), 2 * SoundPlayer::kUnitsPerSecond);
        QCOMPARE(player.State(), PlayerState::Playing);
        QCOMPARE(player.CurrentTime(), 500 * SoundPlayer::kUnitsPerMs);
        clock.Advance(100);
        QCOMPARE(player.CurrentTime(), 600 * SoundPlayer::kUnitsPerMs);
    }

    // An effect list that is a FIFO, /dev/zero or far too long is refused before it is read.
    void effectListIsBounded_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("/dev/zero") << "zero";
        QTest::newRow("40 MB, sparse") << "sparse";
    }
    void effectListIsBounded()
    {
        QFETCH(QString, what);
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("sound_effects_001.txt"));
        if (what == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0600), 0);
        } else if (what == "zero") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), name));
        } else {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0\n500\n1200\n1900\n2500\n3100\n4000\n");
            QVERIFY(file.resize(40 << 20));
        }
        ManualClock clock;
        FakeSoundPlayer music(clock, 0), effects(clock, 0);
        HeardSound host;
        PlayEventList events;
        SoundRequest requests;
        SoundEngine engine(music, effects, requests, host, events, clock);
        QVERIFY(!engine.ReadSoundEffectList(name));
        QCOMPARE(host.warnings, QStringList{SoundEngine::kEffectListWarning});
        for (int i = 0; i < engine.number_of_sound_effects; ++i)
            QCOMPARE(engine.sound_effect_end[size_t(i)], 0);
    }
};

QTEST_GUILESS_MAIN(SoundLimitsTest)
#include "test_sound_limits.moc"
