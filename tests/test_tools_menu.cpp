// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/icon_button.h"
#include "ui/scene_layer.h"

#include <QTest>

namespace {

QPointF Home(const IconButton* icon)
{
    return QPointF(icon->press_record.home_x, icon->press_record.home_y);
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

void Tick(PlayFixture& f, int ms)
{
    f.clock.Advance(ms);
    f.probe().tools_menu().ToolsFlightTimerTimer();
    f.probe().strip().CardFlyTimerTimer();
}

// A tap within the press debounce: the press is not taken, the click still counts.
void QuickTap(PlayFixture& f, IconId icon)
{
    const QPoint at = f.IconPoint(icon);
    QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

class TestToolsMenu : public QObject {
    Q_OBJECT

private slots:
    // Guards the menu's two states: opening folds the strip into the Tools icon
    // and flies the four tools out to their homes in 0.3 s on the game's clock;
    // closing brings them back into the Tools icon and hides them there.
    void openAndClose()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        IconButton* tools = f.probe().icon(IconId::tools);
        const QPointF card_home(f.probe().strip().card_layer(3)->X(), f.probe().strip().card_layer(3)->Y());
        f.TapIcon(IconId::tools);
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::icon_click));
        QVERIFY(SamePicture(tools->bitmap(), f.PackPicture(asset_name::tools_icon_open)));
        f.RunToolsFlights();
        QVERIFY(f.probe().state().screens.tools_open());
        for (IconId icon : {IconId::colored_hair, IconId::colored_eye, IconId::black_skin, IconId::settings}) {
            QVERIFY(f.probe().icon(icon)->isVisible());
            QVERIFY(Distance(f.probe().icon(icon)->pos(), Home(f.probe().icon(icon))) < 1e-3);
        }
        QVERIFY(!f.probe().strip().card_layer(3)->isVisible());
        QCOMPARE(f.probe().strip().card_layer(3)->pos(), tools->pos());

        f.ToggleTools();
        QVERIFY(!f.probe().state().screens.tools_open());
        QVERIFY(SamePicture(tools->bitmap(), f.PackPicture(asset_name::tools_icon_closed)));
        for (IconId icon : ToolsMenu::flying_icons) {
            QVERIFY(!f.probe().icon(icon)->isVisible());
            if (icon != IconId::take_photo)
                QCOMPARE(f.probe().icon(icon)->pos(), tools->pos());
        }
        QVERIFY(f.probe().strip().card_layer(3)->isVisible());
        QCOMPARE(QPointF(f.probe().strip().card_layer(3)->X(), f.probe().strip().card_layer(3)->Y()), card_home);
    }

    // Guards a reversal mid-flight, both ways: the icons turn round where they
    // are instead of jumping to the Tools icon's corner first.
    void reversalStartsWhereTheIconsAre()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        IconButton* hair = f.probe().icon(IconId::colored_hair);
        const QPointF corner = f.probe().icon(IconId::tools)->pos();
        f.TapIcon(IconId::tools);
        f.clock.Set(f.clock.NowMs() - 600);  // back to just after the tap
        Tick(f, 150);
        const QPointF half_out = hair->pos();
        QVERIFY(Distance(half_out, corner) > 10);
        QuickTap(f, IconId::tools);  // closes
        QVERIFY(!f.probe().state().screens.tools_open());
        Tick(f, 10);
        QVERIFY(Distance(hair->pos(), half_out) < Distance(half_out, corner) / 4);
        Tick(f, 100);
        const QPointF half_in = hair->pos();
        QuickTap(f, IconId::tools);  // opens again
        Tick(f, 10);
        QVERIFY(Distance(hair->pos(), half_in) < Distance(half_in, Home(hair)) / 4);
        f.RunToolsFlights();
        QVERIFY(Distance(hair->pos(), Home(hair)) < 1e-3);
        QVERIFY(hair->isVisible());
    }

    // Guards the menu's rows by camera mode, and that a hidden icon's flight neither starts nor finishes.
    void cameraModeRows_data()
    {
        QTest::addColumn<bool>("camera_mode");
        QTest::newRow("camera mode off") << false;
        QTest::newRow("camera mode on") << true;
    }
    void cameraModeRows()
    {
        QFETCH(bool, camera_mode);
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.probe().state().camera.camera_mode = camera_mode;
        IconButton* photo = f.probe().icon(IconId::take_photo);
        const QPointF photo_before = photo->pos();
        f.ToggleTools();
        const bool camera = camera_mode;
        QVERIFY(f.probe().icon(IconId::colored_hair)->isVisible());
        QVERIFY(f.probe().icon(IconId::settings)->isVisible());
        QVERIFY(!f.probe().icon(IconId::camera)->isVisible());
        QVERIFY(!f.probe().icon(IconId::switch_camera)->isVisible());
        QCOMPARE(photo->isVisible(), camera);
        QCOMPARE(f.probe().icon(IconId::colored_eye)->isVisible(), !camera);
        QCOMPARE(f.probe().icon(IconId::black_skin)->isVisible(), !camera);
        if (camera)
            QVERIFY(Distance(photo->pos(), Home(photo)) < 1e-3);
        else
            QCOMPARE(photo->pos(), photo_before);
    }

    // Guards the drag's new home: a dragged tool flies out to where it was
    // dropped, until the next layout puts it back at its laid-out place.
    void draggedIconFliesToItsNewHome()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.ToggleTools();
        IconButton* eye = f.probe().icon(IconId::colored_eye);
        const QPointF laid_out = eye->pos();
        const QPoint at = f.IconPoint(IconId::colored_eye);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        for (int step = 0; step < 8; ++step) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(60, 40)),
                             f.form().viewport()->mapToGlobal(QPointF(at + QPoint(60, 40))), Qt::NoButton,
                             Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(f.form().viewport(), &move);
        }
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + QPoint(60, 40));
        f.clock.Advance(600);
        const QPointF dropped = eye->pos();
        QVERIFY(Distance(dropped, laid_out) > 40);
        f.ToggleTools();
        f.ToggleTools();
        QVERIFY(Distance(eye->pos(), dropped) < 1e-3);  // homes are single precision
        f.form().Form3DResize();
        QVERIFY(Distance(eye->pos(), laid_out) < 1e-3);
    }

    // Guards the close: the colour controls go with the menu, the colour stays.
    void closingHidesTheColourControls()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.ToggleTools();
        f.TapIcon(IconId::colored_hair);
        QVERIFY(f.probe().tools().ColorPanelControl()->isVisible());
        QVERIFY(f.probe().tools().HueTrackBar()->isVisible());
        f.ToggleTools();
        QVERIFY(!f.probe().tools().ColorPanelControl()->isVisible());
        QVERIFY(!f.probe().tools().HueTrackBar()->isVisible());
        QVERIFY(f.probe().colour().hair_colour_on);
    }

    // Guards the drawing order: the tools layer lies in front of the cards, so the
    // callout and a dragged icon are never hidden by the strip.
    void toolsInFrontOfTheCards()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        QVERIFY(f.probe().tools_layer()->zValue() > f.probe().card_layout()->zValue());
        IconButton* tools = f.probe().icon(IconId::tools);
        tools->SetPosition(f.probe().strip().card_layer(4)->X(), f.probe().strip().card_layer(4)->Y());
        const QPointF over = tools->mapToScene(QPointF(2, 2));
        QCOMPARE(f.form().scene()->itemAt(over, QTransform()), static_cast<QGraphicsItem*>(tools));
    }
};

QTEST_MAIN(TestToolsMenu)
#include "test_tools_menu.moc"
