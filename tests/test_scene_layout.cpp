// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/about_panel_layout.h"
#include "layout/camera_draw_rects.h"
#include "layout/card_row_layout.h"
#include "layout/doll_layer_order.h"
#include "layout/hair_viewer_fit.h"
#include "layout/scene_layout.h"
#include "layout/screen_metrics.h"

#include <QTest>
#include <cmath>

namespace {
// The scene's height at the doll is the window height times this: 800 x 19 / 11 = 1381.82. The
// wide doll takes 0.56 of it, 773.82, and its width is 0.684375 of that, 529.58.
constexpr double depth = 19.0 / 11.0;

// Builds the metrics through GetScreenSize, as readings of a window, so derived values come from
// the code under test. The same size is passed for both pairs of the readings.
ScreenMetrics Metrics(int width, int height, double scale = 1.0)
{
    ScreenMetrics metrics;
    metrics.device_class = 1;
    GetScreenSize(metrics, WindowReadings{width, height, width, height, false, ScreenOrientation::landscape, scale});
    return metrics;
}

// A state that has the first wide layout behind it. Without the flag a wide layout gives the doll
// layer its larger provisional size, and the settled numbers in the tables would not match.
SceneLayoutState Primed()
{
    SceneLayoutState state;
    state.doll_layer_primed = true;
    return state;
}

// The doll's pictures at their usual proportions.
SceneLayoutInput Playing()
{
    // Body, face and hair pictures share the proportions 1095 / 1600 = 0.684375, which are also
    // the doll's 219 / 320. The start screen and the camera stay at their defaults, and tests
    // switch them on where needed.
    SceneLayoutInput input;
    input.pictures.body = QSize(1095, 1600);
    input.pictures.face = QSize(1095, 1600);
    input.pictures.eyes = QSize(300, 100);
    input.pictures.colored_eyes = QSize(280, 90);
    input.pictures.lips_bitmap = QSize(120, 60);
    input.pictures.hair_viewer = QSize(1095, 1600);
    input.card_strip.card_strip_y_ratio = 0.85;
    input.card_strip.card_rest_z = -55;
    input.card_strip.slot_count = 10;
    return input;
}

// The default tolerance suits table numbers rounded to two decimals. Tests that compute the
// expected value in full pass a much smaller one.
bool Near(double a, double b, double tolerance = 0.05) { return std::abs(a - b) <= tolerance; }
}  // namespace

