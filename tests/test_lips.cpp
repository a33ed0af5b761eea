// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "doll/doll_layers.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/picture_rectangle.h"

#include <QTest>

namespace {

// Plays taps and drags on the lips by sending mouse events to the form's viewport, then reads the
// outcome from the doll layers and the game state through the probe. The target point is the
// centre of the lips rectangle, mapped from item to scene to viewport, so the game must be entered
// first.
QPoint LipsPoint(PlayFixture& f)
{
    const PictureRectangle* lips = f.probe().doll().LipsRectangle;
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
        DollLayers& doll = f.probe().doll();
        QVERIFY(doll.LipsRectangle->isVisible());
        // Cleared so that the 5 found below can come only from the tap.
        f.probe().state().sound_request = SoundRequest{};
        f.clock.Advance(600);
        const QPoint at = LipsPoint(f);
        QTest::mouseClick(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(f.probe().state().sound_request.Number(), 5);
        QVERIFY(doll.LipsBitmapListAnimation.isActive());
        QCOMPARE(f.probe().state().press.press_debounce_stopwatch.ElapsedMilliseconds(), 0);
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
        DollLayers& doll = f.probe().doll();
        // -1 and -2 stand for a move to X 41 and X 39.
        const int x0 = doll.lips_x;
        // If the lips start at X 70, -1 becomes 41 - 70 = -29 and -2 becomes -31.
        if (dx == -1 || dx == -2)
            dx = (dx == -1 ? 41 : 39) - x0;
        f.clock.Advance(600);
        const QPoint at = LipsPoint(f);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + QPoint(dx, 0));
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(dx, 0));
        // A move to 39 is dropped whole: the lips stay at x0 and are not set down at the limit of
        // 40.
        QCOMPARE(doll.lips_x, moves ? x0 + dx : x0);
        QCOMPARE(doll.LipsRectangle->X(), double(doll.lips_x));
    }
};

QTEST_MAIN(TestLips)
#include "test_lips.moc"
