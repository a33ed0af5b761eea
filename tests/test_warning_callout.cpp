// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The warning callout's hold and fade, and the memory warnings it carries.
#include "layout/callout_place.h"
#include "ui/warning_callout_state.h"
#include "support/game_probe.h"
#include "support/game_fixture.h"

#include <QGraphicsObject>
#include <QTest>

namespace {

// arg() puts the megabytes in place of %1, so memoryWarnings() compares the whole text, CR LF line
// breaks included.
const QString low_memory_text = QStringLiteral(
    "Warning: your device has only %1 Mb of RAM memory.\r\n"
    "'Curlywink' game requires at least 384 Mb of RAM memory.\r\n"
    "Your device has insufficient amount of RAM to run 'Curlywink' game.");
// Expected for 250 to 499 MB. It differs from the text above in the 512 Mb figure and in the end
// of its last line.
const QString some_memory_text = QStringLiteral(
    "Warning: your device has only %1 Mb of RAM memory.\r\n"
    "'Curlywink' game requires at least 512 Mb of RAM memory.\r\n"
    "Your device has insufficient amount of RAM to support full number of graphic game effects.");

}  // namespace

// QTest runs each private slot as a test and first calls the slot of the same name ending in
// _data, which fills the rows that QFETCH reads. Column names and types there must match the
// QFETCH lines, or the test fails at run time.
class WarningCalloutTest : public QObject {
    Q_OBJECT

private slots:
    // Guards the answer bubble's place in windows too short for it below the
    // face: it climbs only as far as it must to stay wholly in the window, and
    // a window smaller than the bubble keeps its top-left corner in sight.
    void answerStaysInTheWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QRectF>("doll_layer");
        QTest::addColumn<QPointF>("expected");
        // A doll layer 400 high from y = -10: the chin at 212.4, the face's middle at 10 + 0.526 x 274.
        const QRectF doll(10, -10, 274, 400);
        // The bubble is 240 x 251. Centred on the face its left edge is 154.124 - 120 = 34.124,
        // and its top sits 6 below the chin, 212.4 + 6 = 218.4. The bottom at 469.4 fits in 600,
        // so nothing moves.
        QTest::newRow("room below the chin") << QSizeF(800, 600) << doll << QPointF(10 + 0.526 * 274 - 120, 218.4);
        // Starting at 218.4 the bubble would end at 469.4, past 400, so its top becomes 400 - 251
        // = 149 while x stays.
        QTest::newRow("short window: up") << QSizeF(800, 400) << doll << QPointF(10 + 0.526 * 274 - 120, 149);
        // The right edge would be at 274.124, past 250, so x becomes 250 - 240 = 10.
        QTest::newRow("narrow window: left") << QSizeF(250, 600) << doll << QPointF(10, 218.4);
        // Fitting the far edges would give -40 and -51, so both coordinates are held at 0.
        QTest::newRow("smaller than the bubble") << QSizeF(200, 200) << doll << QPointF(0, 0);
    }
    void answerStaysInTheWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(QRectF, doll_layer);
        QFETCH(QPointF, expected);
        const QPointF at = BubbleBelowTheFace(window, doll_layer, QSizeF(240, 251));
        QVERIFY2(std::abs(at.x() - expected.x()) < 1e-9 && std::abs(at.y() - expected.y()) < 1e-9,
                 qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
    }

    // Fully visible for D ticks, fading through 0.9 .. 0.2, gone on tick D + 9.
    void holdAndFade_data()
    {
        QTest::addColumn<int>("display_ticks");
        // With 0 there is no hold: the first tick already fades to 0.9.
        for (int d : {0, 1, 50, 100, 200})
            QTest::addRow("%d ticks", d) << d;
    }
    void holdAndFade()
    {
        QFETCH(int, display_ticks);
        WarningCalloutState callout;
        callout.Show(QStringLiteral("hello"), display_ticks);
        for (int tick = 1; tick <= display_ticks; ++tick) {
            // True means the callout is still up and needs more ticks.
            QVERIFY(callout.WarningTimerTimer());
            QCOMPARE(callout.opacity(), 1.0f);
        }
        for (int step = 1; step <= 8; ++step) {
            QVERIFY2(callout.WarningTimerTimer(), qPrintable(QString::number(display_ticks + step)));
            // Steps of 0.1 are not exact in float, hence the tolerance. Step 8 leaves 0.2, which
            // still counts as visible.
            QVERIFY(qAbs(callout.opacity() - (1.0f - 0.1f * step)) < 1e-5f);
            QVERIFY(callout.visible());
        }
        QVERIFY(!callout.WarningTimerTimer());  // tick D + 9
        QVERIFY(!callout.visible());
        QCOMPARE(callout.warning_ticks, 0);
    }

    void showingAgainDuringTheFade()
    {
        WarningCalloutState callout;
        callout.Show(QStringLiteral("first"), 50);
        for (int tick = 0; tick < 55; ++tick)
            callout.WarningTimerTimer();
        // 50 held ticks and 5 fading ones leave the opacity near 0.5.
        QVERIFY(callout.opacity() < 0.6f);
        callout.Show(QStringLiteral("second"), 20);
        QCOMPARE(callout.opacity(), 1.0f);
        QCOMPARE(callout.text(), QStringLiteral("second"));
        // Show() has to restart the count: left at 55, it would already be past the 29 ticks that
        // a hold of 20 lasts.
        QCOMPARE(callout.warning_ticks, 0);
        QCOMPARE(callout.warning_display_ticks, 20);
        int ticks = 0;
        while (callout.WarningTimerTimer())
            ++ticks;
        // The loop does not count the call that returns false, hence the + 1: 20 held, 8 fading
        // and 1 hiding make 29.
        QCOMPARE(ticks + 1, 29);
    }

    // The window's own timer: the bubble on screen follows the state and the timer stops.
    void windowCalloutFadesAndStops()
    {
        GameFixture game;
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        QGraphicsObject* bubble = SceneObject(form, QStringLiteral("WarningCalloutRectangle"));
        QVERIFY(bubble);
        QVERIFY(!bubble->isVisible());
        QVERIFY(!bubble->acceptedMouseButtons());  // never in the pointer's way

        probe.warnings().ShowWarning(QStringLiteral("Error: something went wrong."), 50);
        QVERIFY(probe.warnings().WarningTimer.isActive());
        QCOMPARE(probe.warnings().WarningTimer.interval(), 100);
        // Ticks are called by hand, so the test does not wait out 100 ms for each. 50 held and 8
        // fading ticks bring the bubble to 0.2, its last visible step.
        for (int tick = 1; tick <= 58; ++tick)
            probe.warnings().WarningTimerTimer();
        QVERIFY(bubble->isVisible());
        QVERIFY(bubble->opacity() < 0.25 && bubble->opacity() > 0.15);
        QVERIFY(probe.warnings().WarningTimer.isActive());
        // Tick 59 hides the bubble and must also stop the timer, or it would keep firing with
        // nothing to show.
        probe.warnings().WarningTimerTimer();
        QVERIFY(!bubble->isVisible());
        QVERIFY(!probe.warnings().WarningTimer.isActive());
        QCOMPARE(probe.warning().warning_ticks, 0);

        // A new message during a fade comes fully visible.
        probe.warnings().ShowWarning(QStringLiteral("one"), 2);
        // Two held and three fading ticks leave "one" near 0.7, so the full opacity below has to
        // come from the second message.
        for (int tick = 0; tick < 5; ++tick)
            probe.warnings().WarningTimerTimer();
        probe.warnings().ShowWarning(QStringLiteral("two"), 2);
        QVERIFY(bubble->isVisible());
        QCOMPARE(bubble->opacity(), 1.0);
        QCOMPARE(probe.warning().text(), QStringLiteral("two"));
    }

    void memoryWarnings_data()
    {
        QTest::addColumn<quint64>("bytes");
        QTest::addColumn<qint64>("megabytes");
        QTest::addColumn<QString>("text");  // empty: no warning
        QTest::addColumn<int>("display_ticks");
        // The 64-bit type matters: 16384 * mb is 2 to the power 34, too large for 32 bits.
        const quint64 mb = 1024 * 1024;
        QTest::newRow("249 MB") << 249 * mb << qint64(249) << low_memory_text.arg(249) << 200;
        // 262143999 bytes divided by 1048576 is just under 250 and counts as 249: a partial
        // megabyte is dropped, so the stronger warning still applies.
        QTest::newRow("a byte short of 250 MB") << 250 * mb - 1 << qint64(249) << low_memory_text.arg(249) << 200;
        // From here the milder text is held for 100 ticks instead of 200, about 10 seconds instead
        // of 20 at the timer's 100 ms.
        QTest::newRow("250 MB") << 250 * mb << qint64(250) << some_memory_text.arg(250) << 100;
        QTest::newRow("499 MB") << 499 * mb << qint64(499) << some_memory_text.arg(499) << 100;
        QTest::newRow("500 MB") << 500 * mb << qint64(500) << QString() << 0;
        QTest::newRow("16 GB") << 16384 * mb << qint64(16384) << QString() << 0;
    }
    void memoryWarnings()
    {
        QFETCH(quint64, bytes);
        QFETCH(qint64, megabytes);
        QFETCH(QString, text);
        QFETCH(int, display_ticks);
        GameFixture game;
        // The memory size is set before the form is built, because the warning is expected to be
        // up as soon as the constructor returns.
        game.memory = FixedMemory(bytes);
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        QCOMPARE(probe.memory_budget().total_physical_memory_mb, megabytes);
        QCOMPARE(probe.warning().visible(), !text.isEmpty());
        QCOMPARE(probe.warnings().WarningTimer.isActive(), !text.isEmpty());
        // Rows without a warning end here, so their display_ticks of 0 is never compared.
        if (text.isEmpty())
            return;
        QCOMPARE(probe.warning().text(), text);
        QCOMPARE(probe.warning().warning_display_ticks, display_ticks);
        QCOMPARE(SceneObject(form, QStringLiteral("WarningCalloutRectangle"))->isVisible(), true);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(WarningCalloutTest)
#include "test_warning_callout.moc"
