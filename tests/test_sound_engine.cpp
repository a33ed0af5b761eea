// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The sound engine's ticks, volumes and mute switch, with fake players on a
// hand-driven clock.
#include "sound/sound_engine.h"
#include "support/heard_sound.h"
#include "support/fake_sound_player.h"
#include "support/manual_clock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Drives the sound engine through its timer method and checks what it asks of two fake players,
// one for music and one for effects. Rig ties engine, players and listener to one manual clock, so
// time passes only when a test advances it. A sound is asked for through the shared request
// object, and the engine's next tick takes it up, plays the segment and lowers the music until the
// effect is over. The volume bars, the mute switch and StopSoundEffects act on the players at
// once, without a tick. The last tests cover NextTickInMs, which says how long the timer may
// sleep, and compare a sleeping engine with one that ticks every time.
constexpr qint64 kMs = SoundPlayer::kUnitsPerMs;

// The game's engine with its two players, the effect list 0, 500, 1200, ...
struct Rig {
    // Members are built in the order they are declared, so the clock has to come before the
    // players, and both before the engine that is handed them.
    ManualClock clock;
    HeardSound heard;
    PlayEventList events;
    FakeSoundPlayer music{clock, 30'000 * kMs};
    FakeSoundPlayer effects{clock, 4'000 * kMs};
    SoundRequest requests;
    SoundEngine engine{music, effects, requests, heard, events, clock};
    QTemporaryDir dir;

    // Seven boundaries make six segments: effect 0 runs from 0 to 500 ms, effect 5 from 3100 to
    // 4000 ms. The constructor also starts the music, so a test's first tick finds it already
    // playing.
    explicit Rig(const QByteArray& list = "0\n500\n1200\n1900\n2500\n3100\n4000\n")
    {
        events.Subscribe(&heard);
        QFile file(dir.filePath(SoundEngine::kEffectListFileName));
        file.open(QIODevice::WriteOnly);
        file.write(list);
        // Closing flushes what QFile still buffers; the engine opens the file by name on the next
        // line and could otherwise find it empty.
        file.close();
        engine.ReadSoundEffectList(file.fileName());
        engine.StartMusicAndEffects(dir.path());
    }
    // The clock moves after the tick, so on return the players stand one interval past the last
    // tick. Tests that need the exact moment of a tick call the engine's method directly.
    void Tick(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            engine.BackgroundMusicTimerTimer();
            clock.Advance(SoundEngine::kTimerIntervalMs);
        }
    }
};

}  // namespace

class TestSoundEngine : public QObject {
    Q_OBJECT
private slots:
    void effectListIsRead_data();
    void effectListIsRead();
    void requestedSegmentPlaysForItsLengthLess100ms_data();
    void requestedSegmentPlaysForItsLengthLess100ms();
    void laterRequestReplacesEarlier();
    void requestOutsideTheListPlaysNothing();
    void musicDucksAndComesBack_data();
    void musicDucksAndComesBack();
    void musicRestartsWhenItEnds();
    void unreadableMusicIsReportedOnce();
    void startOfGameStartsMusicAndPreparesEffects();
    void pageTurnSoundEndIsToldOnce();
    void pageTurnEndCutsTheEffect();
    void muteAndUnmute_data();
    void muteAndUnmute();
    void bothBarsAtZeroShowMuted();
    void effectsBarPlaysSample();
    void nextTickWaitsOnlyForWhatCanChange_data();
    void nextTickWaitsOnlyForWhatCanChange();
    void sleepingBetweenTicksSoundsTheSame();
};

