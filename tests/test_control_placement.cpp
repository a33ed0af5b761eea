// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/about_panel_layout.h"
#include "layout/control_placement.h"
#include "layout/scene_layout.h"
#include "layout/screen_metrics.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(IconId)
Q_DECLARE_METATYPE(Screen)

namespace {

// What a settled layout gives a window of this size, wide or narrow.
struct LaidOut {
    ControlPlacementFrame frame;
    QRectF about_rect;
};
LaidOut LayOut(int width, int height)
{
    ScreenMetrics metrics;
    metrics.device_class = 1;
    GetScreenSize(metrics, WindowReadings{width, height, width, height, false, ScreenOrientation::landscape, 1.0});
    SceneLayoutState state;
    state.doll_layer_primed = true;
    SceneLayoutInput input;
    input.pictures.body = QSize(1095, 1600);
    const SceneLayout layout = LayOutScene(metrics, state, input);
    return {layout.control_placement, ResizeAboutRectangle(metrics).rect};
}

// The doll frame a settled wide layout gives a window of this size.
DollFrame FrameFor(int width, int height)
{
    const ControlPlacementFrame f = LayOut(width, height).frame;
    return {f.tools_height, f.doll_x, f.doll_layer_width, f.doll_layer_height};
}

}  // namespace

namespace {

ControlPlacementInput Input(Screen screen)
{
    ControlPlacementInput in;
    in.frame = {1000, 800, 500, 529.6, 772.5, 546, 795, 800};
    in.about_rect = QRectF(297.5, 40, 405, 720);
    in.screen = screen;
    in.icon_pictures.fill(QSizeF(256, 256));
    in.icon_pictures[std::size_t(IconId::privacy)] = QSizeF(512, 256);
    in.track_bar_height = 60;
    return in;
}

}  // namespace

class TestControlPlacement : public QObject {
    Q_OBJECT

private slots:
    // Guards the icons' anchors: each round icon's centre sits at its factors of the doll layer.
    void roundIconsSitAroundTheDoll_data()
    {
        QTest::addColumn<IconId>("icon");
        QTest::addColumn<double>("centre_x");  // in doll widths from the doll's centre
        QTest::addColumn<double>("centre_y");  // in doll heights from the top
        QTest::addColumn<bool>("re_anchors");
        QTest::newRow("black skin") << IconId::black_skin << -0.3 << 0.15 << true;
        QTest::newRow("settings") << IconId::settings << 0.3 << 0.15 << true;
        QTest::newRow("take photo") << IconId::take_photo << -0.3 << 0.85 << true;
        QTest::newRow("tools") << IconId::tools << 0.3 << 0.45 << false;
        QTest::newRow("about") << IconId::about << -0.3 << 0.15 << false;
        QTest::newRow("mute") << IconId::sound_mute << -0.1 << 0.15 << false;
        QTest::newRow("switch camera") << IconId::switch_camera << 0.3 << 0.15 << true;
    }
    void roundIconsSitAroundTheDoll()
    {
        QFETCH(IconId, icon);
        QFETCH(double, centre_x);
        QFETCH(double, centre_y);
        QFETCH(bool, re_anchors);
        const DollFrame frame{800, 500, 529.6, 915};
        const std::optional<QRectF> at = PlaceRoundIcon(icon, QSizeF(200, 200), frame);
        QVERIFY(at);
        QCOMPARE(at->center().x(), 500 + centre_x * 529.6);
        QCOMPARE(at->center().y(), centre_y * 915);
        QCOMPARE(RoundIconAnchorOf(icon)->re_anchors_press_record, re_anchors);
    }

    // Guards the worked example of a 1000 x 800 window: the settings icon's
    // centre lies at about 658.9, at 0.15 of the doll layer's height.
    void settingsIconInAThousandByEightHundredWindow()
    {
        const DollFrame frame = FrameFor(1000, 800);
        QVERIFY(std::abs(frame.doll_centre_x - 500) < 0.01);
        QVERIFY(std::abs(frame.doll_width - 529.6) < 0.1);
        const QRectF at = *PlaceRoundIcon(IconId::settings, QSizeF(128, 128), frame);
        QVERIFY2(std::abs(at.center().x() - 658.9) < 0.1, qPrintable(QString::number(at.center().x())));
        QCOMPARE(at.center().y(), 0.15 * frame.doll_height);
        QCOMPARE(at.height(), 0.08 * 800);
    }

    // Guards the size rule: an icon keeps its picture's proportions at any window size.
    void iconFollowsItsPictureProportions_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("1280x720") << QSize(1280, 720);
        QTest::newRow("1000x800") << QSize(1000, 800);
        QTest::newRow("3840x2160") << QSize(3840, 2160);
    }
    void iconFollowsItsPictureProportions()
    {
        QFETCH(QSize, window);
        const QRectF at = *PlaceRoundIcon(IconId::tools, QSizeF(240, 120), FrameFor(window.width(), window.height()));
        QCOMPARE(at.width(), 2 * at.height());
        QCOMPARE(at.height(), std::max(0.08 * window.height(), min_icon_height));
    }

    // Guards the controls that are not round icons, and pictures not yet loaded: nothing is placed.
    void nothingToPlace()
    {
        const DollFrame frame{800, 500, 529.6, 915};
        QVERIFY(!PlaceRoundIcon(IconId::yes, QSizeF(100, 100), frame));
        QVERIFY(!PlaceRoundIcon(IconId::tools, QSizeF(), frame));
    }
};


