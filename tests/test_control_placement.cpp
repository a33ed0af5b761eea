// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/control_placement.h"
#include "layout/scene_layout.h"
#include "layout/screen_metrics.h"

#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(IconId)

namespace {

// The doll frame a settled wide layout gives a window of this size.
DollFrame FrameFor(int width, int height)
{
    ScreenMetrics metrics;
    metrics.device_class = 1;
    GetScreenSize(metrics, WindowReadings{width, height, width, height, false, ScreenOrientation::landscape, 1.0});
    SceneLayoutState state;
    state.doll_layer_primed = true;
    SceneLayoutInput input;
    input.pictures.body = QSize(1095, 1600);
    const SceneLayout layout = LayOutScene(metrics, state, input);
    return {layout.tools_layer_size.height(), layout.doll_layer_position.x(), layout.doll_layer_size.width(),
            layout.doll_layer_size.height()};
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
        QCOMPARE(at.height(), 0.08 * window.height());
    }

    // Guards the controls that are not round icons, and pictures not yet loaded: nothing is placed.
    void nothingToPlace()
    {
        const DollFrame frame{800, 500, 529.6, 915};
        QVERIFY(!PlaceRoundIcon(IconId::yes, QSizeF(100, 100), frame));
        QVERIFY(!PlaceRoundIcon(IconId::tools, QSizeF(), frame));
    }
};

QTEST_MAIN(TestControlPlacement)
#include "test_control_placement.moc"