void TestSoundEngine::effectListIsRead_data()
{
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<QList<qint64>>("boundaries_ms");  // the 7 expected boundaries
    QTest::addColumn<bool>("warned");
    const QList<qint64> example{0, 500, 1200, 1900, 2500, 3100, 4000};
    QTest::newRow("lf") << QByteArray("0\n500\n1200\n1900\n2500\n3100\n4000\n") << example << false;
    QTest::newRow("crlf, no last break") << QByteArray("0\r\n500\r\n1200\r\n1900\r\n2500\r\n3100\r\n4000") << example << false;
    // The text's length is given because each of these characters carries a zero byte in UTF-16,
    // where a length measured as a C string would end.
    QTest::newRow("utf-16 with mark")
        << (QByteArray("\xFF\xFE", 2) + QByteArray::fromRawData(reinterpret_cast<const char*>(u"0\r\n500\r\n1200\r\n1900\r\n2500\r\n3100\r\n4000\r\n"), 72))
        << example << false;
    // The bad line keeps its place as a 0, so later boundaries do not shift: effect 0 becomes 0 to
    // 0 and effect 1 becomes 0 to 1200. It brings no warning.
    QTest::newRow("not a number counts 0") << QByteArray("0\nfive\n1200\n1900\n2500\n3100\n4000\n")
                                          << QList<qint64>{0, 0, 1200, 1900, 2500, 3100, 4000} << false;
    // Negative, and too large to be a time in 100 ns units.
    QTest::newRow("out of range counts 0") << QByteArray("0\n-5\n922337203685477580\n1900\n2500\n3100\n4000\n")
                                          << QList<qint64>{0, 0, 0, 1900, 2500, 3100, 4000} << false;
    // Boundaries that are not in the file become 0 as well, but a list with too few lines does
    // warn.
    QTest::newRow("short list") << QByteArray("0\n500\n1200\n") << QList<qint64>{0, 500, 1200, 0, 0, 0, 0} << true;
    QTest::newRow("empty") << QByteArray() << QList<qint64>{0, 0, 0, 0, 0, 0, 0} << true;
}

void TestSoundEngine::effectListIsRead()
{
    QFETCH(QByteArray, list);
    QFETCH(QList<qint64>, boundaries_ms);
    QFETCH(bool, warned);
    Rig rig(list);
    // Neighbouring effects share a boundary: in the plain list 500 ends effect 0 and starts effect
    // 1. That is why seven numbers are checked by six turns of the loop.
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(rig.engine.sound_effect_start[size_t(i)], boundaries_ms[i] * kMs);
        QCOMPARE(rig.engine.sound_effect_end[size_t(i)], boundaries_ms[i + 1] * kMs);
    }
    QCOMPARE(rig.heard.warnings.size(), warned ? 1 : 0);
    if (warned)
        QCOMPARE(rig.heard.warnings.first(), SoundEngine::kEffectListWarning);

    // Missing file: all silent, one warning; a silent effect does not even start.
    rig.heard.warnings.clear();
    // The good list read by the rig must not survive a failed read. Effect 5 had 900 ms before;
    // now its start and end are both 0, so the request below starts no player and does not lower
    // the music.
    QVERIFY(!rig.engine.ReadSoundEffectList(rig.dir.filePath("missing.txt")));
    QCOMPARE(rig.heard.warnings.size(), 1);
    rig.requests.Request(SoundEffect(5));
    rig.Tick();
    QCOMPARE(rig.effects.State(), PlayerState::Stopped);
    QCOMPARE(rig.music.Volume(), 1.0);
}

void TestSoundEngine::requestedSegmentPlaysForItsLengthLess100ms_data()
{
    // The played time is the segment's length less 100 ms: effect 1 runs from 500 to 1200, which
    // is 700, so it plays for 600 ms.
    QTest::addColumn<int>("effect");
    QTest::addColumn<qint64>("start_ms");
    QTest::addColumn<qint64>("played_ms");
    QTest::newRow("page turn") << 1 << qint64(500) << qint64(600);
    QTest::newRow("icon click") << 0 << qint64(0) << qint64(400);
    QTest::newRow("item picked") << 5 << qint64(3100) << qint64(800);
}