class TestSceneLayout : public QObject {
    Q_OBJECT

private slots:
    // The doll layer in a settled layout, wide and narrow.
    void dollLayer_data()
    {
        // The doll size and the layer size are separate columns because they differ in a narrow
        // layout: the doll is 600 wide in a window 600 wide, the layer 0.97 of that, 582.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("narrow");
        QTest::addColumn<double>("doll_width");
        QTest::addColumn<double>("doll_height");
        QTest::addColumn<QSizeF>("layer");
        QTest::addColumn<QPointF>("centre");

        // The centre's height is H / (2 + 86 / H) in a wide layout: 800 / 2.1075 = 379.60. At
        // scale 2 the expected 385.35 fits 86 divided by the square root of 2, about 60.81, in
        // place of 86.
        QTest::newRow("square H 800") << QSize(800, 800) << 1.0 << 0 << 529.58 << 773.82 << QSizeF(529.58, 773.82)
                                      << QPointF(400, 379.60);
        QTest::newRow("square H 800 scale 2") << QSize(800, 800) << 2.0 << 0 << 529.58 << 773.82
                                              << QSizeF(529.58, 773.82) << QPointF(400, 385.35);
        // Narrow layouts take the doll's size from the width: 600 / 0.684375 = 876.71. The
        // centre's height becomes (2H - doll height) / (2 + 86 / H), here 1123.29 / 2.086 =
        // 538.49.
        QTest::newRow("portrait 600 x 1000") << QSize(600, 1000) << 1.0 << 1 << 600.0 << 876.71
                                             << QSizeF(582, 850.41) << QPointF(300, 538.49);
        QTest::newRow("portrait 600 x 1000 scale 2") << QSize(600, 1000) << 2.0 << 1 << 600.0 << 876.71
                                                     << QSizeF(582, 850.41) << QPointF(300, 545.07);
        // A window of exactly the doll's proportions is narrow, at every size.
        for (const int k : {1, 2, 3, 5, 10}) {
            // Here the doll exactly fills the window, so its height equals H. Several multiples
            // are tried because a rounding error in comparing the proportions could tip some sizes
            // to the wide side and not others.
            const double w = 219.0 * k;
            QTest::addRow("doll proportions %dx", k)
                << QSize(219 * k, 320 * k) << 1.0 << 1 << w << 320.0 * k << QSizeF(0.97 * w, 0.97 * 320 * k)
                << QPointF(w / 2, (2 * 320.0 * k - 320.0 * k) / (2 + 86 / (320.0 * k)));
        }
        // At 220 x 320 the doll no longer fills the window: its height drops from 320 to 320 x 19
        // / 11 x 0.56 = 309.53.
        QTest::newRow("one pixel wider is wide") << QSize(220, 320) << 1.0 << 0 << 320 * depth * 0.56 * 0.684375
                                                 << 320 * depth * 0.56
                                                 << QSizeF(320 * depth * 0.56 * 0.684375, 320 * depth * 0.56)
                                                 << QPointF(110, 320 / (2 + 86.0 / 320));
    }
    void dollLayer()
    {
        QFETCH(QSize, window);
        QFETCH(double, scale);
        QFETCH(int, narrow);
        QFETCH(double, doll_width);
        QFETCH(double, doll_height);
        QFETCH(QSizeF, layer);
        QFETCH(QPointF, centre);

        // The state goes in as an argument and the next one comes back inside the layout, so each
        // row starts from the same primed state and rows cannot affect each other.
        const SceneLayout layout = LayOutScene(Metrics(window.width(), window.height(), scale), Primed(), Playing());
        QCOMPARE(layout.state.narrow_layout, narrow);
        // Near returns just true or false, so the measured number is passed along to appear in a
        // failure message.
        QVERIFY2(Near(layout.state.doll_width, doll_width), qPrintable(QString::number(layout.state.doll_width)));
        QVERIFY2(Near(layout.state.doll_height, doll_height), qPrintable(QString::number(layout.state.doll_height)));
        QVERIFY(Near(layout.doll_layer_size.width(), layer.width()));
        QVERIFY(Near(layout.doll_layer_size.height(), layer.height()));
        QVERIFY(Near(layout.doll_layer_position.x(), centre.x()));
        QVERIFY2(Near(layout.doll_layer_position.y(), centre.y()),
                 qPrintable(QString::number(layout.doll_layer_position.y())));
        QVERIFY(!layout.start_screen);
        // What the rest of the form is laid out from.
        QCOMPARE(layout.card_layout_size, QSizeF(window));
        QCOMPARE(layout.tools_layer_size, QSizeF(window));
        // This rectangle is in the doll layer's own coordinates, hence the origin at 0, 0 wherever
        // the layer sits in the window.
        QCOMPARE(layout.full_picture_rect, QRectF(QPointF(0, 0), layout.doll_layer_size));
        // The controls get the layer's height but the doll's own width. In a window of 600 x 1000
        // that is 850.41 together with 600, not 582, so the two must not be swapped.
        QCOMPARE(layout.control_placement.doll_x, layout.doll_layer_position.x());
        QCOMPARE(layout.control_placement.doll_layer_height, layout.doll_layer_size.height());
        QCOMPARE(layout.control_placement.doll_width, layout.state.doll_width);
    }

    void backgroundPlane()
    {
        ScreenMetrics metrics = Metrics(800, 800);
        const SceneLayout wide_plane = LayOutScene(metrics, Primed(), Playing());
        QCOMPARE(wide_plane.background_plane_size.height(), 800 * depth);
        // Evaluated from left to right in doubles, so 1820 / 1024 is not an integer division,
        // which would give 1. The plane is 1381.82 high and 2455.97 wide.
        QCOMPARE(wide_plane.background_plane_size.width(), 800 * depth * 1820 / 1024);
        metrics.background_aspect = 1;  // a square plane gives a square
        const SceneLayout square = LayOutScene(metrics, Primed(), Playing());
        QCOMPARE(square.background_plane_size, QSizeF(800 * depth, 800 * depth));
    }

