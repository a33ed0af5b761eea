// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's media player on the generated sound files: decoding, seeking in
// 100 ns units, playing to the end; and the mixer's output itself.
#include "sound/decoded_sound.h"
#include "sound/media_player.h"
#include "sound/sound_mixer.h"
#include "sound/sound_output.h"
#include "support/manual_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include <vector>

#include <cmath>

namespace {

// Players run on an output with no device and a ManualClock, so playing time moves only when a
// test calls Advance. Each player test names a file, waits in FinishLoading until the decoding
// thread is done, and only then reads the error, duration, state or position. The two mixer tests
// leave player and output out and pull samples through SoundMixer::read() themselves, checking
// them one by one. No test keeps anything for the next, so they can be run singly.
const QString kSounds = QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/sounds/");
// Player times count 100 ns units while the clock counts milliseconds: after Advance(300) a
// playing position has grown by 300 * kMs.
constexpr qint64 kMs = SoundPlayer::kUnitsPerMs;

}  // namespace

// Qt Test calls the private slots itself. One ending in _data is no test: it fills the rows for
// the slot of the same name, which then runs once per row.
class TestSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void decodesTheGameFiles_data();
    void decodesTheGameFiles();
    void seeksInHundredNanoseconds_data();
    void seeksInHundredNanoseconds();
    void silentPlayerKeepsTimeAndStopsAtTheEnd();
    void unreadableFileStaysStoppedAndIsReportedOnce_data();
    void unreadableFileStaysStoppedAndIsReportedOnce();
    void mixerPlaysTheSamplesAtTheirVolumeAndStopsAtTheEnd();
    void mixerFadesAStopInsteadOfClicking();
};

namespace {

// A short, valid CAF file with this many channels.
QByteArray CafWithChannels(int channels)
{
    // The folder goes when the function returns, so the file is handed back as bytes and the test
    // writes them again under the name it needs.
    QTemporaryDir dir;
    const QByteArray name = QFile::encodeName(dir.filePath(QStringLiteral("channels.caf")));
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = channels;
    info.format = SF_FORMAT_CAF | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(name.constData(), SFM_WRITE, &info);
    if (!file)
        return QByteArray("no file");
    // Samples are interleaved, so 100 frames of 512 channels take 51,200 shorts. sf_writef_short()
    // counts frames, not samples, hence the plain 100 there.
    std::vector<short> silence(std::size_t(channels) * 100, 0);
    sf_writef_short(file, silence.data(), 100);
    // Closing completes the header and writes out what is buffered; the file must not be read back
    // before this.
    sf_close(file);
    QFile written(QString::fromLocal8Bit(name));
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray("no file");
}

}  // namespace

void TestSoundPlayer::decodesTheGameFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<qint64>("min_ms");
    QTest::addColumn<qint64>("max_ms");
    // Bounds in milliseconds, not exact lengths: 30 to 60 s for the music, 1.2 to 20 s for the
    // effects.
    QTest::newRow("music") << "background_music_001.caf" << qint64(30'000) << qint64(60'000);
    QTest::newRow("effects") << "sound_effects_001.caf" << qint64(1'200) << qint64(20'000);
}

void TestSoundPlayer::decodesTheGameFiles()
{
    QFETCH(QString, file);
    QFETCH(qint64, min_ms);
    QFETCH(qint64, max_ms);
    ManualClock clock;
    SoundOutput output(clock, SoundOutput::Device::None);
    MediaPlayer player(output);
    player.SetFileName(kSounds + file);
    player.FinishLoading();  // decoded on its own thread
    QVERIFY(!player.TakeError());
    QVERIFY2(player.Duration() >= min_ms * kMs && player.Duration() <= max_ms * kMs,
             qPrintable(QString::number(player.Duration())));
    QCOMPARE(player.State(), PlayerState::Stopped);
    QCOMPARE(player.CurrentTime(), 0);
}

void TestSoundPlayer::seeksInHundredNanoseconds_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<qint64>("expected");
    // 1.2 s is exactly 52,920 frames at 44.1 kHz, so this time comes back unchanged.
    QTest::newRow("segment start") << 12'000'000LL << 12'000'000LL;
    // 500.01 ms is 22,050.44 frames; the position lands on frame 22,050, which is 500 ms sharp.
    QTest::newRow("between frames rounds to one") << 5'000'100LL << 5'000'000LL;
    QTest::newRow("before the start") << -40LL << 0LL;
    // The duration is known only after loading, so the row carries a marker that the test swaps
    // for Duration().
    QTest::newRow("past the end") << 999'000'000'000LL << -1LL;  // -1: the end
}