void TestSoundEngine::requestedSegmentPlaysForItsLengthLess100ms()
{
    QFETCH(int, effect);
    QFETCH(qint64, start_ms);
    QFETCH(qint64, played_ms);
    Rig rig;
    rig.Tick();
    rig.requests.Request(SoundEffect(effect));
    rig.effects.calls.clear();
    // Called directly and not through Tick, so the clock stays at the moment the effect starts and
    // the loop below counts from exactly there.
    rig.engine.BackgroundMusicTimerTimer();
    QVERIFY(!rig.requests.Pending());
    QCOMPARE(rig.engine.sound_effect_duration_ms, played_ms);
    // The whole list is compared, so the order counts too: the player is stopped and moved to the
    // segment before it plays.
    QCOMPARE(rig.effects.calls, (QStringList{"stop", QStringLiteral("seek %1").arg(start_ms * kMs), "play", "volume 1"}));
    QCOMPARE(rig.effects.State(), PlayerState::Playing);

    // Ticks every 10 ms: still playing at exactly played_ms, stopped on the next tick.
    for (qint64 t = 10; t <= played_ms; t += 10) {
        // The effect ends only once more than its time has passed. For the page turn, the tick at
        // 600 ms leaves it playing and the one at 610 stops it, at 500 + 610 = 1110 ms in the
        // file, still short of the next segment at 1200.
        rig.clock.Advance(10);
        rig.engine.BackgroundMusicTimerTimer();
        QVERIFY2(rig.effects.State() == PlayerState::Playing, qPrintable(QString::number(t)));
    }
    rig.clock.Advance(10);
    rig.engine.BackgroundMusicTimerTimer();
    QCOMPARE(rig.effects.State(), PlayerState::Stopped);
    QCOMPARE(rig.effects.CurrentTime(), (start_ms + played_ms + 10) * kMs);
}

void TestSoundEngine::laterRequestReplacesEarlier()
{
    Rig rig;
    rig.Tick();
    rig.effects.calls.clear();
    rig.requests.Request(SoundEffect(2));
    // There is room for one request only, so effect 2 is overwritten before a tick sees it. Three
    // ticks follow, to give a queued second sound the chance to show itself as another play.
    rig.requests.Request(SoundEffect(5));
    rig.Tick(3);
    QCOMPARE(rig.effects.calls.count("play"), 1);
    QVERIFY(rig.effects.calls.contains(QStringLiteral("seek %1").arg(3100 * kMs)));
    QCOMPARE(rig.engine.sound_effect_duration_ms, 800);

    // A request while an effect plays cuts it and plays the new one.
    rig.requests.Request(SoundEffect(1));
    rig.Tick();
    // The cut effect leaves no offset behind: the player is at the new segment's start, 500 ms,
    // plus the 10 ms that Tick adds after the tick.
    QCOMPARE(rig.effects.CurrentTime(), 500 * kMs + 10 * kMs);
    QCOMPARE(rig.effects.State(), PlayerState::Playing);
}

void TestSoundEngine::requestOutsideTheListPlaysNothing()
{
    Rig rig;
    rig.Tick();
    rig.effects.calls.clear();
    // Effects count from 0 to 5, so 6 is the first number past the list. The request is still used
    // up, not kept for later ticks, and the music is not lowered for a sound that never plays.
    rig.requests.Request(SoundEffect(6));
    rig.Tick();
    QVERIFY(!rig.requests.Pending());
    QVERIFY(!rig.effects.calls.contains("play"));
    QCOMPARE(rig.music.Volume(), 1.0);
}