class TestWholePlacement : public QObject {
    Q_OBJECT

private slots:
    // Guards the dialog icons: their heights by screen, their places only while their dialog is up.
    void dialogIcons_data()
    {
        QTest::addColumn<Screen>("screen");
        QTest::addColumn<double>("yes_height");
        QTest::addColumn<double>("privacy_height");
        QTest::addColumn<bool>("yes_moved");
        QTest::addColumn<bool>("privacy_moved");
        QTest::addColumn<double>("yes_xr");
        QTest::addColumn<double>("yes_yr");
        QTest::newRow("playing") << Screen::playing << 720 * 0.08 << 720 * 0.08 << false << false << 0.0 << 0.0;
        QTest::newRow("settings") << Screen::settings << 800 * 0.08 * 1.5 << 720 * 0.08 * 1.5 << true << false << -0.15 << 0.86;
        QTest::newRow("about") << Screen::about << 720 * 0.08 << 720 * 0.08 << true << true << 0.085 << 0.75;
        QTest::newRow("exit question") << Screen::exit_question << 720 * 0.08 << 720 * 0.08 << true << false << -0.09 << 0.65;
    }
    void dialogIcons()
    {
        QFETCH(Screen, screen);
        QFETCH(double, yes_height);
        QFETCH(double, privacy_height);
        QFETCH(bool, yes_moved);
        QFETCH(bool, privacy_moved);
        QFETCH(double, yes_xr);
        QFETCH(double, yes_yr);
        const ControlPlacement out = PlaceControls(Input(screen));
        const IconPlacement* yes = out.Icon(IconId::yes);
        const IconPlacement* privacy = out.Icon(IconId::privacy);
        QCOMPARE(yes->size.height(), yes_height);
        QCOMPARE(privacy->size.height(), privacy_height);
        QCOMPARE(privacy->size.width(), 2 * privacy_height);  // by its picture
        QCOMPARE(bool(yes->top_left), yes_moved);
        QCOMPARE(bool(privacy->top_left), privacy_moved);
        if (yes_moved) {
            // Moved apart from its neighbour (below), never towards the other side of the doll.
            QVERIFY((yes->top_left->x() + yes->size.width() / 2 - 500) * yes_xr > 0);
            QCOMPARE(yes->top_left->y() + yes->size.height() / 2, 40 + yes_yr * 720);
        }
    }