    // The first wide layout after the start screen is larger for one pass.
    void firstWideLayout_data()
    {
        // The extra height applies up to and including 16:9, so 1600 x 900 sits exactly on the
        // limit. At aspect 2 just the width is enlarged.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<double>("height_factor");
        QTest::newRow("aspect 1.5") << QSize(1200, 800) << 1.2;
        QTest::newRow("aspect exactly 16:9") << QSize(1600, 900) << 1.2;
        QTest::newRow("aspect 2") << QSize(2000, 1000) << 1.0;
    }
    void firstWideLayout()
    {
        QFETCH(QSize, window);
        QFETCH(double, height_factor);
        const ScreenMetrics metrics = Metrics(window.width(), window.height());
        // A default state is not primed, which brings on the provisional pass. For 1200 x 800 the
        // layer becomes 2 x 529.58 = 1059.16 wide and 1.2 x 773.82 = 928.58 high.
        const SceneLayout first = LayOutScene(metrics, SceneLayoutState{}, Playing());
        const double doll_height = window.height() * depth * 0.56;
        // The doubling touches the layer alone; the doll width kept in the state is already the
        // settled one, and the second pass uses it as it is.
        QCOMPARE(first.doll_layer_size.width(), 2 * first.state.doll_width);
        QCOMPARE(first.doll_layer_size.height(), height_factor * doll_height);
        QVERIFY(first.state.doll_layer_primed);
        // Everything inside the doll layer follows the provisional size.
        QCOMPARE(first.full_picture_rect.size(), first.doll_layer_size);

        // The returned state carries the primed flag into the second pass, which is what ends the
        // larger size. A caller that dropped the state would get the provisional size again each
        // time.
        const SceneLayout next = LayOutScene(metrics, first.state, Playing());
        QCOMPARE(next.doll_layer_size, QSizeF(first.state.doll_width, doll_height));
        QVERIFY(next.state.doll_layer_primed);
    }

    void narrowLayoutPrimesNothing()
    {
        // Starting narrow must not use up the larger first pass: the flag stays unset, and the
        // next wide layout still doubles the width.
        const SceneLayout narrow = LayOutScene(Metrics(600, 1000), SceneLayoutState{}, Playing());
        QVERIFY(!narrow.state.doll_layer_primed);
        const SceneLayout wide = LayOutScene(Metrics(1200, 800), narrow.state, Playing());
        QCOMPARE(wide.doll_layer_size.width(), 2 * wide.state.doll_width);
    }

    // Narrow layouts reload the plain background each time; the way back to
    // wide reloads it once and clears the flags. (Camera mode keeps its own
    // picture over any reload: tests/test_camera_mode.)
    void backgroundReload()
    {
        // Each layout below receives the state of the one before it, so the order of the calls is
        // the sequence of window sizes being tested.
        const SceneLayoutInput input = Playing();

        const SceneLayout wide0 = LayOutScene(Metrics(1000, 800), Primed(), input);
        QVERIFY(!wide0.reload_background);
        const SceneLayout narrow1 = LayOutScene(Metrics(600, 1000), wide0.state, input);
        const SceneLayout narrow2 = LayOutScene(Metrics(500, 1000), narrow1.state, input);
        // The second narrow layout follows a narrow one and still asks for the background, so the
        // request depends on being narrow, not on the change to it.
        for (const SceneLayout* narrow : {&narrow1, &narrow2}) {
            QVERIFY(narrow->reload_background);
            QCOMPARE(narrow->state.narrow_layout, 1);
            QCOMPARE(narrow->state.narrow_layout_before, 1);
        }
        // Having been narrow before is what causes this one reload. Both flags return to 0, so the
        // following wide layout, given this state, asks for nothing.
        const SceneLayout wide1 = LayOutScene(Metrics(1000, 800), narrow2.state, input);
        QVERIFY(wide1.reload_background);
        QCOMPARE(wide1.state.narrow_layout, 0);
        QCOMPARE(wide1.state.narrow_layout_before, 0);
        const SceneLayout wide2 = LayOutScene(Metrics(1000, 800), wide1.state, input);
        QVERIFY(!wide2.reload_background);
    }

