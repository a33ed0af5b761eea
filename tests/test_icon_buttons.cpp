// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/icon_button.h"
#include "ui/warning_callout.h"

#include <QTest>

namespace {

// Records the clicks that reach their action.
class ClickRecorder final : public IconAction {
public:
    void IconClicked(IconId icon) override { clicks.push_back(icon); }
    std::vector<IconId> clicks;
};

// Press records hold single-precision places.
bool Near(QPointF a, QPointF b)
{
    return std::abs(a.x() - b.x()) < 1e-3 && std::abs(a.y() - b.y()) < 1e-3;
}

QPointF Centre(const IconButton* icon)
{
    return icon->pos() + QPointF(icon->Width(), icon->Height()) * icon->scale() / 2;
}

void Press(PlayFixture& f, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(f.form().viewport(), button, Qt::NoModifier, at);
}

void Release(PlayFixture& f, QPoint at, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseRelease(f.form().viewport(), button, Qt::NoModifier, at);
}

// A move with the left button held (QTest::mouseMove sends no buttons).
void Drag(PlayFixture& f, QPoint at, Qt::MouseButtons buttons = Qt::LeftButton)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(at), f.form().viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(f.form().viewport(), &move);
}

}  // namespace

class TestIconButtons : public QObject {
    Q_OBJECT

private slots:
    // Guards the click rule's boundary: a press of 500 ms still clicks, 501 ms no longer does.
    void clickThreshold_data()
    {
        QTest::addColumn<int>("hold_ms");
        QTest::addColumn<bool>("clicked");
        QTest::newRow("500 ms") << 500 << true;
        QTest::newRow("501 ms") << 501 << false;
    }
    void clickThreshold()
    {
        QFETCH(int, hold_ms);
        QFETCH(bool, clicked);
        PlayFixture f;
        f.EnterGameWithoutHint();
        IconButton* tools = f.probe().icon(IconId::tools);
        const QPointF home = tools->pos();
        f.TapIcon(IconId::tools, hold_ms);
        QCOMPARE(f.probe().state().screens.tools_open(), clicked);
        // Clicked or not, the icon is back at its size and place.
        QCOMPARE(tools->scale(), 1.0);
        QVERIFY(Near(tools->pos(), home));
    }

