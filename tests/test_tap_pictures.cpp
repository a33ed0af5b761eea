// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "assets/pack_pictures.h"
#include "assets/start_picture_ahead.h"
#include "cards/card_strip.h"
#include "doll/doll_layers.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// Checks that decoding pictures ahead of need changes when a picture is decoded, not which picture
// is shown or how many times it is decoded. The first two tests drive PackPictures directly: open
// the pack, ask for names ahead, load them, then finish the decoding ahead before the two decode
// counters are added up. The last one plays a real game through PlayFixture and watches the
// on-demand counter across taps. Warnings go to a sink that counts them, so a test can also
// require that there were none.
struct CountedWarnings : WarningSink {
    void ShowWarning(const QString&, int) override { ++shown; }
    int shown = 0;
};

}  // namespace

class TestTapPictures : public QObject {
    Q_OBJECT

private slots:
    // A picture asked for while it is being decoded ahead is decoded once in
    // all, on whichever thread gets to it first, and is kept. Asked for at
    // once, the first are on the workers and the rest still queued; asked
    // for a moment later, some are done too.
    void askedForWhileDecodingAhead_data()
    {
        QTest::addColumn<int>("wait_ms");
        QTest::newRow("at once") << 0;
        QTest::newRow("a moment later") << 8;
    }
    void askedForWhileDecodingAhead()
    {
        QFETCH(int, wait_ms);
        CountedWarnings warnings;
        PackPictures pictures(warnings);
        QString message;
        QVERIFY2(pictures.Open(QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name),
                               &message),
                 qPrintable(message));
        // Six different names, so the size of the list is also the number of decodes expected. A
        // name listed twice would break that sum, as it is decoded once.
        const std::vector<std::string> names = {asset_name::background_start,
                                                asset_name::background_game,
                                                "body_white_full_big",
                                                "hair_001_big",
                                                "dress_001_big",
                                                "mask_001_big"};
        pictures.PrepareBitmaps(names);
        if (wait_ms > 0)
            QThread::msleep(wait_ms);  // the workers go on; nothing is delivered yet
        std::vector<QImage> shown(names.size());
        // These loads race the workers, so how the six decodes split between the two counters can
        // change from run to run. The sum may not: 2 on demand must leave 4 ahead.
        for (std::size_t i = 0; i < names.size(); ++i)
            pictures.LoadBitmapFromResourceFile(shown[i], names[i]);
        // Must come before the counters are read, or a decode still under way could be missing
        // from the sum.
        pictures.FinishDecodingAhead();
        QCOMPARE(pictures.decoded_on_demand() + pictures.decoded_ahead(), int(names.size()));
        QCOMPARE(warnings.shown, 0);
        for (std::size_t i = 0; i < names.size(); ++i) {
            QVERIFY(!shown[i].isNull());
            QImage again;
            pictures.LoadBitmapFromResourceFile(again, names[i]);
            // Copies of a QImage share one cache key, while a second decode would get a new key
            // even with equal pixels. Equal keys therefore show that the first picture was kept.
            QCOMPARE(again.cacheKey(), shown[i].cacheKey());
        }
        QCOMPARE(pictures.decoded_on_demand() + pictures.decoded_ahead(), int(names.size()));
    }

    // The start background decoded beside Qt's start is the picture the pack
    // gives, and the window then decodes it no more; one that could not be
    // read there comes back null and is decoded the usual way.
    void startBackgroundDecodedBesideQtsStart_data()
    {
        QTest::addColumn<QString>("pack");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("read");
        const QString game_pack = QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name);
        QTest::newRow("the game's pack") << game_pack << QString::fromLatin1(asset_name::background_start) << true;
        QTest::newRow("a name the pack lacks") << game_pack << QStringLiteral("background_none_001") << false;
        QTest::newRow("no pack") << QStringLiteral("/nonexistent/curlywink.pack")
                                 << QString::fromLatin1(asset_name::background_start) << false;
        // This pack value is a marker, not a path: the test body replaces it with a file it writes
        // itself.
        QTest::newRow("a broken pack") << QStringLiteral("broken") << QString::fromLatin1(asset_name::background_start)
                                       << false;
    }
    void startBackgroundDecodedBesideQtsStart()
    {
        QFETCH(QString, pack);
        QFETCH(QString, name);
        QFETCH(bool, read);
        // Declared before the StartPictureAhead, so the folder and the broken pack in it are
        // removed after that object is gone.
        QTemporaryDir folder;
        if (pack == QStringLiteral("broken")) {
            pack = folder.filePath(QStringLiteral("broken.pack"));
            // The file is closed and its bytes flushed when this block ends, before the pack is
            // opened for reading below.
            QFile broken(pack);
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write(QByteArray(4096, '\x7f'));
        }
        StartPictureAhead ahead(pack, name.toStdString());
        const QImage early = ahead.Take();
        QCOMPARE(!early.isNull(), read);
        // The picture is handed over once: a second Take gives null in every row, also when the
        // first one gave a picture.
        QVERIFY(ahead.Take().isNull());

        // The window's own pictures, from the game's pack in every case.
        const std::string wanted = asset_name::background_start;
        CountedWarnings warnings;
        PackPictures pictures(warnings);
        QString message;
        QVERIFY(pictures.Open(QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name),
                              &message));
        // Comes before PrepareBitmaps, so a picture already in hand is known before the same name
        // is asked for ahead. In the three rows that fail to read, a null picture is passed here.
        pictures.KeepDecoded(ahead.name(), early);
        pictures.PrepareBitmaps({wanted});
        QImage shown;
        QVERIFY(pictures.LoadBitmapFromResourceFile(shown, wanted));
        pictures.FinishDecodingAhead();
        // With the early picture kept nothing is decoded. Without it there is one decode, by a
        // worker or on demand, whichever came first.
        QCOMPARE(pictures.decoded_on_demand() + pictures.decoded_ahead(), read ? 0 : 1);
        if (read)
            QCOMPARE(shown.cacheKey(), early.cacheKey());
        // A second PackPictures has been given no early picture and must decode its own. QImage's
        // == compares the contents, so this checks the pixels where the cache key checks the
        // sharing.
        PackPictures fresh(warnings);
        QVERIFY(
            fresh.Open(QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name), &message));
        QImage decoded_here;
        QVERIFY(fresh.LoadBitmapFromResourceFile(decoded_here, wanted));
        QCOMPARE(shown, decoded_here);
        QCOMPARE(warnings.shown, 0);
    }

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
        // The menu is opened to reach the colour switch and closed again, so the cards are back on
        // the strip for the taps below.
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
            // Finished before every tap, so the result does not hang on how fast the workers are.
            // The counter is read after this, and any rise is the tap's own doing.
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