    void startScreen()
    {
        const ScreenMetrics metrics = Metrics(1000, 800);
        // The state is left unprimed and given an odd lips width, to show that the start screen
        // neither uses the provisional size nor overwrites remembered values.
        SceneLayoutState before;
        before.lips_width = 7;
        SceneLayoutInput input = Playing();
        input.start_screen_up = true;
        const SceneLayout layout = LayOutScene(metrics, before, input);
        QVERIFY(layout.start_screen);
        // The doll layer sits at the exact middle of the window. The playing layout puts it a
        // little higher, dividing by 2 + 86 / H instead of 2.
        QCOMPARE(layout.doll_layer_position, QPointF(500, 400));
        QCOMPARE(layout.doll_layer_size.height(), 800 * depth * 0.56);
        QCOMPARE(layout.doll_layer_size.width(), 800 * depth * 0.56 * 0.684375);
        QCOMPARE(layout.state.doll_height, layout.doll_layer_size.height());
        // Nothing else is laid out, nothing is remembered beyond the doll's size.
        QVERIFY(!layout.state.doll_layer_primed);
        QCOMPARE(layout.state.lips_width, 7);
        QCOMPARE(layout.state.start_pulse_min_width, 0);
        QVERIFY(!layout.lips_rect && !layout.eyes_rect && !layout.hair_viewer_bitmap_scale);
        QVERIFY(layout.card_row.saved_card_x.empty());
        // The orientation is not recorded as laid out, so the first layout after the start screen
        // still counts as the first one.
        QCOMPARE(layout.laid_out_orientation, -1);

        // The start screen can also be placed without a whole scene layout, and both ways must
        // agree or the doll would change size between them.
        const StartScreenPlacement start = PlaceStartScreen(metrics);
        QCOMPARE(start.doll_layer_size, layout.doll_layer_size);
        QCOMPARE(start.background_plane_size, layout.background_plane_size);
    }

    void pulseAndHairFit()
    {
        const SceneLayout layout = LayOutScene(Metrics(800, 800), Primed(), Playing());
        // 773.82 x 0.0014 x 60 = 65.0007 and x 150 = 162.502
        QCOMPARE(layout.state.start_pulse_min_width, 65);
        QCOMPARE(layout.state.start_pulse_max_height, 163);
        // The hair picture is shown whole: the tighter of the two ratios.
        QVERIFY(layout.hair_viewer_bitmap_scale);
        QCOMPARE(*layout.hair_viewer_bitmap_scale,
                 std::min(layout.doll_layer_size.width() / 1095, layout.doll_layer_size.height() / 1600));
    }

    void lips_data()
    {
        // The height comes first: bitmap height x layer height / body height x 1.1, rounded. The
        // body heights are chosen to reach an exact half in the width: 2 x 1000 / 733 x 1.1 gives
        // 3, and 440 in place of 733 gives 5.
        QTest::addColumn<QSizeF>("doll_layer");
        QTest::addColumn<int>("body_height");
        QTest::addColumn<QSize>("lips_bitmap");
        // The rectangle is centred on 0.526 of the layer's width and 0.492 of its height, each
        // rounded, and then moved back by half the size with the fraction dropped.
        QTest::addColumn<QRect>("rect");
        // 50 x 1.1 = 55; 100 x 55 / 50 = 110; x = 263 - 55; y = 492 - 27
        QTest::newRow("plain") << QSizeF(500, 1000) << 1000 << QSize(100, 50) << QRect(208, 465, 110, 55);
        // height 3: width 3 x 3 / 2 = 4.5 rounds to 4
        QTest::newRow("width 4.5 to even") << QSizeF(500, 1000) << 733 << QSize(3, 2) << QRect(261, 491, 4, 3);
        // height 5: width 3 x 5 / 2 = 7.5 rounds to 8
        QTest::newRow("width 7.5 to even") << QSizeF(500, 1000) << 440 << QSize(3, 2) << QRect(259, 490, 8, 5);
        // 33 wide and 22 high halve to 16 and 11; the face axis rounds 5.26 to 5 and 4.92 to 5
        QTest::newRow("odd sizes halve down") << QSizeF(10, 10) << 10 << QSize(30, 20) << QRect(-11, -6, 33, 22);
    }
    void lips()
    {
        QFETCH(QSizeF, doll_layer);
        QFETCH(int, body_height);
        QFETCH(QSize, lips_bitmap);
        const std::optional<QRect> rect = LayOutLips(QSize(100, body_height), lips_bitmap, doll_layer);
        QVERIFY(rect);
        // QTEST compares with the current row's column of that name.
        QTEST(*rect, "rect");
    }

    void lipsAreRemembered()
    {
        const SceneLayout layout = LayOutScene(Metrics(800, 800), Primed(), Playing());
        QVERIFY(layout.lips_rect);
        QCOMPARE(layout.state.lips_x, layout.lips_rect->x());
        QCOMPARE(layout.state.lips_y, layout.lips_rect->y());
        QCOMPARE(layout.state.lips_width, layout.lips_rect->width());
        QCOMPARE(layout.state.lips_height, layout.lips_rect->height());
        // 60 x 773.82 / 1600 x 1.1 = 31.92, so the lips are 32 high. The remembered values match
        // the rectangle after rounding, not the fractions before it.
        QCOMPARE(layout.lips_rect->height(), RoundHalfEven(60 * layout.doll_layer_size.height() / 1600 * 1.1));
    }

