// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The generated music and effects: their format, levels, the effect list,
// the seamless loop, and that the generator gives the same bytes every time.
#include "sound/decoded_sound.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace {

// The order of kFiles matters: the format test takes the music by index 0 and the effects by index
// 1, while the determinism test walks the whole list, text file included.
const QString kSounds = QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/sounds/");
const QStringList kFiles{"background_music_001.caf", "sound_effects_001.caf", "sound_effects_001.txt"};

// Amplitude to decibels. The floor of 1e-9 turns silence into -180 dB instead of minus infinity,
// so differences between two levels stay finite.
double Db(double linear)
{
    return 20 * std::log10(std::max(linear, 1e-9));
}

// Both values are linear, from 0 to 1 of full scale; Db() turns them into decibels for the checks.
struct Level {
    double peak = 0;
    double rms = 0;
};

// Level of frames [from, to) of a decoded sound, 0 dBFS = full scale.
Level Measure(const DecodedSound& s, qint64 from, qint64 to)
{
    Level level;
    double sum = 0;
    // Samples are interleaved left and right, so frame i sits at 2i and 2i+1. The range is not
    // checked here: callers must keep it inside the sound.
    for (qint64 i = from * 2; i < to * 2; ++i) {
        const double v = s.samples[size_t(i)] / 32768.0;
        level.peak = std::max(level.peak, std::abs(v));
        sum += v * v;
    }
    // An empty range divides by 1 instead of 0 and gives a level of 0.
    level.rms = std::sqrt(sum / double(std::max<qint64>(1, (to - from) * 2)));
    return level;
}

// Effect boundaries in milliseconds, one per line: effect i runs from entry i to entry i + 1. An
// unreadable file gives an empty list, so callers check the size before indexing.
QList<int> ReadBoundaries()
{
    QFile file(kSounds + "sound_effects_001.txt");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<int> out;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            out << line.toInt();
    return out;
}

// SHA-256 of a file's bytes. Even an empty file has a 32-byte digest, so an empty result means the
// file could not be opened.
QByteArray Hash(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

}  // namespace

class TestSoundFiles : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void filesAreStereoCafAt44100_data();
    void filesAreStereoCafAt44100();
    void effectListMatchesTheEffectsFile();
    void requestedEffectsAreHeardAndOverBeforeTheCut_data();
    void requestedEffectsAreHeardAndOverBeforeTheCut();
    void musicIsQuieterThanEffectsAndNeverClips();
    void musicLoopJoinsWithoutAJump();
    void generatorIsDeterministic();

private:
    DecodeResult music_;
    DecodeResult effects_;
};

void TestSoundFiles::initTestCase()
{
    // Decoded once and only read afterwards. If a check here fails, QtTest runs none of the tests,
    // which is why they dereference the sounds without checking.
    music_ = DecodeSoundFile(kSounds + "background_music_001.caf");
    effects_ = DecodeSoundFile(kSounds + "sound_effects_001.caf");
    QVERIFY(music_.sound);
    QVERIFY(effects_.sound);
}

void TestSoundFiles::filesAreStereoCafAt44100_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("music") << kFiles[0];
    QTest::newRow("effects") << kFiles[1];
}

void TestSoundFiles::filesAreStereoCafAt44100()
{
    QFETCH(QString, file);
    // libsndfile wants the format field zeroed before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* sf = sf_open(QFile::encodeName(kSounds + file).constData(), SFM_READ, &info);
    QVERIFY2(sf, sf_strerror(nullptr));
    // Closed before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the file open. The header data stays in info.
    sf_close(sf);
    QCOMPARE(info.samplerate, 44100);
    QCOMPARE(info.channels, 2);
    QCOMPARE(info.format, SF_FORMAT_CAF | SF_FORMAT_PCM_16);
}

void TestSoundFiles::effectListMatchesTheEffectsFile()
{
    const QList<int> b = ReadBoundaries();
    // Seven boundaries enclose six effects.
    QCOMPARE(b.size(), 7);
    QCOMPARE(b.first(), 0);
    for (int i = 0; i + 1 < b.size(); ++i)
        QVERIFY2(b[i + 1] - b[i] >= 200, qPrintable(QStringLiteral("effect %1 is %2 ms").arg(i).arg(b[i + 1] - b[i])));
    // The last boundary may fall short of the file's end by less than 50 ms: with a file of 4000
    // ms, 3951 to 4000 pass.
    const qint64 file_ms = effects_.sound->Frames() * 1000 / DecodedSound::kRate;
    QVERIFY2(b.last() <= file_ms && b.last() > file_ms - 50, qPrintable(QString::number(file_ms)));
}

void TestSoundFiles::requestedEffectsAreHeardAndOverBeforeTheCut_data()
{
    QTest::addColumn<int>("effect");
    QTest::addColumn<int>("min_ms");  // how long the sound itself is at least
    QTest::addColumn<int>("max_ms");
    QTest::newRow("0 icon click") << 0 << 100 << 300;
    QTest::newRow("1 page turn") << 1 << 600 << 900;
    QTest::newRow("2 about chime") << 2 << 900 << 1300;
    QTest::newRow("3") << 3 << 200 << 1500;
    QTest::newRow("4") << 4 << 200 << 1500;
    QTest::newRow("5 item picked") << 5 << 400 << 700;
}

