// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/picture_rectangle.h"

#include <QTest>

namespace {

QPoint LipsPoint(PlayFixture& f)
{
    const PictureRectangle* lips = f.probe().doll().layer(DollLayerId::lips);
    return f.form().mapFromScene(lips->mapToScene(lips->boundingRect().center()));
}

}  // namespace

class TestLips : public QObject {
    Q_OBJECT

private slots:
    // A tap on the lips plays the kiss and asks for its sound.
    void tap()
    {
        PlayFixture f;
        f.EnterGame();
        DollProbe doll = f.probe().doll();
        QVERIFY(doll.layer(DollLayerId::lips)->isVisible());
        f.probe().state().sound_request.Clear();
        f.clock.Advance(600);
        const QPoint at = LipsPoint(f);
        QTest::mouseClick(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::pick));
        QVERIFY(doll.lips_animation().isActive());
        QCOMPARE(f.probe().state().press.press_debounce_stopwatch.ElapsedMilliseconds(), 0);
    }

    // Guards thin lips a finger misses: a tap within 24 screen pixels above or
    // below their middle plays the kiss, and a drag from there moves them; the
    // picture keeps its size and a tap beyond the band does nothing.
    void fingerSizedTarget_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("off");  // screen pixels from the lips' middle, up or down
        QTest::addColumn<bool>("hit");
        QTest::newRow("1280 x 720, 22 above") << QSize(1280, 720) << -22 << true;
        QTest::newRow("1280 x 720, 22 below") << QSize(1280, 720) << 22 << true;
        QTest::newRow("1280 x 720, 27 above") << QSize(1280, 720) << -27 << false;
        QTest::newRow("800 x 600, 22 above") << QSize(800, 600) << -22 << true;
        QTest::newRow("800 x 600, 22 below") << QSize(800, 600) << 22 << true;
        QTest::newRow("800 x 600, 27 below") << QSize(800, 600) << 27 << false;
    }
    void fingerSizedTarget()
    {
        QFETCH(QSize, window);
        QFETCH(int, off);
        QFETCH(bool, hit);
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.form().resize(window);
        QCoreApplication::processEvents();
        DollProbe doll = f.probe().doll();
        PictureRectangle* lips = doll.layer(DollLayerId::lips);
        const QRectF on_screen = lips->sceneTransform().mapRect(lips->DrawnRect());
        const QSizeF drawn(lips->Width(), lips->Height());
        const QPoint middle = f.form().mapFromScene(on_screen.center());
        const QPoint at = middle + QPoint(0, off);

        f.probe().state().sound_request.Clear();
        QTest::mouseClick(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(doll.lips_animation().isActive(), hit);
        QCOMPARE(f.probe().state().sound_request.Pending(), hit);
        doll.lips_animation().stop();
        QCOMPARE(QSizeF(lips->Width(), lips->Height()), drawn);

        f.clock.Advance(600);
        const int x0 = doll.lips_x();
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + QPoint(30, 0));
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(30, 0));
        QCOMPARE(doll.lips_x() != x0, hit);
    }

    // The lips follow the pointer, but their X (in the doll layer) stays at least 40.
    void drag_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("moves");
        QTest::newRow("30 px right") << 30 << true;
        QTest::newRow("30 px left") << -30 << true;
        QTest::newRow("to x 41") << -1 << true;
        QTest::newRow("to x 39") << -2 << false;
    }

    void drag()
    {
        QFETCH(int, dx);
        QFETCH(bool, moves);
        PlayFixture f;
        f.EnterGame();
        DollProbe doll = f.probe().doll();
        // -1 and -2 stand for a move to X 41 and X 39.
        const int x0 = doll.lips_x();
        if (dx == -1 || dx == -2)
            dx = (dx == -1 ? 41 : 39) - x0;
        f.clock.Advance(600);
        const QPoint at = LipsPoint(f);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + QPoint(dx, 0));
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(dx, 0));
        QCOMPARE(doll.lips_x(), moves ? x0 + dx : x0);
        QCOMPARE(doll.layer(DollLayerId::lips)->X(), double(doll.lips_x()));
    }

    // Guards the lips' one home: a new hairstyle puts them back exactly where
    // the layout put them, with the layout's rounding, whatever the window.
    void newHairstyleKeepsTheLipsWhereTheLayoutPutThem_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280 x 720, as designed") << QSize(1280, 720);
        QTest::newRow("800 x 1000, narrow") << QSize(800, 1000);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("1000 x 800") << QSize(1000, 800);
        QTest::newRow("1366 x 768") << QSize(1366, 768);
        QTest::newRow("601 x 977, odd") << QSize(601, 977);
    }
    void newHairstyleKeepsTheLipsWhereTheLayoutPutThem()
    {
        QFETCH(QSize, window);
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.form().resize(window);
        QCoreApplication::processEvents();
        DollProbe doll = f.probe().doll();
        const QPoint laid_out(doll.lips_x(), doll.lips_y());
        QCOMPARE(laid_out, QPoint(f.probe().layout_state().lips_x, f.probe().layout_state().lips_y));
        f.clock.Advance(600);
        f.Tap(3);  // hairstyle 11
        QVERIFY(doll.TransitionRunning());
        QCOMPARE(QPoint(doll.lips_x(), doll.lips_y()), laid_out);
        QCOMPARE(doll.layer(DollLayerId::lips)->pos(), QPointF(laid_out));
    }
};

QTEST_MAIN(TestLips)
#include "test_lips.moc"