    void eyes()
    {
        const SceneLayout layout = LayOutScene(Metrics(800, 800), Primed(), Playing());
        const QSizeF doll = layout.doll_layer_size;
        QVERIFY(layout.eyes_rect && layout.colored_eyes_rect);
        // Scaled as the face picture is, proportions kept, centred on their anchors.
        QCOMPARE(layout.eyes_rect->height(), 100 * doll.height() / 1600);
        QCOMPARE(layout.eyes_rect->width(), 3 * layout.eyes_rect->height());
        QCOMPARE(layout.eyes_rect->center(), QPointF(doll.width() * 0.532, doll.height() * 0.382));
        QCOMPARE(layout.colored_eyes_rect->height(), 90 * doll.height() / 1600);
        QCOMPARE(layout.colored_eyes_rect->center(), QPointF(doll.width() * 0.526, doll.height() * 0.384));
    }

    // A picture not loaded yet leaves the control that depends on it as it was.
    void emptyPicturesKeepSizes_data()
    {
        // The bool columns tell which results still appear. Lips need the body and their own
        // bitmap, each pair of eyes needs the face and its own picture, and the viewer needs just
        // the hair.
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("lips");
        QTest::addColumn<bool>("eyes");
        QTest::addColumn<bool>("colored_eyes");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("body") << "body" << false << true << true << true;
        QTest::newRow("lips") << "lips" << false << true << true << true;
        QTest::newRow("face") << "face" << true << false << false << true;
        QTest::newRow("eyes") << "eyes" << true << false << true << true;
        QTest::newRow("coloured eyes") << "colored_eyes" << true << true << false << true;
        QTest::newRow("hair") << "hair" << true << true << true << false;
    }
    void emptyPicturesKeepSizes()
    {
        QFETCH(QString, picture);
        SceneLayoutInput input = Playing();
        ScenePictureSizes& p = input.pictures;
        // The empty sizes vary on purpose: zero height, zero width, both zero, and a default
        // QSize, which is -1 x -1. Each must count as not loaded.
        if (picture == "body") p.body = QSize(1095, 0);
        if (picture == "lips") p.lips_bitmap = QSize(120, 0);
        if (picture == "face") p.face = QSize();
        if (picture == "eyes") p.eyes = QSize(0, 100);
        if (picture == "colored_eyes") p.colored_eyes = QSize(0, 0);
        if (picture == "hair") p.hair_viewer = QSize(0, 1600);
        SceneLayoutState before = Primed();
        // With all pictures loaded the lips would be 64 wide here, so a 41 afterwards can only be
        // the remembered value.
        before.lips_width = 41;

        const SceneLayout layout = LayOutScene(Metrics(800, 800), before, input);
        QTEST(layout.lips_rect.has_value(), "lips");
        QTEST(layout.eyes_rect.has_value(), "eyes");
        QTEST(layout.colored_eyes_rect.has_value(), "colored_eyes");
        QTEST(layout.hair_viewer_bitmap_scale.has_value(), "viewer");
        if (!layout.lips_rect)
            QCOMPARE(layout.state.lips_width, 41);
    }

    void cameraAndPhoto_data()
    {
        // Black needs a running camera. The photo redraw needs camera mode with the camera stopped
        // and an orientation other than the one last laid out; -1 differs from both, so a first
        // layout redraws as well.
        QTest::addColumn<bool>("camera_active");
        QTest::addColumn<bool>("camera_mode");
        QTest::addColumn<int>("laid_out");
        QTest::addColumn<bool>("black");
        QTest::addColumn<bool>("photo_redraw");
        QTest::newRow("no camera, turned") << false << false << 0 << false << false;
        QTest::newRow("photo, screen turned") << false << true << 0 << false << true;
        QTest::newRow("photo, first layout") << false << true << -1 << false << true;
        QTest::newRow("photo, same orientation") << false << true << 1 << false << false;
        QTest::newRow("camera running, turned") << true << true << 0 << true << false;
    }
    void cameraAndPhoto()
    {
        QFETCH(bool, camera_active);
        QFETCH(bool, camera_mode);
        QFETCH(int, laid_out);
        ScreenMetrics metrics = Metrics(1000, 800);
        // Set after Metrics has built the rest, so that the layout compares this value with the
        // orientation of a 1000 x 800 window, which is 1.
        metrics.laid_out_orientation = laid_out;
        SceneLayoutInput input = Playing();
        input.camera_active = camera_active;
        input.camera_mode = camera_mode;
        input.camera_has_capture_settings = true;
        const SceneLayout layout = LayOutScene(metrics, Primed(), input);
        QTEST(layout.clear_background_to_black, "black");
        QTEST(layout.photo_redraw_due, "photo_redraw");
        // Expected in each row, even without a running camera, since each of them has capture
        // settings.
        QVERIFY(layout.camera_resolution_due);
        QCOMPARE(layout.laid_out_orientation, 1);
    }