void TestSoundPlayer::seeksInHundredNanoseconds()
{
    QFETCH(qint64, time);
    QFETCH(qint64, expected);
    ManualClock clock;
    SoundOutput output(clock, SoundOutput::Device::None);
    MediaPlayer player(output);
    player.SetFileName(kSounds + "sound_effects_001.caf");
    player.FinishLoading();  // decoded on its own thread
    player.SetCurrentTime(time);
    QCOMPARE(player.CurrentTime(), expected < 0 ? player.Duration() : expected);
    // The time read back seeks to the same place.
    const qint64 back = player.CurrentTime();
    // Positions are rounded to frames, so a careless conversion could slip by a frame on every
    // round trip. Seeking to a time just read must change nothing.
    player.SetCurrentTime(back);
    QCOMPARE(player.CurrentTime(), back);
}

// Two players share one output and one clock, so the steps also show that starting, ending or
// stopping one leaves the other's time alone.
void TestSoundPlayer::silentPlayerKeepsTimeAndStopsAtTheEnd()
{
    ManualClock clock;
    SoundOutput output(clock, SoundOutput::Device::None);
    QVERIFY(!output.HasDevice());
    MediaPlayer music(output), effects(output);
    music.SetFileName(kSounds + "background_music_001.caf");
    music.FinishLoading();  // decoded on its own thread
    effects.SetFileName(kSounds + "sound_effects_001.caf");
    effects.FinishLoading();  // decoded on its own thread

    clock.Advance(5'000);  // time before Play does not count
    // With 500 ms left, the first advance of 300 leaves 200, and the later one of 250 runs past
    // the end.
    music.SetCurrentTime(music.Duration() - 500 * kMs);
    music.Play();
    effects.SetCurrentTime(220 * kMs);
    QCOMPARE(effects.State(), PlayerState::Stopped);
    clock.Advance(300);
    QCOMPARE(music.State(), PlayerState::Playing);
    QCOMPARE(music.CurrentTime(), music.Duration() - 200 * kMs);
    QCOMPARE(effects.CurrentTime(), 220 * kMs);  // stopped players stand still

    effects.Play();
    // The music would be 50 ms past its end by now, but its time is held at the duration. The
    // effects went from 220 to 470 ms.
    clock.Advance(250);
    QCOMPARE(music.State(), PlayerState::Stopped);
    QCOMPARE(music.CurrentTime(), music.Duration());
    QCOMPARE(effects.CurrentTime(), 470 * kMs);
    // Stop() keeps the position; it does not rewind.
    effects.Stop();
    clock.Advance(100);
    QCOMPARE(effects.CurrentTime(), 470 * kMs);

    // Play again from the top after the end.
    music.SetCurrentTime(0);
    music.Play();
    clock.Advance(10);
    QCOMPARE(music.State(), PlayerState::Playing);
    QCOMPARE(music.CurrentTime(), 10 * kMs);
}

void TestSoundPlayer::unreadableFileStaysStoppedAndIsReportedOnce_data()
{
    QTest::addColumn<QByteArray>("content");  // empty: no file at all
    QTest::newRow("missing") << QByteArray();
    // Opens with the letters of a real CAF header, so the refusal has to come from what follows
    // them. The length counts the closing zero byte too.
    QTest::newRow("not a sound") << QByteArray("caff? no, a picture\x89PNG", 24);
    QTest::newRow("far too many channels") << CafWithChannels(512);
}

void TestSoundPlayer::unreadableFileStaysStoppedAndIsReportedOnce()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString name = dir.filePath("background_music_001.caf");
    if (!content.isEmpty()) {
        // The block ends the QFile's life, which closes it and puts the bytes on disk before the
        // player opens the same name.
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    ManualClock clock;
    SoundOutput output(clock, SoundOutput::Device::None);
    MediaPlayer player(output);
    player.SetFileName(name);
    player.FinishLoading();  // decoded on its own thread
    const auto error = player.TakeError();
    QVERIFY(error);
    QCOMPARE(error->class_name, QStringLiteral("SoundFileError"));
    QVERIFY2(error->message.contains(name), qPrintable(error->message));
    player.Play();
    clock.Advance(100);
    QCOMPARE(player.State(), PlayerState::Stopped);
    QCOMPARE(player.CurrentTime(), 0);
    player.SetFileName(name);  // the same name: not decoded again, not reported again
    player.FinishLoading();    // decoded on its own thread
    QVERIFY(!player.TakeError());

    // The file fixed and given again under another name loads.
    player.SetFileName(kSounds + "background_music_001.caf");
    player.FinishLoading();  // decoded on its own thread
    QVERIFY(!player.TakeError());
    player.Play();
    QCOMPARE(player.State(), PlayerState::Playing);
}

void TestSoundPlayer::mixerPlaysTheSamplesAtTheirVolumeAndStopsAtTheEnd()
{
    const DecodeResult effects = DecodeSoundFile(kSounds + "sound_effects_001.caf");
    const DecodeResult music = DecodeSoundFile(kSounds + "background_music_001.caf");
    QVERIFY(effects.sound && music.sound);
    SoundMixer mixer;
    const int m = mixer.AddChannel(), e = mixer.AddChannel();
    mixer.SetSound(m, music.sound);
    mixer.SetSound(e, effects.sound);
    // Starts 1000 frames before the end while 1500 are asked for, so one read covers both the
    // sound and the silence after it.
    const qint64 start = effects.sound->Frames() - 1000;
    mixer.SetPosition(e, start);
    mixer.SetVolume(e, 0.5);
    mixer.SetPlaying(e, true);
    mixer.SetVolume(m, 0.0);
    mixer.SetPlaying(m, true);  // plays, silently

    // 1500 stereo frames are 3000 samples and 6000 bytes; read() takes and returns bytes.
    std::vector<qint16> out(1500 * 2);
    QCOMPARE(mixer.read(reinterpret_cast<char*>(out.data()), qint64(out.size() * 2)), qint64(out.size() * 2));
    const qint16* src = effects.sound->samples.data() + start * 2;
    // One step of tolerance allows for rounding when the volume is applied.
    for (qint64 i = 0; i < 1000 * 2; ++i)
        QVERIFY2(std::abs(out[size_t(i)] - std::lrint(0.5 * src[i])) <= 1, qPrintable(QString::number(i)));
    for (size_t i = 1000 * 2; i < out.size(); ++i)
        QCOMPARE(out[i], qint16(0));
    // The ended channel rests exactly at its last frame, while the muted one has moved on by all
    // 1500: volume 0 does not pause it.
    QVERIFY(!mixer.IsPlaying(e));
    QCOMPARE(mixer.Position(e), effects.sound->Frames());
    QVERIFY(mixer.IsPlaying(m));
    QCOMPARE(mixer.Position(m), 1500);
}

void TestSoundPlayer::mixerFadesAStopInsteadOfClicking()
{
    auto tone = std::make_shared<DecodedSound>();
    tone->samples.assign(44100 * 2, qint16(20000));  // a loud constant: any cut is a step
    SoundMixer mixer;
    const int c = mixer.AddChannel();
    mixer.SetSound(c, tone);
    mixer.SetPlaying(c, true);
    std::vector<qint16> out(2000 * 2);
    // 200 frames of 4 bytes. Index 398 is the left sample of frame 199, the last one read.
    mixer.read(reinterpret_cast<char*>(out.data()), 200 * 4);
    QCOMPARE(out[398], qint16(20000));
    mixer.SetPlaying(c, false);
    mixer.read(reinterpret_cast<char*>(out.data()), qint64(out.size() * 2));
    // The first step is from the last sample before the stop to the first one after it. The loop
    // goes by two and so compares left samples only.
    int biggest_step = 20000 - out[0];
    for (size_t i = 2; i < out.size(); i += 2)
        biggest_step = std::max(biggest_step, std::abs(out[i] - out[i - 2]));
    // A hard cut would be a step of 20000. With each step below 200, the fade has to last more
    // than 100 frames, and the last sample shows it is over within 2000.
    QVERIFY2(biggest_step < 200, qPrintable(QString::number(biggest_step)));
    QCOMPARE(out.back(), qint16(0));
    QCOMPARE(mixer.Position(c), 200);  // the fade does not move the player
}

// Only a core application is made: nothing here opens a window.
QTEST_GUILESS_MAIN(TestSoundPlayer)
#include "test_sound_player.moc"