    // Guards the press: the icon swells about its centre, comes to the front,
    // and every other rectangle of the layer (never the callout) rests until the release.
    void pressSwellsAboutItsCentre()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.ToggleTools();
        IconButton* eye = f.probe().icon(IconId::colored_eye);
        IconButton* hair = f.probe().icon(IconId::colored_hair);
        const QPointF centre = Centre(eye);
        const QPointF home = eye->pos();
        const QPoint at = f.IconPoint(IconId::colored_eye);
        Press(f, at);
        QCOMPARE(eye->scale(), 1.3);
        QVERIFY(Near(Centre(eye), centre));
        QCOMPARE(f.probe().state().press.pressed_icon, IconId::colored_eye);
        QVERIFY(eye->zValue() > hair->zValue());
        QVERIFY(!hair->HitTest());
        QVERIFY(!f.probe().doll().layer(DollLayerId::lips)->HitTest());
        Release(f, at);
        QCOMPARE(eye->scale(), 1.0);
        QVERIFY(Near(eye->pos(), home));
        QVERIFY(hair->HitTest());
        QVERIFY(f.probe().doll().layer(DollLayerId::lips)->HitTest());
        QCOMPARE(f.probe().warnings().callout()->acceptedMouseButtons(), Qt::NoButton);
    }

    // Guards the quick second tap: a press within 500 ms of the last one is not
    // taken (no swelling, the press stopwatch keeps the first press), but its
    // click is judged by that first press and runs again.
    void quickSecondTap()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        IconButton* tools = f.probe().icon(IconId::tools);
        const QPoint at = f.IconPoint(IconId::tools);
        Press(f, at);
        f.clock.Advance(100);
        Release(f, at);
        QVERIFY(f.probe().state().screens.tools_open());
        f.RunToolsFlights();  // 300 ms: the tools leave the Tools icon's corner
        Press(f, at);
        QCOMPARE(tools->scale(), 1.0);
        QCOMPARE(f.probe().state().press.press_stopwatch.ElapsedMilliseconds(), 100);
        Release(f, at);
        QVERIFY(!f.probe().state().screens.tools_open());
    }

    // Guards the drag: the icon follows the pointer, an edge holds it back
    // without moving it in either direction, and the press still counts as
    // dragged, so the release leaves it where it was dragged and makes that its home.
    void dragHeldBackAtTheEdge()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.ToggleTools();
        IconButton* eye = f.probe().icon(IconId::colored_eye);
        const QPointF home = eye->pos();
        QPoint at = f.IconPoint(IconId::colored_eye);
        Press(f, at);
        const QPointF pressed = eye->pos();
        for (int step = 0; step < 8; ++step)
            Drag(f, at + QPoint(40, 30));
        QVERIFY(eye->pos().x() > pressed.x() + 30);
        const QPointF dragged = Centre(eye);
        // Far past the window's top: neither x nor y moves. The pointer has
        // left the icon, so it is already let go and shrinks about its centre.
        Drag(f, QPoint(at.x() + 200, -5000));
        QVERIFY(Near(Centre(eye), dragged));
        QVERIFY(eye->press_record.dragged);
        Release(f, QPoint(at.x() + 200, -5000));
        QCOMPARE(eye->scale(), 1.0);
        QVERIFY(Near(Centre(eye), dragged));
        QVERIFY(eye->pos().x() > home.x() + 30);
        QVERIFY(Near(QPointF(eye->press_record.home_x, eye->press_record.home_y), eye->pos()));
    }

    // Guards the other buttons: a right press swells the icon but cannot drag it.
    void rightButtonCannotDrag()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.ToggleTools();
        IconButton* eye = f.probe().icon(IconId::colored_eye);
        const QPoint at = f.IconPoint(IconId::colored_eye);
        Press(f, at, Qt::RightButton);
        QCOMPARE(eye->scale(), 1.3);
        const QPointF pressed = eye->pos();
        Drag(f, at + QPoint(10, 8), Qt::RightButton);  // still over the icon
        QCOMPARE(eye->pos(), pressed);
        QVERIFY(!eye->press_record.dragged);
        Release(f, at, Qt::RightButton);
        QCOMPARE(eye->scale(), 1.0);
    }

    // Guards the busy strip: during a page turn a press still swells the icon
    // and the release restores it, but no click action runs.
    void busyStripRefusesClicks()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        IconButton* tools = f.probe().icon(IconId::tools);
        f.Tap(f.probe().strip().slot_count() - 1);  // the forward arrow
        QVERIFY(f.probe().strip().PageTurnRunning());
        tools->setVisible(true);  // it hides during a turn; the rule is what is under test
        f.clock.Advance(600);
        const QPoint at = f.IconPoint(IconId::tools);
        Press(f, at);
        QCOMPARE(tools->scale(), 1.3);
        Release(f, at);
        QCOMPARE(tools->scale(), 1.0);
        QVERIFY(!f.probe().state().screens.tools_open());
    }

    // Guards Yes and No: they answer at the release (not while the strip is
    // busy), their click does nothing, and the release leaves them unmoved at
    // their pressed offset until a leave lays the dialog out again.
    void yesAndNoAnswerAtRelease()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        ClickRecorder answers;
        f.probe().tools().SetIconAction(IconId::yes, &answers);
        IconButton* yes = f.probe().icon(IconId::yes);
        yes->setVisible(true);
        yes->SetPosition(300, 300);
        const QPoint at = f.IconPoint(IconId::yes);
        Press(f, at);
        const QPointF pressed = yes->pos();
        Release(f, at);
        QCOMPARE(answers.clicks, std::vector<IconId>{IconId::yes});
        QCOMPARE(yes->scale(), 1.0);
        QCOMPARE(yes->pos(), pressed);

        f.clock.Advance(600);
        f.Tap(f.probe().strip().slot_count() - 1);  // a page turn keeps the strip busy
        f.clock.Advance(600);
        Press(f, at);
        Release(f, at);
        QCOMPARE(answers.clicks.size(), std::size_t(1));
    }

    // Guards the mute icon: its press swells it but leaves the shared press
    // state alone, and every release puts it back at its home.
    void muteIconKeepsThePressState()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.TapIcon(IconId::tools, 120);
        const IconId pressed_before = f.probe().state().press.pressed_icon;
        IconButton* mute = f.probe().icon(IconId::sound_mute);
        mute->setVisible(true);
        mute->SetSize(80, 80);
        mute->SetPosition(200, 200);
        const QPoint at = f.IconPoint(IconId::sound_mute);
        Press(f, at);
        QCOMPARE(mute->scale(), 1.3);
        QCOMPARE(f.probe().state().press.pressed_icon, pressed_before);
        QCOMPARE(f.probe().state().press.press_stopwatch.ElapsedMilliseconds(), 120);
        QVERIFY(f.probe().icon(IconId::settings)->HitTest());
        Release(f, at);
        QCOMPARE(mute->scale(), 1.0);
        QCOMPARE(mute->pos(), QPointF(200, 200));
    }
};

QTEST_MAIN(TestIconButtons)
#include "test_icon_buttons.moc"