    void cards_data()
    {
        // A card is 0.15 of the layout height, at most 160, and 0.6875 as wide as it is high. The
        // cap lies between 1066, giving 159.9, and 1067, which would give 160.05.
        QTest::addColumn<double>("layout_height");
        QTest::addColumn<double>("card_width");
        QTest::addColumn<double>("card_height");
        QTest::newRow("H 800") << 800.0 << 82.5 << 120.0;
        QTest::newRow("H 1066 just under the cap") << 1066.0 << 1066 * 0.15 * 0.6875 << 1066 * 0.15;
        QTest::newRow("H 1067 capped") << 1067.0 << 110.0 << 160.0;
        QTest::newRow("H 2000 capped") << 2000.0 << 110.0 << 160.0;
    }
    void cards()
    {
        QFETCH(double, layout_height);
        QFETCH(double, card_width);
        QFETCH(double, card_height);
        CardRowParameters strip = Playing().card_strip;
        // The largest cards need 9 steps of 121 plus one card of 110, that is 1199, so at 1400 the
        // width cannot shrink them and the height rule is tested alone.
        strip.strip_layout_width = 1400;  // wide enough for a row of the largest cards
        const CardRowLayout row = ResizeCards(layout_height, strip);
        QCOMPARE(row.card_height, card_height);
        QCOMPARE(row.card_width, card_width);
        QCOMPARE(row.card_gap, 0.1 * card_width);
        QCOMPARE(row.card_step, 1.1 * card_width);
        QCOMPARE(row.card_row_y, 0.85 * layout_height);
        // The size is checked before the loop indexes the slots, as a failed QCOMPARE leaves the
        // test at once.
        QCOMPARE(row.saved_card_x.size(), size_t(10));
        // The ten slots are centred gap / 2 right of the strip's centre.
        QVERIFY(Near((row.saved_card_x.front() + row.saved_card_x.back()) / 2, 700 + row.card_gap / 2, 1e-9));
        for (size_t i = 0; i < 10; ++i) {
            QCOMPARE(row.saved_card_x[i], i * row.card_step + row.first_card_x);
            QCOMPARE(row.saved_card_y[i], row.card_row_y);
            QCOMPARE(row.saved_card_z[i], -55.0);
        }
        QCOMPARE(row.card_strip_y, std::optional(row.card_row_y));
    }

