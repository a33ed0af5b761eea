// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The two lanes of the sound output: the music buffered far ahead with its
// volume left to the server, the effects buffered a little and only while
// they sound; what a lane's stream does next and how much it is handed.
#include "sound/lane_stream.h"
#include "sound/sound_engine.h"
#include "sound/sound_mixer.h"

#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

std::shared_ptr<DecodedSound> Tone(qint64 frames, qint16 level)
{
    auto tone = std::make_shared<DecodedSound>();
    tone->samples.assign(size_t(frames) * 2, level);
    return tone;
}

}  // namespace

Q_DECLARE_METATYPE(LaneStream::State)
Q_DECLARE_METATYPE(LaneStream::Action)

class TestSoundLanes : public QObject {
    Q_OBJECT
private slots:
    void streamDoesWhatItsLaneNeeds_data();
    void streamDoesWhatItsLaneNeeds();
    void writesWholeFramesWithinItsRoom_data();
    void writesWholeFramesWithinItsRoom();
    void buffersKeepEffectsPromptAndMusicQuiet();
    void startWaitsForTheAskOnlyWhileTheStreamHolds_data();
    void startWaitsForTheAskOnlyWhileTheStreamHolds();
    void laneIsHandedOnlyWhatSounds_data();
    void laneIsHandedOnlyWhatSounds();
    void musicVolumeIsLeftToTheServer();
    void listenerHearsStartsVolumesAndCuts();
};

void TestSoundLanes::streamDoesWhatItsLaneNeeds_data()
{
    using S = LaneStream::State;
    using A = LaneStream::Action;
    QTest::addColumn<S>("state");
    QTest::addColumn<bool>("sounding");
    QTest::addColumn<bool>("ran_dry");
    QTest::addColumn<bool>("cut");
    QTest::addColumn<A>("action");
    QTest::newRow("silent lane stays closed") << S::closed << false << false << false << A::none;
    QTest::newRow("a start opens it") << S::closed << true << false << false << A::open;
    QTest::newRow("a cut while closed drops nothing") << S::closed << true << false << true << A::open;
    QTest::newRow("opening waits for the server") << S::opening << true << false << false << A::none;
    QTest::newRow("opening, cut: still waits") << S::opening << true << true << true << A::none;
    QTest::newRow("sounding: fed") << S::open << true << false << false << A::write;
    QTest::newRow("ran dry while sounding: fed at once") << S::open << true << true << false << A::write;
    QTest::newRow("fell silent: played out, then told") << S::open << false << false << false << A::drain;
    QTest::newRow("playing out: asked once") << S::draining << false << false << false << A::none;
    QTest::newRow("sounding again while playing out: fed") << S::draining << true << false << false << A::write;
    QTest::newRow("silent and played out: closed") << S::open << false << true << false << A::close;
    QTest::newRow("played out while draining: closed") << S::draining << false << true << false << A::close;
    QTest::newRow("stopped while playing out: dropped") << S::draining << false << false << true << A::drop_ahead_and_write;
    QTest::newRow("cut while sounding: written again") << S::open << true << false << true << A::drop_ahead_and_write;
    QTest::newRow("stopped by the game: dropped") << S::open << false << false << true << A::drop_ahead_and_write;
}

// Guards the lane's stream: opened only for sound, never closed before what was written has played.
void TestSoundLanes::streamDoesWhatItsLaneNeeds()
{
    QFETCH(LaneStream::State, state);
    QFETCH(bool, sounding);
    QFETCH(bool, ran_dry);
    QFETCH(bool, cut);
    QFETCH(LaneStream::Action, action);
    QCOMPARE(LaneStream::Next(state, sounding, ran_dry, cut), action);
}

void TestSoundLanes::writesWholeFramesWithinItsRoom_data()
{
    QTest::addColumn<qint64>("writable");
    QTest::addColumn<qint64>("block");
    QTest::addColumn<qint64>("frames");
    QTest::newRow("no room") << qint64(0) << qint64(441) << qint64(0);
    QTest::newRow("server says error") << qint64(-1) << qint64(441) << qint64(0);
    QTest::newRow("less than a frame") << qint64(3) << qint64(441) << qint64(0);
    QTest::newRow("a part frame is left for later") << qint64(4 * 10 + 3) << qint64(441) << qint64(10);
    QTest::newRow("more room than one block") << qint64(4 * 1000) << qint64(441) << qint64(441);
    QTest::newRow("no block") << qint64(4000) << qint64(0) << qint64(0);
}

// Guards the hand-over: a part frame would shift left and right for good.
void TestSoundLanes::writesWholeFramesWithinItsRoom()
{
    QFETCH(qint64, writable);
    QFETCH(qint64, block);
    QFETCH(qint64, frames);
    QCOMPARE(FramesToWrite(writable, block), frames);
}