void TestSoundEngine::musicDucksAndComesBack_data()
{
    QTest::addColumn<double>("music_volume");
    QTest::addColumn<QList<double>>("after_effect");  // music volume on the ticks after the effect ends
    // The music drops to 0.8 and climbs 0.05 a tick, but not past the volume that was set. From
    // 1.0 that gives 0.85, 0.9, 0.95, 1.0; from 0.83 the first step would reach 0.85 and stops at
    // 0.83. A volume of 0.5 is already below 0.8 and does not move.
    QTest::newRow("full volume ducks") << 1.0 << QList<double>{0.85, 0.9, 0.95, 1.0, 1.0};
    QTest::newRow("half volume stays") << 0.5 << QList<double>{0.5, 0.5};
    QTest::newRow("just above the dip") << 0.83 << QList<double>{0.83, 0.83};
}

void TestSoundEngine::musicDucksAndComesBack()
{
    QFETCH(double, music_volume);
    QFETCH(QList<double>, after_effect);
    Rig rig;
    rig.engine.BackgroundMusicVolumeTrackBarChange(music_volume);
    rig.Tick();
    rig.requests.Request(SoundEffect(0));  // 400 ms
    rig.Tick();
    const double ducked = music_volume > 0.8 ? 0.8 : music_volume;
    QCOMPARE(rig.music.Volume(), ducked);
    // The tick above started the effect and moved the clock by 10 ms, so these ticks fall at 10 to
    // 400 ms. The 400 ms effect still plays on the last of them and stops on the next, at 410.
    rig.Tick(40);  // the effect plays its 400 ms: the music stays down
    QCOMPARE(rig.effects.State(), PlayerState::Playing);
    QCOMPARE(rig.music.Volume(), ducked);
    rig.Tick();  // the effect stops on this tick, and the music starts climbing
    QCOMPARE(rig.effects.State(), PlayerState::Stopped);
    QCOMPARE(rig.music.Volume(), after_effect.first());
    for (qsizetype i = 1; i < after_effect.size(); ++i) {
        rig.Tick();
        QCOMPARE(rig.music.Volume(), after_effect[i]);
    }
}