void TestSoundFiles::requestedEffectsAreHeardAndOverBeforeTheCut()
{
    QFETCH(int, effect);
    QFETCH(int, min_ms);
    QFETCH(int, max_ms);
    const QList<int> b = ReadBoundaries();
    QCOMPARE(b.size(), 7);
    const int length = b[effect + 1] - b[effect];
    // The segment includes the 100 ms tail that is never played, so the upper bound grows by it:
    // the page turn may take 600 to 1000 ms.
    QVERIFY(length >= min_ms && length <= max_ms + 100);
    // Multiplies in 64 bits before dividing, so 20 ms gives exactly 882 frames.
    const auto frame = [](int ms) { return qint64(ms) * DecodedSound::kRate / 1000; };
    // The game plays a segment for its length less 100 ms.
    const Level played = Measure(*effects_.sound, frame(b[effect]), frame(b[effect + 1] - 100));
    const Level first = Measure(*effects_.sound, frame(b[effect]), frame(b[effect] + 20));
    const Level after = Measure(*effects_.sound, frame(b[effect + 1] - 100), frame(b[effect + 1]));
    QVERIFY2(Db(played.rms) > -30, qPrintable(QString::number(Db(played.rms))));
    QVERIFY2(Db(played.peak) <= -1.0, qPrintable(QString::number(Db(played.peak))));
    QVERIFY2(Db(first.peak) > -40, "the sound starts at once: nothing to wait for");
    // -60 dB is a thousandth of full scale, about 33 steps of a 16-bit sample.
    QVERIFY2(Db(after.peak) < -60, "nothing is left sounding where the game cuts it");
}

void TestSoundFiles::musicIsQuieterThanEffectsAndNeverClips()
{
    const DecodedSound& m = *music_.sound;
    const double seconds = double(m.Frames()) / DecodedSound::kRate;
    QVERIFY2(seconds >= 30 && seconds <= 60, qPrintable(QString::number(seconds)));
    const Level music = Measure(m, 0, m.Frames());
    QVERIFY2(Db(music.peak) <= -1.0, qPrintable(QString::number(Db(music.peak))));
    QVERIFY2(Db(music.rms) > -40, "the music is there");
    const QList<int> b = ReadBoundaries();
    QCOMPARE(b.size(), 7);
    for (int effect : {0, 1, 2, 5}) {
        // 441 / 10 is the 44.1 frames in a millisecond, kept in whole numbers. The unplayed tail
        // is left out, as its silence would lower the effect's rms.
        const Level e = Measure(*effects_.sound, qint64(b[effect]) * 441 / 10, qint64(b[effect + 1] - 100) * 441 / 10);
        // 3 dB more is about 1.4 times the music's rms amplitude.
        QVERIFY2(Db(e.rms) > Db(music.rms) + 3,
                 qPrintable(QStringLiteral("effect %1 %2 dB, music %3 dB").arg(effect).arg(Db(e.rms)).arg(Db(music.rms))));
    }
}

void TestSoundFiles::musicLoopJoinsWithoutAJump()
{
    const DecodedSound& m = *music_.sound;
    const qint64 n = m.Frames();
    // The step from the last frame to the first must look like any other step
    // of the music around the join.
    int largest_nearby = 0;
    // Finds the largest step between neighbouring frames in the 50 ms after the start and the 50
    // ms before the end, each channel compared with itself.
    for (qint64 f = 1; f < 2205; ++f)
        for (int ch = 0; ch < 2; ++ch) {
            largest_nearby = std::max(largest_nearby, std::abs(m.samples[size_t(f * 2 + ch)] - m.samples[size_t((f - 1) * 2 + ch)]));
            largest_nearby = std::max(largest_nearby, std::abs(m.samples[size_t((n - f) * 2 + ch)] - m.samples[size_t((n - f - 1) * 2 + ch)]));
        }
    for (int ch = 0; ch < 2; ++ch) {
        const int join = std::abs(m.samples[size_t(ch)] - m.samples[size_t((n - 1) * 2 + ch)]);
        QVERIFY2(join <= largest_nearby, qPrintable(QStringLiteral("join %1, nearby %2").arg(join).arg(largest_nearby)));
    }
    // And the level does not drop: the loop's end still sounds like music.
    const Level end = Measure(m, n - 4410, n), start = Measure(m, 0, 4410);
    // Checked apart from the difference below: two silent ends would differ by 0 dB and pass that
    // one.
    QVERIFY(Db(end.rms) > -45 && Db(start.rms) > -45);
    QVERIFY(std::abs(Db(end.rms) - Db(start.rms)) < 12);
}

void TestSoundFiles::generatorIsDeterministic()
{
    QTemporaryDir a, b;
    for (QTemporaryDir* dir : {&a, &b}) {
        QProcess tool;
        tool.start(QStringLiteral(CURLYWINK_TEST_SOUND_TOOL), {"--sounds", dir->filePath("sounds")});
        // False if the tool could not be started or is still running after two minutes.
        QVERIFY(tool.waitForFinished(120'000));
        // Comes before the exit code, which means nothing after a crash.
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 0);
    }
    for (const QString& file : kFiles) {
        const QByteArray first = Hash(a.filePath("sounds/" + file));
        // Without this, a file missing from both runs would compare equal as two empty hashes.
        QVERIFY2(!first.isEmpty(), qPrintable(file));
        QCOMPARE(Hash(b.filePath("sounds/" + file)), first);
        QCOMPARE(Hash(kSounds + file), first);  // and the build's own copy
    }
}

QTEST_GUILESS_MAIN(TestSoundFiles)
#include "test_sound_files.moc"