// Guards the buffer sizes: an effect has a short stream of its own, and the
// music is asked for rarely.
void TestSoundLanes::buffersKeepEffectsPromptAndMusicQuiet()
{
    const LaneBuffer music = BufferFor(SoundLane::music);
    const LaneBuffer effects = BufferFor(SoundLane::effects);
    // An effect is due at the speaker within 30 ms of its request: the
    // request waits up to one tick, the server mixes the effect this far
    // ahead, and the rest is the server's and the device's.
    QVERIFY(SoundEngine::kTimerIntervalMs + effects.ahead_ms <= 20);
    // Topped up at least as often as the server mixes ahead: it never runs dry while it sounds.
    QVERIFY(RequestMs(effects) <= effects.ahead_ms);
    QVERIFY(music.volume_outside && !effects.volume_outside);
    QVERIFY(music.drops_ahead_on_cut);
    QVERIFY2(RequestMs(music) >= 250, "the music is fed a few times a second at most");
    QVERIFY(RequestMs(music) < music.target_ms);
    // The server wakes for the music about as often as it mixes it ahead:
    // a second or more, as a music player's stream, so the game and the
    // server sleep while only the music plays.
    QVERIFY2(music.ahead_ms >= 1000, "the server mixes the music a second ahead or more");
    QVERIFY(music.ahead_ms <= music.target_ms / 2);
    QVERIFY(RequestMs(effects) > 0 && RequestMs(effects) <= 10);
    // A sink mixes ahead in pieces up to `ahead_ms`: the music is asked for
    // more than one piece, or it would be asked at every piece.
    QVERIFY(RequestMs(music) > music.ahead_ms);
    // The music's loop starts again without a wake of its own; an effect's
    // start never waits.
    QVERIFY(music.waits_for_the_ask && !effects.waits_for_the_ask);
}

void TestSoundLanes::startWaitsForTheAskOnlyWhileTheStreamHolds_data()
{
    // Bytes: a 14 s stream asked 5 s at a time, 1 s to hold at the ask.
    constexpr qint64 s = 176400;
    QTest::addColumn<qint64>("room");
    QTest::addColumn<bool>("waits");
    QTest::newRow("the end filled the stream") << qint64(0) << true;
    QTest::newRow("the end came within the server's ask") << 5 * s << true;
    QTest::newRow("just enough left at the next ask") << 8 * s << true;
    QTest::newRow("it would run dry before the ask") << 8 * s + 4 << false;
    QTest::newRow("a sound shorter than the stream") << 11 * s << false;
}

// Guards the music's loop: a start that waited for an ask coming too late would be heard as a gap.
void TestSoundLanes::startWaitsForTheAskOnlyWhileTheStreamHolds()
{
    constexpr qint64 s = 176400;
    QFETCH(qint64, room);
    QFETCH(bool, waits);
    QCOMPARE(StartCanWaitForTheAsk(14 * s, 5 * s, room, s), waits);
}

void TestSoundLanes::laneIsHandedOnlyWhatSounds_data()
{
    QTest::addColumn<qint64>("length");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<bool>("stop_first");
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("handed");
    QTest::newRow("plenty left") << qint64(1000) << qint64(0) << false << qint64(300) << qint64(300);
    QTest::newRow("ends inside the block") << qint64(1000) << qint64(900) << false << qint64(300) << qint64(100);
    QTest::newRow("at its end") << qint64(1000) << qint64(1000) << false << qint64(300) << qint64(0);
    // A stop fades over 5 ms (220 frames): the fade is sound too.
    QTest::newRow("stopped: its fade") << qint64(1000) << qint64(0) << true << qint64(300) << qint64(220);
    QTest::newRow("stopped near its end") << qint64(1000) << qint64(950) << true << qint64(300) << qint64(50);
}

// Guards the seamless loop: silence written after the music's end would play before it starts again.
void TestSoundLanes::laneIsHandedOnlyWhatSounds()
{
    QFETCH(qint64, length);
    QFETCH(qint64, position);
    QFETCH(bool, stop_first);
    QFETCH(qint64, asked);
    QFETCH(qint64, handed);
    SoundMixer mixer;
    const int music = mixer.AddChannel(SoundLane::music);
    const int effect = mixer.AddChannel(SoundLane::effects);
    mixer.SetSound(music, Tone(length, 1000));
    mixer.SetSound(effect, Tone(5000, 2000));
    mixer.SetPosition(music, position);
    mixer.SetPlaying(music, true);
    mixer.SetPlaying(effect, true);  // the other lane plays on: it is not this lane's sound
    if (stop_first)
        mixer.SetPlaying(music, false);
    std::vector<qint16> out(size_t(asked) * 2, qint16(-1));
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), asked), handed);
    for (qint64 i = 0; i < handed * 2; ++i)
        QVERIFY2(out[size_t(i)] >= 0 && out[size_t(i)] <= 1000, qPrintable(QString::number(i)));
    for (qint64 i = handed * 2; i < asked * 2; ++i)
        QCOMPARE(out[size_t(i)], qint16(-1));  // past the sound nothing is handed, not even silence
    QCOMPARE(mixer.LaneSilent(SoundLane::music), position + handed >= length || stop_first);
    QVERIFY(!mixer.LaneSilent(SoundLane::effects));
    QCOMPARE(mixer.Position(effect), 0);  // the effects lane was not mixed
}

