// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "doll/colour_switches.h"
#include "support/fake_camera.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/image_viewer.h"
#include "ui/value_controls.h"

#include <QTest>

namespace {

// Play with the tools open.
void OpenTools(PlayFixture& f)
{
    f.EnterGameWithoutHint();
    f.ToggleTools();
}

// A press on the colour panel's square, a fraction across and down.
void PickColour(PlayFixture& f, double across, double down)
{
    ColorPanel* panel = f.probe().tools().ColorPanelControl();
    const QRectF square = panel->SquareRect();
    const QPoint at =
        f.ControlPoint(panel, square.topLeft() + QPointF(across * square.width(), down * square.height()));
    QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Puts on dress 24, the costume (page 17, slot 8).
void WearCostume(PlayFixture& f)
{
    f.ToggleTools();
    f.TurnTo(17, false);
    f.Tap(8);
    f.ToggleTools();
}

}  // namespace

class TestColourEffects : public QObject {
    Q_OBJECT

private slots:
    // Guards the skin bar's blend: sepia min(1, 1/v - 1), 1 at 0; the dark body's opacity 1 - v.
    void skinBar_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("sepia");
        QTest::addColumn<double>("opacity");
        QTest::newRow("0") << 0.0 << 1.0 << 1.0;
        QTest::newRow("0.25") << 0.25 << 1.0 << 0.75;
        QTest::newRow("0.8") << 0.8 << 0.25 << 0.2;
        QTest::newRow("1") << 1.0 << 0.0 << 0.0;
    }
    void skinBar()
    {
        QFETCH(double, value);
        QFETCH(double, sepia);
        QFETCH(double, opacity);
        QVERIFY(std::abs(SkinSepiaAmount(value) - sepia) < 1e-12);
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::black_skin);
        QVERIFY(f.probe().doll().BlackSkinRectangle->isVisible());
        QVERIFY(f.probe().tools().BlackSkinTrackBar()->isVisible());
        f.probe().tools().BlackSkinTrackBar()->SetValueWithoutEvents(value == 0 ? 0.5 : 0);
        f.probe().tools().BlackSkinTrackBar()->SetValue(value);
        const EffectCache& face = f.probe().doll().FaceRectangle->effects();
        QVERIFY(face.SepiaEnabled());
        QVERIFY(std::abs(face.SepiaAmount() - sepia) < 1e-12);
        QVERIFY(std::abs(f.probe().doll().BlackSkinRectangle->opacity() - opacity) < 1e-12);
    }

    // Guards the eye colour kept across off and on, and the start colour shown opaque on the panel.
    void eyeColourOnOffOnKeepsTheColour()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_eye);
        ColorPanel* panel = f.probe().tools().ColorPanelControl();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->Color(), QColor(0x05, 0x05, 0xCC));  // 0x010505CC, without its alpha
        PickColour(f, 0.9, 0.2);
        const QColor picked = panel->Color();
        QVERIFY(picked != QColor(0x05, 0x05, 0xCC));
        QCOMPARE(f.probe().doll().ColoredEyesRectangle->effects().FillRgbColour().rgb(), picked.rgb());
        f.TapIcon(IconId::colored_eye);
        QVERIFY(!panel->isVisible());
        QVERIFY(!f.probe().doll().ColoredEyesRectangle->isVisible());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_eye)->bitmap(), f.PackPicture(asset_name::colored_eyes_off)));
        f.TapIcon(IconId::colored_eye);
        QCOMPARE(panel->Color().rgb(), picked.rgb());
        QVERIFY(SamePicture(f.probe().icon(IconId::colored_eye)->bitmap(), f.PackPicture(asset_name::colored_eyes_on)));
    }

    // Guards the irises' place: turned on, they stay under a hat and a mask.
    void colouredEyesStayUnderTheHat()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_eye);
        DollLayers& doll = f.probe().doll();
        QVERIFY(doll.ColoredEyesRectangle->zValue() < doll.HatRectangle->zValue());
        QVERIFY(doll.ColoredEyesRectangle->zValue() < doll.MaskRectangle->zValue());
        QVERIFY(doll.ColoredEyesRectangle->zValue() > doll.LipsRectangle->zValue());
    }

    // Guards the hair switch: on shows the black base tinted by the panel's
    // colour and turned by the hue bar; off brings the plain picture back.
    void hairColourPictures()
    {
        PlayFixture f;
        OpenTools(f);
        DollLayers& doll = f.probe().doll();
        const int n = f.probe().selection().hairstyle_number;
        f.TapIcon(IconId::colored_hair);
        QVERIFY(SamePicture(doll.HairImageViewer->bitmap(), f.PackPicture(ItemPictureName("hair", n, "_big_black"))));
        QVERIFY(doll.ColoredHairRectangle->isVisible());
        QVERIFY(doll.ColoredHairRectangle->effects().FillRgbEnabled());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_hair)->bitmap(), f.PackPicture(asset_name::colored_hair_on)));
        f.probe().tools().HueTrackBar()->SetValue(0.5);
        QCOMPARE(doll.HairImageViewer->effects().HueAdjust(), 0.5);
        QCOMPARE(f.probe().colour().hair_hue, 0.5);
        f.TapIcon(IconId::colored_hair);
        QVERIFY(SamePicture(doll.HairImageViewer->bitmap(), f.PackPicture(ItemPictureName("hair", n, "_big"))));
        QVERIFY(!doll.ColoredHairRectangle->effects().FillRgbEnabled());
        QVERIFY(!doll.HairImageViewer->effects().HueAdjustEnabled());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_hair)->bitmap(), f.PackPicture(asset_name::colored_hair_off)));
    }

    // Guards a dress tap with hair colour on: the coloured hair stays on the doll.
    void dressKeepsTheColouredHair()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_hair);
        f.ToggleTools();
        f.TurnTo(17, false);
        f.Tap(7);  // dress 23
        QCOMPARE(f.probe().selection().selected_dress_card, 135);
        PictureRectangle* hair = f.probe().doll().ColoredHairRectangle;
        QVERIFY(hair->isVisible());
        QVERIFY(!hair->bitmap().isNull());
        QVERIFY(hair->effects().FillRgbEnabled());
    }

    // Guards the costume: the hair switch does nothing under it, and putting it
    // on with hair colour on takes the tint, the hue and their controls off too.
    void costumeTakesHairColourOff()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_hair);
        WearCostume(f);
        DollLayers& doll = f.probe().doll();
        QVERIFY(!f.probe().colour().hair_colour_on);
        QVERIFY(!doll.ColoredHairRectangle->effects().FillRgbEnabled());
        QVERIFY(!doll.HairImageViewer->effects().HueAdjustEnabled());
        QVERIFY(!f.probe().tools().ColorPanelControl()->isVisible());
        QVERIFY(!f.probe().tools().HueTrackBar()->isVisible());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_hair)->bitmap(), f.PackPicture(asset_name::colored_hair_off)));
        f.TapIcon(IconId::colored_hair);
        QVERIFY(!f.probe().colour().hair_colour_on);
        QVERIFY(!f.probe().tools().ColorPanelControl()->isVisible());
    }

    // Guards the lips under the costume: taking a make-up off does not bring them back there.
    void makeupOffUnderTheCostumeKeepsTheLipsHidden()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        f.TurnTo(8);
        f.Tap(5);  // make-up 5
        f.TurnTo(17);
        f.Tap(8);  // the costume
        QVERIFY(!f.probe().doll().LipsRectangle->isVisible());
        f.TurnTo(8, false);
        f.Tap(5);  // make-up 5 off
        QCOMPARE(f.probe().selection().selected_makeup_card, -1);
        QVERIFY(!f.probe().doll().LipsRectangle->isVisible());
    }

    // Guards the busy strip and the camera: values change nothing during a
    // page turn, and the skin switch does nothing while the camera runs.
    void refusedWhileBusyOrFilming()
    {
        FakeCamera camera;
        PlayFixture f({}, &camera);
        OpenTools(f);
        f.TapIcon(IconId::colored_eye);
        const QRgb before = f.probe().colour().eye_colour;
        f.ToggleTools();
        f.Tap(f.probe().strip().slot_count() - 1);
        QVERIFY(f.probe().strip().PageTurnRunning());
        f.probe().tools().ColorPanelControl()->setVisible(true);
        PickColour(f, 0.9, 0.1);
        QCOMPARE(f.probe().colour().eye_colour, before);
        f.RunPageTurn();
        f.ToggleTools();
        camera.Offer({{640, 480, 30, 30}});
        camera.Start();
        QVERIFY(camera.IsActive());
        f.TapIcon(IconId::black_skin);
        QVERIFY(!f.probe().colour().skin_colour_on);
    }

    // Guards two switches in a row: the skin hides the hair's controls, the hair keeps its colour.
    void skinAfterHairKeepsTheHairColour()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_hair);
        f.TapIcon(IconId::black_skin);
        QVERIFY(!f.probe().tools().HueTrackBar()->isVisible());
        QVERIFY(!f.probe().tools().ColorPanelControl()->isVisible());
        QVERIFY(f.probe().doll().ColoredHairRectangle->effects().FillRgbEnabled());
    }
};

QTEST_MAIN(TestColourEffects)
#include "test_colour_effects.moc"