    void cardRowFitsTheWindow_data()
    {
        // An unshrunk row needs about 11 card widths. At 1000 x 800 that is 11 x 82.5 = 907.5 and
        // fits; at 900 x 900 it is 11 x 92.81 = 1021 and does not.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("1280 x 720") << QSize(1280, 720) << false;
        QTest::newRow("1280 x 800") << QSize(1280, 800) << false;
        QTest::newRow("1900 x 700") << QSize(1900, 700) << false;
        QTest::newRow("1000 x 800") << QSize(1000, 800) << false;
        QTest::newRow("600 x 900 portrait") << QSize(600, 900) << true;
        QTest::newRow("800 x 1280 portrait") << QSize(800, 1280) << true;
        QTest::newRow("900 x 900 square") << QSize(900, 900) << true;
        QTest::newRow("320 x 480 phone") << QSize(320, 480) << true;
    }
    void cardRowFitsTheWindow()
    {
        // Guards a portrait window that hides both page arrows outside the window.
        QFETCH(QSize, window);
        QFETCH(bool, shrunk);
        const SceneLayout layout = LayOutScene(Metrics(window.width(), window.height()), Primed(), Playing());
        const CardRowLayout& row = layout.card_row;
        QCOMPARE(row.saved_card_x.size(), size_t(10));
        // Slot positions are card centres, so half a card is taken off or added to reach the outer
        // edges. The page arrows occupy the first and last slots.
        const double left = row.saved_card_x.front() - row.card_width / 2;
        const double right = row.saved_card_x.back() + row.card_width / 2;
        QVERIFY2(left >= 0, qPrintable(QString("the back arrow starts at %1").arg(left)));
        QVERIFY2(right <= window.width(), qPrintable(QString("the forward arrow ends at %1").arg(right)));
        // Where the row fits, the cards keep their size: 15 % of the height, at most 110 x 160.
        const double usual_height = std::min(0.15 * window.height(), 160.0);
        if (shrunk) {
            // A shrunk row ends half a gap before the window's right edge. For 900 x 900 that
            // makes the cards 900 / 11.1 = 81.08 wide instead of 92.81.
            QVERIFY(row.card_height < usual_height);
            QVERIFY(Near(window.width() - right, row.card_gap / 2, 1e-9));  // no smaller than it must be
        } else {
            QCOMPARE(row.card_height, usual_height);
        }
        // Shrinking has to scale width, height and gap together, so these two ratios hold for both
        // kinds of row.
        QVERIFY(Near(row.card_width / row.card_height, 0.6875, 1e-12));
        QVERIFY(Near(row.card_gap, 0.1 * row.card_width, 1e-12));
    }

    void cardsForH800()
    {
        CardRowParameters strip = Playing().card_strip;
        strip.strip_layout_width = 1000;
        const CardRowLayout row = ResizeCards(800, strip);
        QCOMPARE(row.card_gap, 8.25);
        QCOMPARE(row.card_step, 90.75);
        QCOMPARE(row.first_card_x, 95.75);  // 500 - (9 x 90.75 - 8.25) / 2
        strip.slot_count = 0;               // before the strip is built
        QVERIFY(!ResizeCards(800, strip).card_strip_y);
        // The layout's last step lays the cards out on the strip at the window's width.
        const SceneLayout layout = LayOutScene(Metrics(1000, 800), Primed(), Playing());
        QCOMPARE(layout.card_row.first_card_x, 95.75);
    }

    void aboutPanel_data()
    {
        // In the first window the panel takes 0.9 of the height, 720, and 720 x 9 / 16 = 405 of
        // the width, centred. A width of 300 cannot hold 405, so the width sets the size instead:
        // 300 x 16 / 9 = 533.33 high, 40 below the centred position.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QRectF>("rect");
        QTest::newRow("1000 x 800") << QSize(1000, 800) << QRectF(297.5, 40, 405, 720);
        QTest::newRow("300 x 800 too narrow")
            << QSize(300, 800) << QRectF(0, (800 - 300.0 / 9 * 16) / 2 + 40, 300, 300.0 / 9 * 16);
    }
    void aboutPanel()
    {
        QFETCH(QSize, window);
        QFETCH(QRectF, rect);
        const AboutPanelLayout about = ResizeAboutRectangle(Metrics(window.width(), window.height()));
        QCOMPARE(about.rect, rect);
        QCOMPARE(about.about_panel_width, rect.width());
        QCOMPARE(about.about_panel_height, rect.height());
    }