// Guards the ducking: with the music's volume applied by the server, its samples go out
// whole; the effects keep their volume in the samples.
void TestSoundLanes::musicVolumeIsLeftToTheServer()
{
    SoundMixer mixer;
    mixer.SetLaneVolumeOutside(SoundLane::music, true);
    const int music = mixer.AddChannel(SoundLane::music);
    const int effect = mixer.AddChannel(SoundLane::effects);
    mixer.SetSound(music, Tone(44100, 10000));
    mixer.SetSound(effect, Tone(44100, 10000));
    mixer.SetVolume(music, 0.8);
    mixer.SetVolume(effect, 0.5);
    mixer.SetPlaying(music, true);
    mixer.SetPlaying(effect, true);
    QCOMPARE(mixer.LaneVolume(SoundLane::music), 0.8);
    std::vector<qint16> out(1000 * 2);
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), 1000), qint64(1000));
    QCOMPARE(out[0], qint16(10000));
    QCOMPARE(out[1999], qint16(10000));
    QCOMPARE(mixer.MixLane(SoundLane::effects, out.data(), 1000), qint64(1000));
    QCOMPARE(out[0], qint16(5000));
    // A volume change on the music does not glide in its samples: the server has it.
    mixer.SetVolume(music, 0.3);
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), 1000), qint64(1000));
    QCOMPARE(out[0], qint16(10000));
    QCOMPARE(mixer.LaneVolume(SoundLane::music), 0.3);
    // Muted, the music keeps flowing whole: unmuting must not wait behind written silence.
    mixer.SetVolume(music, 0.0);
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), 1000), qint64(1000));
    QCOMPARE(out[500], qint16(10000));
    // Without a server the same lane is mixed at its volume.
    SoundMixer plain;
    const int c = plain.AddChannel(SoundLane::music);
    plain.SetSound(c, Tone(44100, 10000));
    plain.SetVolume(c, 0.5);
    plain.SetPlaying(c, true);
    QCOMPARE(plain.MixLane(SoundLane::music, out.data(), 1000), qint64(1000));
    QCOMPARE(out[0], qint16(5000));
}

// Guards the wake-ups: the output hears of every start, of a music volume change (else the
// duck comes a second late) and of a stop or a jump (else old music plays on).
void TestSoundLanes::listenerHearsStartsVolumesAndCuts()
{
    SoundMixer mixer;
    mixer.SetLaneVolumeOutside(SoundLane::music, true);
    using Change = SoundMixer::Change;
    int told = 0;
    // Which lane and what: the output lets a deep lane's start wait for the server's ask.
    std::pair<SoundLane, Change> last{SoundLane::effects, Change::volume};
    mixer.SetListener([&](SoundLane lane, Change change) {
        ++told;
        last = {lane, change};
    });
    const int music = mixer.AddChannel(SoundLane::music);
    const int effect = mixer.AddChannel(SoundLane::effects);
    mixer.SetSound(music, Tone(44100, 100));
    mixer.SetSound(effect, Tone(44100, 100));
    QCOMPARE(told, 0);
    mixer.SetPlaying(music, true);
    QCOMPARE(told, 1);
    QVERIFY(last == std::pair(SoundLane::music, Change::start));
    QVERIFY(!mixer.TakeLaneCut(SoundLane::music));
    mixer.SetVolume(music, 0.8);
    QCOMPARE(told, 2);
    QVERIFY(last == std::pair(SoundLane::music, Change::volume));
    mixer.SetVolume(music, 0.8);  // no change: nothing to say
    QCOMPARE(told, 2);
    mixer.SetVolume(effect, 0.4);  // in the effects' own samples
    QCOMPARE(told, 2);
    mixer.SetPosition(music, 0);  // where it stands: no jump
    QVERIFY(!mixer.TakeLaneCut(SoundLane::music));
    mixer.SetPosition(music, 20000);
    QCOMPARE(told, 3);
    QVERIFY(last == std::pair(SoundLane::music, Change::cut));
    QVERIFY(mixer.TakeLaneCut(SoundLane::music));
    QVERIFY(!mixer.TakeLaneCut(SoundLane::music));  // taken once
    mixer.SetPlaying(music, false);
    QVERIFY(last == std::pair(SoundLane::music, Change::cut));
    QVERIFY(mixer.TakeLaneCut(SoundLane::music));
    QVERIFY(!mixer.TakeLaneCut(SoundLane::effects));
    std::vector<qint16> out(400 * 2);
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), 400), qint64(220));  // its fade
    // The music ending by itself is no cut: what was written plays to its end.
    mixer.SetPosition(music, 44000);
    mixer.SetPlaying(music, true);
    mixer.TakeLaneCut(SoundLane::music);
    QCOMPARE(mixer.MixLane(SoundLane::music, out.data(), 200), qint64(100));
    QVERIFY(!mixer.IsPlaying(music));
    QVERIFY(!mixer.TakeLaneCut(SoundLane::music));
    mixer.SetListener(nullptr);
    mixer.SetPlaying(effect, true);
    QCOMPARE(told, 5);
}

QTEST_GUILESS_MAIN(TestSoundLanes)
#include "test_sound_lanes.moc"