    // Guards small fingers: at 800 x 600 the exit question's tick was a 41 px
    // disc 45 px from the cross, and the Tools wand 43 px. Every round icon and
    // every dialog icon shows a disc of at least 48 px, icons side by side keep
    // one icon's width between them, and each still sits by its own rule (the
    // round icons on their anchors, a dialog's pair about its anchors' middle).
    void everyIconIsBigEnoughForAFinger_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::addColumn<Screen>("screen");
        for (const QSize window : {QSize(1280, 720), QSize(800, 600), QSize(600, 900), QSize(640, 400)})
            for (const Screen screen : {Screen::settings, Screen::about, Screen::exit_question})
                QTest::addRow("%dx%d, dialog %d", window.width(), window.height(), int(screen))
                    << window << screen;
    }
    void everyIconIsBigEnoughForAFinger()
    {
        QFETCH(QSize, window);
        QFETCH(Screen, screen);
        const LaidOut laid_out = LayOut(window.width(), window.height());
        const ControlPlacementFrame& f = laid_out.frame;
        ControlPlacementInput in;
        in.frame = f;
        in.about_rect = laid_out.about_rect;
        in.screen = screen;
        in.dialog_factor = screen == Screen::exit_question ? exit_question_icon_factor : dialog_icon_factor;
        in.icon_pictures.fill(QSizeF(256, 256));
        const ControlPlacement out = PlaceControls(in);

        for (int id = int(IconId::about); id <= int(IconId::sound_mute); ++id) {
            const std::optional<RoundIconAnchor> round = RoundIconAnchorOf(IconId(id));
            if (!round)
                continue;
            const RoundIconAnchor& anchor = *round;
            const IconPlacement* icon = out.Icon(anchor.icon);
            QVERIFY(icon->size.height() * icon_disc_share >= min_icon_disc - 1e-9);
            const QPointF centre = *icon->top_left + QPointF(icon->size.width() / 2, icon->size.height() / 2);
            QCOMPARE(centre.x(), f.doll_x + anchor.kx * f.doll_layer_width);
            QCOMPARE(centre.y(), anchor.ky * f.doll_layer_height);
        }

        std::vector<std::pair<const DialogIconAnchor*, const IconPlacement*>> shown;
        for (const DialogIconAnchor& anchor : DialogLayout(screen))
            if (anchor.shown)
                shown.emplace_back(&anchor, out.Icon(anchor.icon));
        QCOMPARE(shown.size(), std::size_t(2));
        auto [left_anchor, left] = shown[0];
        auto [right_anchor, right] = shown[1];
        if (left->top_left->x() > right->top_left->x()) {
            std::swap(left_anchor, right_anchor);
            std::swap(left, right);
        }
        for (const IconPlacement* icon : {left, right}) {
            QVERIFY2(icon->size.height() * icon_disc_share >= min_icon_disc - 1e-9,
                     qPrintable(QString::number(icon->size.height() * icon_disc_share)));
        }
        const double gap = right->top_left->x() - (left->top_left->x() + left->size.width());
        QVERIFY2(gap >= std::max(left->size.width(), right->size.width()) - 1e-9, qPrintable(QString::number(gap)));
        const auto centre_x = [](const IconPlacement* icon) { return icon->top_left->x() + icon->size.width() / 2; };
        const double anchors_middle =
            f.doll_x + (left_anchor->xr + right_anchor->xr) / 2 * f.doll_layer_width;
        QVERIFY(std::abs((centre_x(left) + centre_x(right)) / 2 - anchors_middle) < 1e-9);
        for (auto [anchor, icon] : shown)
            QCOMPARE(icon->top_left->y() + icon->size.height() / 2,
                     laid_out.about_rect.y() + anchor->yr * laid_out.about_rect.height());
    }

    // Guards the colour controls' reference R = (H - doll height) x 0.94 and
    // the settings screen's window-relative places; bars keep their own height.
    void colourAndSettingsControls()
    {
        const ControlPlacement out = PlaceControls(Input(Screen::playing));
        const double r = (800 - 795) * 0.94;
        const QRectF panel = *out.Control(ToolsControl::color_panel);
        QCOMPARE(panel.size(), QSizeF(0.6 * 546, 0.3 * 795));
        QCOMPARE(panel.center(), QPointF(500 + 0.05 * 546, r + 0.78 * 795));
        const QRectF hue = *out.Control(ToolsControl::hue_track_bar);
        QCOMPARE(hue.size(), QSizeF(0.5 * 546, 60));
        QCOMPARE(hue.center().y(), r + 0.62 * 795);
        QCOMPARE(out.Control(ToolsControl::black_skin_track_bar)->center().y(), r + 0.83 * 795);
        QCOMPARE(out.Control(ToolsControl::face_sepia_track_bar)->center().y(), r + 0.8 * 795);
        const QRectF music = *out.Control(ToolsControl::background_music_volume_track_bar);
        QCOMPARE(music.topLeft(), QPointF(250, 0.69 * 800 - 30));
        QCOMPARE(music.width(), 500.0);
        QCOMPARE(out.Control(ToolsControl::sound_effects_rectangle)->height(), 0.08 * 800);
        QVERIFY(TrackBarHeight(720) >= track_bar_min_height);
    }

    // Guards the resolution label: it starts with the bars at a quarter of the
    // window, so a label as wide as 0.9 of the window ran past its right edge.
    void resolutionLabelStaysInTheWindow_data()
    {
        QTest::addColumn<double>("width");
        QTest::newRow("narrow") << 640.0;
        QTest::newRow("wide") << 1920.0;
    }
    void resolutionLabelStaysInTheWindow()
    {
        QFETCH(double, width);
        ControlPlacementInput in = Input(Screen::settings);
        in.frame.tools_width = width;
        in.label_height = 30;
        const std::optional<QRectF> label = PlaceControls(in).Control(ToolsControl::camera_resolutions_label);
        QVERIFY(label);
        QCOMPARE(label->x(), 0.25 * width);
        QVERIFY(label->right() <= width);
        QVERIFY(label->width() >= 0.5 * width);  // at least as wide as the bar below it
    }

    // Guards the order and the press records: the tools menu's icons come
    // first, the settings screen's last; only the icons of the table re-anchor.
    void roundIconOrder()
    {
        const ControlPlacement out = PlaceControls(Input(Screen::playing));
        QCOMPARE(out.icons.front().icon, IconId::black_skin);
        QCOMPARE(out.icons.back().icon, IconId::switch_camera);
        QVERIFY(!out.Icon(IconId::tools)->re_anchors_press_record);
        QVERIFY(!out.Icon(IconId::about)->re_anchors_press_record);
        QVERIFY(out.Icon(IconId::camera)->re_anchors_press_record);
    }
};

// Two test classes in one program: both run (QTEST_MAIN alone would run only the first).
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestControlPlacement round_icons;
    TestWholePlacement whole;
    return QTest::qExec(&round_icons, argc, argv) | QTest::qExec(&whole, argc, argv);
}
#include "test_control_placement.moc"