    void cameraRects_data()
    {
        // The frame is scaled to the picture's full height of 1024 and centred. At 1280 x 720 it
        // would be 1820.4 wide, so both edges are held to 0 and 1366; at 640 x 480 it is 1365.33,
        // leaving a third of a pixel each side.
        QTest::addColumn<bool>("active");
        QTest::addColumn<QSize>("active_size");
        QTest::addColumn<QSize>("last_size");
        QTest::addColumn<int>("is_landscape");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        // On a picture 1366 wide and 1024 high.
        QTest::newRow("1280 x 720 clamps both edges")
            << true << QSize(1280, 720) << QSize() << 1 << QSize(1280, 720) << 0.0 << 1366.0;
        QTest::newRow("640 x 480") << true << QSize(640, 480) << QSize() << 1 << QSize(640, 480) << (1366 - 4096 / 3.0) / 2
                                   << (1366 + 4096 / 3.0) / 2;
        // Guards a frame drawn on its side, squeezed: a desktop never turns the camera's picture.
        QTest::newRow("portrait keeps the frame's own size")
            << true << QSize(1280, 720) << QSize() << 0 << QSize(1280, 720) << 0.0 << 1366.0;
        QTest::newRow("portrait 640 x 480") << true << QSize(640, 480) << QSize() << 0 << QSize(640, 480)
                                            << (1366 - 4096 / 3.0) / 2 << (1366 + 4096 / 3.0) / 2;
        QTest::newRow("stopped uses the last size")
            << false << QSize(1280, 720) << QSize(640, 480) << 1 << QSize(640, 480) << (1366 - 4096 / 3.0) / 2
            << (1366 + 4096 / 3.0) / 2;
        QTest::newRow("never read falls back to 16:9")
            << false << QSize(640, 480) << QSize(0, 0) << 1 << QSize(0, 0) << 0.0 << 1366.0;
    }
    void cameraRects()
    {
        QFETCH(bool, active);
        QFETCH(QSize, active_size);
        QFETCH(QSize, last_size);
        QFETCH(int, is_landscape);
        QFETCH(QSize, frame);
        QFETCH(double, left);
        QFETCH(double, right);
        // A default QSize is -1 x -1, so rows without a last size pass 0 x 0 instead. The leading
        // true says that there is a camera; the next test passes false.
        const auto rects = GetCameraRectSize({true, active, active_size, last_size.isValid() ? last_size : QSize(0, 0),
                                              is_landscape, 1366, 1024});
        QVERIFY(rects);
        QCOMPARE(QSize(rects->camera_frame_width, rects->camera_frame_height), frame);
        QCOMPARE(rects->camera_frame_rect, QRectF(QPointF(0, 0), QSizeF(frame)));
        QVERIFY(Near(rects->camera_draw_left, left, 1e-9));
        QVERIFY(Near(rects->camera_draw_right, right, 1e-9));
        QCOMPARE(rects->camera_draw_rect, QRectF(QPointF(left, 0), QPointF(right, 1024)));
        QCOMPARE(rects->camera_capture_size, active ? active_size : last_size);
        // A zero height cannot be divided by, so the aspect falls back to 16:9, which explains why
        // that row also reaches both edges.
        if (frame.height() == 0)
            QCOMPARE(rects->camera_aspect, 16.0 / 9.0);
    }

    void cameraRectsWithoutCamera()
    {
        // The other readings are valid ones, so the missing camera alone must be what yields no
        // result.
        QVERIFY(!GetCameraRectSize({false, true, QSize(640, 480), QSize(640, 480), 1, 1366, 1024}));
    }

    void hairViewerFit()
    {
        // The smaller ratio wins: first the width limits, 500 / 1000 against 1000 / 1000, then the
        // height, 1000 / 2000 against 500 / 250. A zero height gives no scale instead of a
        // division by zero.
        QCOMPARE(ResizeOutputImageViewer(QSizeF(500, 1000), QSize(1000, 1000)), std::optional(0.5));
        QCOMPARE(ResizeOutputImageViewer(QSizeF(500, 1000), QSize(250, 2000)), std::optional(0.5));
        QVERIFY(!ResizeOutputImageViewer(QSizeF(500, 1000), QSize(1000, 0)));
    }

    // Guards the drawing order: the eyes behind the body's eye openings, the
    // lips and the irises over the hair, the mask and the hat in front.
    void stackingOrder()
    {
        using L = DollLayerId;
        std::vector<L> layers;
        // Builds the full set by casting 0 up to the count, so the enumerators have to be
        // contiguous. A new layer makes this test fail until it is given its place in the expected
        // list.
        for (int i = 0; i < kDollLayerCount; ++i)
            layers.push_back(L(i));
        // Listed from the back to the front, so what comes later covers what comes before.
        const std::vector<L> expected = {L::eyes,     L::camera,        L::face,           L::black_skin,
                                         L::make_up,  L::dress,         L::necklace,       L::hair,
                                         L::coloured_hair, L::hair_accessory, L::earrings, L::lips,
                                         L::coloured_eyes, L::mask,     L::hat};
        QCOMPARE(SetZorderOfLayers(layers), expected);
        std::reverse(layers.begin(), layers.end());  // whatever order they were in
        QCOMPARE(SetZorderOfLayers(layers), expected);
        // Layers not given are skipped.
        QCOMPARE(SetZorderOfLayers({L::hat, L::eyes}), (std::vector<L>{L::eyes, L::hat}));
    }
};

// Layout here is plain arithmetic on sizes and rectangles, so the tests run without a GUI
// application or a display.
QTEST_GUILESS_MAIN(TestSceneLayout)
#include "test_scene_layout.moc"
