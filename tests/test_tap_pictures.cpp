// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/pack_pictures.h"
#include "cards/card_strip.h"
#include "doll/doll_layers.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"

#include <QTest>

class TestTapPictures : public QObject {
    Q_OBJECT

private slots:
    // Guards a tap's frame: once a page is shown, no card on it makes the game's thread decode a picture.
    void pageDecodesAheadWhatItsTapsShow_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("hair_coloured");
        QTest::newRow("first page, hairstyles") << 2 << true << false;
        QTest::newRow("hairstyles with accessories") << 4 << true << false;
        QTest::newRow("hairstyles and the outfit") << 3 << true << false;
        QTest::newRow("hairstyles and the outfit, hair coloured") << 3 << true << true;
        QTest::newRow("masks") << 6 << true << false;
        QTest::newRow("dresses") << 15 << false << false;
        QTest::newRow("hats") << 18 << false << false;
    }

    void pageDecodesAheadWhatItsTapsShow()
    {
        QFETCH(int, page);
        QFETCH(bool, forward);
        QFETCH(bool, hair_coloured);
        PlayFixture f;
        f.EnterGameWithoutHint();
        if (hair_coloured) {
            f.ToggleTools();
            f.TapIcon(IconId::colored_hair);
            f.ToggleTools();
            QVERIFY(f.probe().colour().hair_colour_on);
        }
        f.TurnTo(page, forward);
        QCOMPARE(f.probe().strip().current_card_page, page);
        PackPictures& pictures = f.probe().pictures();
        const int per_page = f.probe().catalogue().cards_per_page;
        for (int slot = 1; slot <= per_page; ++slot) {
            pictures.FinishDecodingAhead();
            const int before = pictures.decoded_on_demand();
            f.Tap(slot);
            QVERIFY2(pictures.decoded_on_demand() == before, qPrintable(QStringLiteral("slot %1").arg(slot)));
            if (f.probe().doll().TransitionRunning())
                f.FinishTransition();
            f.clock.Advance(600);
        }
    }
};

QTEST_MAIN(TestTapPictures)
#include "test_tap_pictures.moc"