void TestSoundEngine::musicRestartsWhenItEnds()
{
    Rig rig;
    rig.Tick();
    rig.engine.BackgroundMusicVolumeTrackBarChange(0.6);
    // The first tick left the clock at 10 ms, so this brings it to 29,990. The tick that follows
    // still finds the music playing, and the 10 ms after it reach the end of the 30 s track.
    rig.clock.Advance(29'980);
    rig.Tick();
    QCOMPARE(rig.music.State(), PlayerState::Stopped);  // ran out during that tick's 10 ms
    rig.music.calls.clear();
    rig.Tick();
    // The restart only seeks and plays again, without loading the file anew, and it puts back the
    // volume set on the bar, not full volume.
    QCOMPARE(rig.music.calls, (QStringList{"seek 0", "play", "volume 0.6"}));
    QCOMPARE(rig.music.State(), PlayerState::Playing);
    QCOMPARE(rig.music.CurrentTime(), 10 * kMs);
}

void TestSoundEngine::unreadableMusicIsReportedOnce()
{
    ManualClock clock;
    HeardSound heard;
    PlayEventList events;
    // Rig cannot be used here: its constructor starts the music, and fail_with has to be set
    // before that. The listener is not subscribed to the events either, so the warning reaches it
    // through the engine's own reference.
    FakeSoundPlayer music(clock, 30'000 * kMs), effects(clock, 4'000 * kMs);
    music.fail_with = "Sound file not found: background_music_001.caf";
    SoundRequest requests;
    SoundEngine engine(music, effects, requests, heard, events, clock);
    engine.StartMusicAndEffects("/nowhere");
    for (int i = 0; i < 100; ++i) {
        engine.BackgroundMusicTimerTimer();
        clock.Advance(10);
    }
    QCOMPARE(heard.warnings, QStringList{"SoundFileError Sound file not found: background_music_001.caf"});
    QCOMPARE(heard.warning_ticks, 50);
    // One load for a hundred ticks: the engine does not try the file again each time it finds the
    // music stopped.
    QCOMPARE(music.calls.count("file /nowhere/background_music_001.caf"), 1);
    QCOMPARE(music.State(), PlayerState::Stopped);
}

void TestSoundEngine::startOfGameStartsMusicAndPreparesEffects()
{
    Rig rig;
    rig.engine.BackgroundMusicVolumeTrackBarChange(0.7);
    rig.engine.SoundEffectsVolumeTrackBarChange(0.4);
    rig.music.calls.clear();
    rig.effects.calls.clear();
    // The rig has already started once, so this is a second start. It stops both players, loads
    // and rewinds them and keeps the volumes from the bars, but only the music gets a play; the
    // effects wait for a request.
    rig.engine.StartMusicAndEffects(rig.dir.path());
    const QString folder = rig.dir.path() + "/";
    QCOMPARE(rig.music.calls, (QStringList{"stop", "file " + folder + "background_music_001.caf", "seek 0", "play", "volume 0.7"}));
    QCOMPARE(rig.effects.calls, (QStringList{"stop", "file " + folder + "sound_effects_001.caf", "seek 0", "volume 0.4"}));
    QCOMPARE(rig.effects.State(), PlayerState::Stopped);
}

void TestSoundEngine::pageTurnSoundEndIsToldOnce()
{
    Rig rig;
    rig.Tick();
    rig.requests.Request(SoundEffect::page_turn);  // 600 ms
    QVERIFY(rig.requests.page_turn_asked);
    // These ticks fall at 0 to 600 ms, and the 600 ms sound still counts as playing at 600. The
    // next tick, at 610, stops it, tells its end and clears page_turn_asked.
    rig.Tick(61);
    QCOMPARE(rig.heard.page_turn_sounds_ended, 0);
    rig.Tick();
    QCOMPARE(rig.heard.page_turn_sounds_ended, 1);
    QVERIFY(!rig.requests.page_turn_asked);
    rig.Tick(5);
    // Another sound's end is no page turn's.
    rig.requests.Request(SoundEffect::icon_click);
    rig.Tick(100);
    QCOMPARE(rig.heard.page_turn_sounds_ended, 1);
}

void TestSoundEngine::pageTurnEndCutsTheEffect()
{
    Rig rig;
    rig.requests.Request(SoundEffect(1));
    rig.Tick(20);
    QCOMPARE(rig.effects.State(), PlayerState::Playing);
    rig.engine.StopSoundEffects();
    QCOMPARE(rig.effects.State(), PlayerState::Stopped);
    // The cut itself does not raise the music; the next tick does, from 0.8 by the first step of
    // 0.05.
    rig.Tick();  // and the music comes back
    QCOMPARE(rig.music.Volume(), 0.85);
}

void TestSoundEngine::muteAndUnmute_data()
{
    QTest::addColumn<double>("music");
    QTest::addColumn<double>("effects");
    QTest::addColumn<double>("music_after");
    QTest::addColumn<double>("effects_after");
    QTest::newRow("restores") << 0.3 << 0.6 << 0.3 << 0.6;
    // Giving back a saved 0 would leave the switch without effect, so a volume saved as 0 returns
    // as 1. Each volume is treated by itself: the effects at 0.6 come back as they were.
    QTest::newRow("music at 0 comes back at 1") << 0.0 << 0.6 << 1.0 << 0.6;
    QTest::newRow("both at 0 come back at 1") << 0.0 << 0.0 << 1.0 << 1.0;
}

void TestSoundEngine::muteAndUnmute()
{
    QFETCH(double, music);
    QFETCH(double, effects);
    QFETCH(double, music_after);
    QFETCH(double, effects_after);
    Rig rig;
    // The fields are set directly because the bar methods also work out the muted state. With both
    // volumes at 0 they would turn it on, and the first click below would unmute instead of mute.
    rig.engine.music_volume = music;
    rig.engine.effects_volume = effects;
    rig.engine.sound_muted = false;

    rig.engine.SoundMuteIconRectangleClick();
    QVERIFY(rig.engine.sound_muted);
    QCOMPARE(rig.engine.music_volume, 0.0);
    QCOMPARE(rig.engine.effects_volume, 0.0);
    QCOMPARE(rig.music.Volume(), 0.0);
    QCOMPARE(rig.effects.Volume(), 0.0);
    QCOMPARE(rig.heard.music_volume, 0.0);
    QCOMPARE(rig.heard.effects_volume, 0.0);
    QCOMPARE(rig.heard.muted, std::optional(true));
    QCOMPARE(rig.requests.effect, std::optional(SoundEffect::icon_click));  // the icon's click

    rig.engine.SoundMuteIconRectangleClick();
    QVERIFY(!rig.engine.sound_muted);
    QCOMPARE(rig.engine.music_volume, music_after);
    QCOMPARE(rig.engine.effects_volume, effects_after);
    QCOMPARE(rig.music.Volume(), music_after);
    QCOMPARE(rig.effects.Volume(), effects_after);
    QCOMPARE(rig.heard.music_volume, music_after);
    QCOMPARE(rig.heard.effects_volume, effects_after);
    QCOMPARE(rig.heard.muted, std::optional(false));
    QCOMPARE(rig.heard.effects_volume_sets, 0);  // the bars were set quietly
}

void TestSoundEngine::bothBarsAtZeroShowMuted()
{
    Rig rig;
    rig.engine.BackgroundMusicVolumeTrackBarChange(0);
    // One silent bar is not muted. The state turns on only when the second bar reaches 0 too.
    QCOMPARE(rig.heard.muted, std::optional(false));
    QVERIFY(!rig.engine.sound_muted);
    rig.engine.SoundEffectsVolumeTrackBarChange(0);
    QCOMPARE(rig.heard.muted, std::optional(true));
    QVERIFY(rig.engine.sound_muted);
    QCOMPARE(rig.music.Volume(), 0.0);
    QCOMPARE(rig.effects.Volume(), 0.0);

    // The switch then unmutes, to the volumes saved before (1 at the start).
    rig.engine.SoundMuteIconRectangleClick();
    QVERIFY(!rig.engine.sound_muted);
    QCOMPARE(rig.engine.music_volume, 1.0);
    QCOMPARE(rig.engine.effects_volume, 1.0);
    QCOMPARE(rig.heard.muted, std::optional(false));
}

void TestSoundEngine::effectsBarPlaysSample()
{
    Rig rig;
    rig.engine.SoundEffectsVolumeTrackBarChange(0.25);
    // Only a move of the effects bar is counted here; the music bar further down leaves the count
    // at 1.
    QCOMPARE(rig.heard.effects_volume_sets, 1);
    QCOMPARE(rig.effects.Volume(), 0.25);
    rig.engine.BackgroundMusicVolumeTrackBarChange(0.5);
    QCOMPARE(rig.heard.effects_volume_sets, 1);
    QCOMPARE(SoundEngine::VolumeToTrackBar(0.25), 25);
    QCOMPARE(SoundEngine::TrackBarToVolume(25), 0.25);
}

// The states in which the engine is asked how long it may sleep. A new one needs a row in the data
// method and a case in the test's switch that brings it about.
enum class Moment { asked, effect_plays, page_turn_cut, music_climbs, music_ended, music_loading, effects_loading,
                    music_alone, muted };

void TestSoundEngine::nextTickWaitsOnlyForWhatCanChange_data()
{
    QTest::addColumn<Moment>("moment");
    QTest::addColumn<qint64>("next_ms");
    QTest::newRow("a request: at once") << Moment::asked << qint64(0);
    QTest::newRow("an effect plays") << Moment::effect_plays << qint64(10);
    // The arrow still waits for the sound's end, though the sound was cut.
    QTest::newRow("page-turn sound cut, its end not yet told") << Moment::page_turn_cut << qint64(10);
    QTest::newRow("the music climbs back") << Moment::music_climbs << qint64(10);
    QTest::newRow("the music ended") << Moment::music_ended << qint64(10);
    QTest::newRow("the music still loading") << Moment::music_loading << qint64(10);
    QTest::newRow("the effects still loading") << Moment::effects_loading << qint64(10);
    // The track is 30,000 ms long and stands at 12,005.5, so 17,994.5 are left and the wait is
    // 17,995. Rounded down, the tick would come half a millisecond early and find the music still
    // playing.
    QTest::newRow("only the music, 12.0055 s in: to its end") << Moment::music_alone << qint64(17'995);
    QTest::newRow("muted, the music plays at 0") << Moment::muted << qint64(17'995);
}

void TestSoundEngine::nextTickWaitsOnlyForWhatCanChange()
{
    // Guards a tick that sleeps through something due, or never sleeps at all.
    QFETCH(Moment, moment);
    QFETCH(qint64, next_ms);
    Rig rig;
    rig.Tick();
    // The tick above has already advanced the clock by 10 ms, so this makes 12,000.
    rig.clock.Advance(12'000 - 10);
    rig.music.SetCurrentTime(120'055'000);  // half a millisecond off the beat: rounded up
    switch (moment) {
    case Moment::asked: rig.requests.Request(SoundEffect::icon_click); break;
    case Moment::effect_plays:
        rig.requests.Request(SoundEffect::icon_click);
        rig.engine.BackgroundMusicTimerTimer();
        break;
    case Moment::page_turn_cut:
        rig.requests.Request(SoundEffect::page_turn);
        rig.engine.BackgroundMusicTimerTimer();
        rig.engine.StopSoundEffects();
        break;
    case Moment::music_climbs:
        rig.requests.Request(SoundEffect::icon_click);
        rig.engine.BackgroundMusicTimerTimer();
        rig.engine.StopSoundEffects();
        // The clock has not moved, but each tick climbs one step, so the music is at 0.85 and
        // still has some way to go. The check below makes sure that the climb, not a page turn
        // waiting for its end, is what asks for the 10 ms.
        rig.engine.BackgroundMusicTimerTimer();
        QVERIFY(!rig.requests.page_turn_asked && rig.music.Volume() < 1);
        break;
    case Moment::music_ended: rig.music.Stop(); break;
    case Moment::music_loading: rig.music.loading = true; break;
    case Moment::effects_loading: rig.effects.loading = true; break;
    case Moment::music_alone: break;
    case Moment::muted:
        rig.engine.SoundMuteIconRectangleClick();
        rig.engine.BackgroundMusicTimerTimer();  // the icon's click, silent
        // The muted click still runs as an effect for its 400 ms. After 500 the next tick ends it
        // and only the music is left, whose position is then set back because it moved on
        // meanwhile.
        rig.clock.Advance(500);
        rig.engine.BackgroundMusicTimerTimer();
        rig.music.SetCurrentTime(120'055'000);
        QCOMPARE(rig.music.Volume(), 0.0);
        break;
    }
    QCOMPARE(rig.engine.NextTickInMs(), next_ms);
}

void TestSoundEngine::sleepingBetweenTicksSoundsTheSame()
{
    // Guards a sleeping tick that misses an effect's end, the music's return
    // or its restart, or the page-turn sound's end, against one ticking every 10 ms.
    Rig every_tick, on_demand;
    std::vector<qint64> on_demand_ticks;
    // Time of the sleeping engine's next tick. Starting at 0 gives it a first tick together with
    // the other engine.
    qint64 due = 0;
    // What the game does, at these times (ms), to both.
    auto play = [](Rig& rig, qint64 t) -> bool {
        // True means that the action leaves a request only a tick can take up, so the sleeper must
        // be woken. Bar moves return false because they reach the player at once, and the cut at
        // 2,300 falls while an effect already keeps the ticks at 10 ms. The click at 2,310 comes
        // while the music is still climbing back.
        switch (t) {
        case 100: rig.requests.Request(SoundEffect::pick); return true;
        case 2'000: rig.requests.Request(SoundEffect::page_turn); return true;
        case 2'300: rig.engine.StopSoundEffects(); return false;  // the turn is over first
        case 2'310: rig.requests.Request(SoundEffect::icon_click); return true;
        case 5'000: rig.engine.SoundMuteIconRectangleClick(); return true;
        case 8'000: rig.engine.SoundMuteIconRectangleClick(); return true;
        case 9'000: rig.engine.BackgroundMusicVolumeTrackBarChange(0.5); return false;
        case 9'500: rig.engine.BackgroundMusicVolumeTrackBarChange(1.0); return false;
        case 29'950: rig.requests.Request(SoundEffect::about_panel); return true;  // over the music's end
        case 45'000: rig.engine.SoundEffectsVolumeTrackBarChange(0.3); return false;
        case 61'000: rig.requests.Request(SoundEffect::page_turn); return true;
        default: return false;
        }
    };
    for (qint64 t = 0; t <= 70'000; t += SoundEngine::kTimerIntervalMs) {
        play(every_tick, t);
        if (play(on_demand, t))
            due = t;  // a request wakes the tick
        every_tick.engine.BackgroundMusicTimerTimer();
        if (t >= due) {
            on_demand.engine.BackgroundMusicTimerTimer();
            on_demand_ticks.push_back(t);
            // Asked after the tick, since the tick takes up the request and so changes what is
            // still due. If the answer falls between two steps, the first step at or after it runs
            // the tick.
            due = t + on_demand.engine.NextTickInMs();
        }
        const QString at = QStringLiteral("at %1 ms").arg(t);
        // Compared at every step, also when the sleeper did not tick, and before either clock
        // moves on. A tick that came too late thus shows at the first moment it makes a
        // difference.
        QVERIFY2(every_tick.music.Volume() == on_demand.music.Volume(), qPrintable(at));
        QVERIFY2(every_tick.music.State() == on_demand.music.State(), qPrintable(at));
        QVERIFY2(every_tick.music.CurrentTime() == on_demand.music.CurrentTime(), qPrintable(at));
        QVERIFY2(every_tick.effects.State() == on_demand.effects.State(), qPrintable(at));
        QVERIFY2(every_tick.effects.CurrentTime() == on_demand.effects.CurrentTime(), qPrintable(at));
        QVERIFY2(every_tick.effects.Volume() == on_demand.effects.Volume(), qPrintable(at));
        QVERIFY2(every_tick.heard.page_turn_sounds_ended == on_demand.heard.page_turn_sounds_ended, qPrintable(at));
        QVERIFY2(every_tick.heard.muted == on_demand.heard.muted, qPrintable(at));
        every_tick.clock.Advance(SoundEngine::kTimerIntervalMs);
        on_demand.clock.Advance(SoundEngine::kTimerIntervalMs);
    }
    // Both page turns count: the one cut short at 2,300 ms and the one from 61,000 that plays to
    // its end.
    QCOMPARE(on_demand.heard.page_turn_sounds_ended, 2);
    // One seek comes from the start of the game and one from each restart, near 30 and 60 s.
    QVERIFY(every_tick.music.calls.count("seek 0") >= 3);  // the music did end and start again, twice
    // While only the music plays, from 10 s to its end at 30 s, the tick sleeps.
    const auto quiet = std::count_if(on_demand_ticks.begin(), on_demand_ticks.end(),
                                     [](qint64 t) { return t > 10'000 && t < 29'950; });
    // The last bar move is at 9,500 and the next request at 29,950, so nothing is due in between.
    // A single tick there would mean that the engine wakes for no reason.
    QCOMPARE(quiet, 0);
}

QTEST_GUILESS_MAIN(TestSoundEngine)
#include "test_sound_engine.moc"
