// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What the game does while nothing asks it for anything: the start picture's
// pulse reuses its scaled pictures, and the mixer says when all is silent and
// when a sound starts, so the audio side can let the device rest.
#include "app/curlywink_main_form.h"
#include "doll/start_screen.h"
#include "sound/sound_mixer.h"
#include "support/game_fixture.h"
#include "support/game_probe.h"
#include "ui/picture_rectangle.h"

#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <utility>

class TestQuietScreens : public QObject {
    Q_OBJECT

private slots:
    // Guards against rescaling the start picture on every pulse tick: each drawn size is scaled once.
    void pulseScalesEachSizeOnce()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        probe.start_screen().StartImageTimer.stop();
        PictureRectangle* start = probe.control("StartImage");
        QVERIFY(start->isVisible());

        QSet<std::pair<int, int>> sizes;
        const int before = start->effects().scalings();
        constexpr int kTicks = 300;  // a dozen turns of the pulse
        for (int tick = 0; tick < kTicks; ++tick) {
            probe.start_screen().StartImageTimerTimer();
            form.viewport()->grab();
            sizes.insert({qRound(start->Width()), qRound(start->Height())});
        }
        const int scalings = start->effects().scalings() - before;
        QVERIFY2(scalings > 0, "the picture was never drawn");
        QVERIFY2(scalings <= sizes.size() && sizes.size() <= StartScreen::kKeptPulseSizes,
                 qPrintable(QStringLiteral("%1 scalings for %2 sizes").arg(scalings).arg(sizes.size())));

        // In the game the kept copies are let go.
        probe.start_screen().StartImageClick();
        start->effects().SetDrawSize(QSize(7, 7));
        const int after_tap = start->effects().scalings();
        start->effects().Output(start->bitmap());
        start->effects().SetDrawSize(QSize(9, 9));
        start->effects().Output(start->bitmap());
        start->effects().SetDrawSize(QSize(7, 7));
        start->effects().Output(start->bitmap());
        QCOMPARE(start->effects().scalings() - after_tap, 3);
    }

    // Guards the audio side's rest: silence is reported only when nothing plays or fades,
    // and a start is announced at once, also from silence.
    void mixerSaysWhenAllIsSilent()
    {
        auto tone = std::make_shared<DecodedSound>();
        tone->samples.assign(2000 * 2, qint16(10000));
        SoundMixer mixer;
        QSignalSpy started(&mixer, &QIODevice::readyRead);
        const int music = mixer.AddChannel();
        const int effects = mixer.AddChannel();
        QVERIFY(mixer.Silent());
        mixer.SetPlaying(music, true);  // no sound yet: nothing starts
        QVERIFY(mixer.Silent());
        QCOMPARE(started.count(), 0);

        mixer.SetSound(music, tone);
        mixer.SetSound(effects, tone);
        mixer.SetPlaying(music, true);
        QVERIFY(!mixer.Silent());
        QCOMPARE(started.count(), 1);
        mixer.SetPlaying(effects, true);  // a second sound over the first is announced too
        QCOMPARE(started.count(), 2);

        std::vector<qint16> out(4000 * 2);
        mixer.SetPlaying(music, false);
        mixer.SetPlaying(effects, false);
        QVERIFY2(!mixer.Silent(), "the stops still fade");
        mixer.read(reinterpret_cast<char*>(out.data()), 100 * SoundMixer::kBytesPerFrame);
        QVERIFY(!mixer.Silent());
        mixer.read(reinterpret_cast<char*>(out.data()), 400 * SoundMixer::kBytesPerFrame);
        QVERIFY(mixer.Silent());

        // A sound played to its end leaves the mixer silent.
        mixer.SetPosition(effects, 0);
        mixer.SetPlaying(effects, true);
        QCOMPARE(started.count(), 3);
        mixer.read(reinterpret_cast<char*>(out.data()), qint64(out.size() * sizeof(qint16)));
        QVERIFY(!mixer.IsPlaying(effects));
        QVERIFY(mixer.Silent());
    }
};

QTEST_MAIN(TestQuietScreens)
#include "test_quiet_screens.moc"
