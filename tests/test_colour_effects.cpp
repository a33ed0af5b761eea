// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "doll/colour_switches.h"
#include "doll/doll_picture.h"
#include "effects/image_effects.h"
#include "support/fake_camera.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/image_viewer.h"
#include "ui/scene_layer.h"
#include "ui/value_controls.h"

#include <QTest>

#include <cmath>
#include <optional>
#include <tuple>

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

// The accessory layer shows exactly with the coloured hair, and only with a picture.
bool AccessoryFollowsTheHair(PlayFixture& f)
{
    const DollProbe doll = f.probe().doll();
    return doll.layer(DollLayerId::hair_accessory)->isVisible()
           == (doll.layer(DollLayerId::coloured_hair)->isVisible() && !doll.layer(DollLayerId::hair_accessory)->bitmap().isNull());
}

// Points well inside an accessory picture (opaque all around), a few dozen spread over it.
std::vector<QPoint> InsideAccessory(const QImage& picture)
{
    const QImage a = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<QPoint> inside;
    for (int y = 6; y < a.height() - 6; y += 5)
        for (int x = 6; x < a.width() - 6; x += 5) {
            bool solid = true;
            for (int dy = -6; dy <= 6 && solid; dy += 3)
                for (int dx = -6; dx <= 6 && solid; dx += 3)
                    solid = qAlpha(a.pixel(x + dx, y + dy)) == 255;
            if (solid)
                inside.push_back({x, y});
        }
    std::vector<QPoint> spread;
    for (std::size_t i = 0; i < inside.size(); i += std::max<std::size_t>(1, inside.size() / 40))
        spread.push_back(inside[i]);
    return spread;
}

int ColourDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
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
        QVERIFY(f.probe().doll().layer(DollLayerId::black_skin)->isVisible());
        QVERIFY(f.probe().tools().BlackSkinTrackBar()->isVisible());
        f.probe().tools().BlackSkinTrackBar()->SetValueWithoutEvents(value == 0 ? 0.5 : 0);
        f.probe().tools().BlackSkinTrackBar()->SetValue(value);
        const EffectCache& face = f.probe().doll().layer(DollLayerId::face)->effects();
        QVERIFY(face.SepiaEnabled());
        QVERIFY(std::abs(face.SepiaAmount() - sepia) < 1e-12);
        QVERIFY(std::abs(f.probe().doll().layer(DollLayerId::black_skin)->opacity() - opacity) < 1e-12);
    }

    // Guards the cards that show the doll: their skin follows the skin bar as
    // hers does (the light body toned, the dark one over it), so at 1 the card
    // is the light one, at 0 the dark one and at 0.5 in between; a page turn
    // brings the next page's cards in her skin, and switching the skin off
    // brings the light cards back.
    void cardsFollowTheSkinBar_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("bar at 1: light") << 1.0;
        QTest::newRow("bar at 0.5: between") << 0.5;
        QTest::newRow("bar at 0.8: nearly light") << 0.8;
        QTest::newRow("bar at 0: dark") << 0.0;
    }
    void cardsFollowTheSkinBar()
    {
        QFETCH(double, value);
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::black_skin);
        TrackBar* bar = f.probe().tools().BlackSkinTrackBar();
        bar->SetValueWithoutEvents(value == 0 ? 0.5 : 0);
        bar->SetValue(value);
        f.ToggleTools();
        const double sepia = SkinSepiaAmount(value);
        const double dark_opacity = DarkBodyOpacity(value);
        // The doll's own blend, on one pixel.
        const auto expected = [&](QRgb light, QRgb dark) {
            QImage one(1, 1, QImage::Format_ARGB32_Premultiplied);
            one.setPixel(0, 0, light);
            const QRgb under = SepiaEffect(one, sepia).pixel(0, 0);
            const auto mix = [&](int a, int b) { return int(std::lround(a * (1 - dark_opacity) + b * dark_opacity)); };
            return qRgb(mix(qRed(under), qRed(dark)), mix(qGreen(under), qGreen(dark)), mix(qBlue(under), qBlue(dark)));
        };
        // Page 2: hairstyle 11 on slot 3, the worn hairstyle 15's bare doll on
        // slot 7; page 6: mask 3 on slot 3.
        for (const auto& [page, slot, card] : {std::tuple{2, 3, "hair_011_small"}, std::tuple{2, 7, "doll_001_small"},
                                               std::tuple{6, 3, "mask_003_small"}}) {
            f.TurnTo(page);
            const QImage light = f.PackPicture(card).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            const QImage dark = f.PackPicture(std::string(card) + "_black").convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(dark.size(), light.size());
            // Her skin: where the two cards differ most, both opaque.
            QPoint skin;
            int most = 0;
            for (int y = 0; y < light.height(); ++y)
                for (int x = 0; x < light.width(); ++x)
                    if (qAlpha(light.pixel(x, y)) == 255 && qAlpha(dark.pixel(x, y)) == 255 &&
                        ColourDistance(light.pixel(x, y), dark.pixel(x, y)) > most) {
                        most = ColourDistance(light.pixel(x, y), dark.pixel(x, y));
                        skin = {x, y};
                    }
            QVERIFY2(most > 60, card);
            const QRgb shown = f.probe().strip().card_face(slot)->bitmap().pixel(skin);
            const QRgb light_skin = light.pixel(skin);
            const QRgb dark_skin = dark.pixel(skin);
            QVERIFY2(ColourDistance(shown, expected(light_skin, dark_skin)) <= 2,
                     qPrintable(QStringLiteral("%1: shown %2, wanted %3").arg(QLatin1String(card))
                                    .arg(shown, 0, 16).arg(expected(light_skin, dark_skin), 0, 16)));
            if (value == 1.0)
                QCOMPARE(shown, light_skin);
            if (value == 0.0)
                QCOMPARE(shown, dark_skin);
            if (value == 0.5)
                QVERIFY(ColourDistance(shown, light_skin) > 20 && ColourDistance(shown, dark_skin) > 20);
            // Away from her skin the card is the light card's own.
            QCOMPARE(f.probe().strip().card_face(slot)->bitmap().pixel(4, light.height() / 2), light.pixel(4, light.height() / 2));
        }
        // The skin off: light cards again.
        f.ToggleTools();
        f.TapIcon(IconId::black_skin);
        QVERIFY(SamePicture(f.probe().strip().card_face(3)->bitmap(), f.PackPicture("mask_003_small")));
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
        QCOMPARE(f.probe().doll().layer(DollLayerId::coloured_eyes)->effects().FillRgbColour().rgb(), picked.rgb());
        f.TapIcon(IconId::colored_eye);
        QVERIFY(!panel->isVisible());
        QVERIFY(!f.probe().doll().layer(DollLayerId::coloured_eyes)->isVisible());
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
        DollProbe doll = f.probe().doll();
        QVERIFY(doll.layer(DollLayerId::coloured_eyes)->zValue() < doll.layer(DollLayerId::hat)->zValue());
        QVERIFY(doll.layer(DollLayerId::coloured_eyes)->zValue() < doll.layer(DollLayerId::mask)->zValue());
        QVERIFY(doll.layer(DollLayerId::coloured_eyes)->zValue() > doll.layer(DollLayerId::lips)->zValue());
    }

    // Guards the hair switch: on shows the black base tinted by the panel's
    // colour and turned by the hue bar; off brings the plain picture back.
    void hairColourPictures()
    {
        PlayFixture f;
        OpenTools(f);
        DollProbe doll = f.probe().doll();
        const int n = f.probe().selection().hairstyle_number;
        f.TapIcon(IconId::colored_hair);
        QVERIFY(SamePicture(doll.hair_viewer()->bitmap(), f.PackPicture(ItemPictureName("hair", n, "_big_black"))));
        QVERIFY(doll.layer(DollLayerId::coloured_hair)->isVisible());
        QVERIFY(doll.layer(DollLayerId::coloured_hair)->effects().FillRgbEnabled());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_hair)->bitmap(), f.PackPicture(asset_name::colored_hair_on)));
        f.probe().tools().HueTrackBar()->SetValue(0.5);
        QCOMPARE(doll.hair_viewer()->effects().HueAdjust(), 0.5);
        QCOMPARE(f.probe().colour().hair_hue, 0.5);
        f.TapIcon(IconId::colored_hair);
        QVERIFY(SamePicture(doll.hair_viewer()->bitmap(), f.PackPicture(ItemPictureName("hair", n, "_big"))));
        QVERIFY(!doll.layer(DollLayerId::coloured_hair)->effects().FillRgbEnabled());
        QVERIFY(!doll.hair_viewer()->effects().HueAdjustEnabled());
        QVERIFY(
            SamePicture(f.probe().icon(IconId::colored_hair)->bitmap(), f.PackPicture(asset_name::colored_hair_off)));
    }

    // Guards a hue bar that changed nothing seen: dragged from end to end it
    // turns the hue of the hair the child sees, from the panel's colour.
    void hueBarTurnsTheShownHairColour()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_hair);
        DollProbe doll = f.probe().doll();
        const PictureRectangle* hair = doll.layer(DollLayerId::coloured_hair);
        const PictureRectangle* accessory = doll.layer(DollLayerId::hair_accessory);
        // A point deep inside the hair that nothing on the doll covers.
        const QImage shape = doll.coloured_hair_bitmap().convertToFormat(QImage::Format_ARGB32);
        const QImage over = accessory->bitmap().isNull()
                                ? QImage()
                                : accessory->bitmap().convertToFormat(QImage::Format_ARGB32).scaled(shape.size());
        std::optional<QPoint> inside;
        for (const QPoint& p : InsideAccessory(shape))
            if (over.isNull() || qAlpha(over.pixel(p)) == 0) {
                inside = p;
                break;
            }
        QVERIFY(inside);
        const QPoint view_point = f.ControlPoint(
            hair, QPointF((inside->x() + 0.5) * hair->Width() / shape.width(),
                          (inside->y() + 0.5) * hair->Height() / shape.height()));
        const QColor panel = QColor::fromRgb(f.probe().colour().hair_colour);

        TrackBar* bar = f.probe().tools().HueTrackBar();
        QWidget* view = f.form().viewport();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, f.ControlPoint(bar, bar->ThumbCentre(-1)));
        std::vector<QRgb> seen;
        for (const double value : {-1.0, -2.0 / 3, -1.0 / 3, 0.0, 1.0 / 3, 2.0 / 3, 1.0}) {
            QTest::mouseMove(view, f.ControlPoint(bar, bar->ThumbCentre(value)));
            const QColor shown = view->grab().toImage().pixelColor(view_point);
            const double expected = std::fmod(panel.hsvHueF() * 360 + bar->Value() * 180 + 720, 360);
            const double off = std::abs(std::remainder(shown.hsvHueF() * 360 - expected, 360));
            QVERIFY2(off < 4, qPrintable(QStringLiteral("bar at %1: hue %2, wanted %3")
                                             .arg(bar->Value()).arg(shown.hsvHueF() * 360).arg(expected)));
            seen.push_back(shown.rgb());
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, f.ControlPoint(bar, bar->ThumbCentre(1)));
        QVERIFY(seen[3] != seen[0] && seen[3] != seen[2] && seen[2] != seen[4]);
        QCOMPARE(f.probe().colour().hair_hue, bar->Value());

        // The hue stays for the run: off and on again, the bar and the hair keep it.
        f.TapIcon(IconId::colored_hair);
        f.TapIcon(IconId::colored_hair);
        QCOMPARE(bar->Value(), f.probe().colour().hair_hue);
        QCOMPARE(view->grab().toImage().pixelColor(view_point).rgb(), seen.back());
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
        PictureRectangle* hair = f.probe().doll().layer(DollLayerId::coloured_hair);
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
        DollProbe doll = f.probe().doll();
        QVERIFY(!f.probe().colour().hair_colour_on);
        QVERIFY(!doll.layer(DollLayerId::coloured_hair)->effects().FillRgbEnabled());
        QVERIFY(!doll.hair_viewer()->effects().HueAdjustEnabled());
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
        QVERIFY(!f.probe().doll().layer(DollLayerId::lips)->isVisible());
        f.TurnTo(8, false);
        f.Tap(5);  // make-up 5 off
        QCOMPARE(f.probe().selection().selected_makeup_card, -1);
        QVERIFY(!f.probe().doll().layer(DollLayerId::lips)->isVisible());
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

    // Guards the accessory layer: it carries the worn hairstyle's bow or tiara
    // (nothing for a style without one) and comes and goes with the hair:
    // hidden while a new style fades in and under the costume.
    void hairAccessoryFollowsTheHairstyle()
    {
        PlayFixture f;
        f.EnterGameWithoutHint();
        DollProbe doll = f.probe().doll();
        PictureRectangle* accessory = doll.layer(DollLayerId::hair_accessory);
        QCOMPARE(f.probe().selection().hairstyle_number, 15);  // the bow
        QVERIFY(SamePicture(accessory->bitmap(), f.PackPicture(HairAccessoryPictureName(15))));
        QVERIFY(AccessoryFollowsTheHair(f));

        f.TurnTo(1, false);
        f.Tap(3);  // hairstyle 3, no accessory
        QVERIFY(doll.TransitionRunning());
        QVERIFY(accessory->bitmap().isNull());
        QVERIFY(!accessory->isVisible());
        f.FinishTransition();
        QVERIFY(doll.layer(DollLayerId::coloured_hair)->isVisible());
        QVERIFY(!accessory->isVisible());

        f.TurnTo(3);
        f.Tap(6);  // the princess outfit: hairstyle 22 and its tiara
        QVERIFY(SamePicture(accessory->bitmap(), f.PackPicture(HairAccessoryPictureName(22))));
        QVERIFY(!accessory->isVisible());  // not before the hair has faded in
        f.FinishTransition();
        QVERIFY(accessory->isVisible());
        QCOMPARE(accessory->zValue(), doll.layer(DollLayerId::coloured_hair)->zValue() + 1);
        QCOMPARE(accessory->pos(), doll.layer(DollLayerId::coloured_hair)->pos());
        QCOMPARE(accessory->Width(), doll.layer(DollLayerId::coloured_hair)->Width());
        QCOMPARE(accessory->Height(), doll.layer(DollLayerId::coloured_hair)->Height());

        f.TurnTo(17, false);
        f.Tap(8);  // the costume's hood
        QVERIFY(!accessory->isVisible());
        QVERIFY(AccessoryFollowsTheHair(f));
    }

    // Guards the accessories' own colours: with hair colour on, the bow stays
    // pink on yellow hair instead of turning yellow with it.
    void hairAccessoryIsNotTinted()
    {
        PlayFixture f;
        OpenTools(f);
        f.TapIcon(IconId::colored_hair);
        PickColour(f, 1.0, 0.0);  // the brightest, fullest colour of the hair's hue
        // The panel's top lies under the hue bar's band: the press there is the panel's.
        QCOMPARE(f.probe().colour().hair_hue, 0.0);
        DollProbe doll = f.probe().doll();
        const QRgb hair = f.probe().colour().hair_colour;
        QVERIFY(doll.layer(DollLayerId::hair_accessory)->isVisible());

        DollPictureLayers layers;
        layers.doll_layer = f.probe().layer(QStringLiteral("OutputImageLayer3D"));
        layers.window_colour = Qt::black;
        const QImage shown = RenderDollPicture(layers);
        const QPointF origin = layers.doll_layer->sceneBoundingRect().topLeft();
        const QImage own = doll.layer(DollLayerId::hair_accessory)->bitmap().convertToFormat(QImage::Format_ARGB32);
        const auto shown_at = [&](const PictureRectangle* control, QPoint pixel) {
            const QPointF local((pixel.x() + 0.5) * control->Width() / control->bitmap().width(),
                                (pixel.y() + 0.5) * control->Height() / control->bitmap().height());
            return shown.pixel((control->mapToScene(local) - origin).toPoint());
        };
        const std::vector<QPoint> inside = InsideAccessory(own);
        QVERIFY(inside.size() >= 10);
        int far_from_hair = 0;
        for (QPoint pixel : inside) {
            const QRgb expected = own.pixel(pixel);
            // Scaled to the window, a pixel shows its own colour or a neighbour's (the bow's outline is thin).
            const QRgb seen = shown_at(doll.layer(DollLayerId::hair_accessory), pixel);
            int nearest = 255;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    nearest = std::min(nearest, ColourDistance(seen, own.pixel(pixel + QPoint(dx, dy))));
            QVERIFY2(nearest <= 40, qPrintable(QStringLiteral("accessory pixel %1,%2").arg(pixel.x()).arg(pixel.y())));
            far_from_hair += ColourDistance(expected, hair) > 120;
        }
        QVERIFY(far_from_hair * 2 > int(inside.size()));  // the check could tell a tinted bow apart
        // The hair itself does take the colour.
        const std::vector<QPoint> hair_inside = InsideAccessory(doll.coloured_hair_bitmap());
        QVERIFY(!hair_inside.empty());
        int nearest = 255;
        for (QPoint pixel : hair_inside)
            if (qAlpha(own.pixel(pixel)) == 0)
                nearest = std::min(nearest, ColourDistance(shown_at(doll.layer(DollLayerId::coloured_hair), pixel), hair));
        QVERIFY(nearest <= 24);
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
        QVERIFY(f.probe().doll().layer(DollLayerId::coloured_hair)->effects().FillRgbEnabled());
    }
};

QTEST_MAIN(TestColourEffects)
#include "test_colour_effects.moc"
