// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/screen_metrics.h"

#include <QTest>
#include <climits>
#include <cmath>
#include <limits>

// The orientation table has a column of this type, which Qt does not register itself, unlike QSize
// and QRect.
Q_DECLARE_METATYPE(std::optional<ScreenOrientation>)

class TestScreenMetrics : public QObject {
    Q_OBJECT

private slots:
    void layoutSize_data()
    {
        QTest::addColumn<int>("device_class");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<double>("title_bar");
        QTest::addColumn<double>("scale");  // 0 or below: the screen service reports nothing
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("aspect");

        // The two sizes differ in both directions, so the expected numbers show which one the
        // layout was taken from.
        const QSize outer(640, 480), client(630, 440);
        // Device class 1 uses the outer size plus the title bar divided by the scale: 480 + 22 / 1
        // = 502, and at scale 2 in the next row 480 + 11 = 491.
        QTest::newRow("desktop scale 1") << 1 << outer << client << 22.0 << 1.0 << false << 640.0 << 502.0
                                         << 640.0 / 502.0;
        QTest::newRow("desktop scale 2") << 1 << outer << client << 22.0 << 2.0 << false << 640.0 << 491.0
                                         << 640.0 / 491.0;
        // When maximised, the bar is added undivided even at scale 2: 480 + 22 = 502.
        QTest::newRow("desktop scale 2 maximised") << 1 << outer << client << 22.0 << 2.0 << true << 640.0 << 502.0
                                                   << 640.0 / 502.0;
        // 21 / 2 = 10.5 goes to the even 10, giving 490. In the next row 23 / 2 = 11.5 goes to the
        // even 12, giving 492.
        QTest::newRow("share 10.5 rounds to 10") << 1 << outer << client << 21.0 << 2.0 << false << 640.0 << 490.0
                                                 << 640.0 / 490.0;
        QTest::newRow("share 11.5 rounds to 12") << 1 << outer << client << 23.0 << 2.0 << false << 640.0 << 492.0
                                                 << 640.0 / 492.0;
        QTest::newRow("tablet uses client size") << 2 << outer << client << 0.0 << 1.0 << false << 630.0 << 440.0
                                                 << 630.0 / 440.0;
        QTest::newRow("phone uses client size") << 3 << outer << client << 0.0 << 1.0 << false << 630.0 << 440.0
                                                << 630.0 / 440.0;
        // The title bar is added to the client height too: 440 + 22 = 462. The tablet and phone
        // rows do not show this because their bar is 0.
        QTest::newRow("other device uses client size") << 0 << outer << client << 22.0 << 1.0 << false << 630.0
                                                       << 462.0 << 630.0 / 462.0;
        // The aspect is width over height, so a zero height needs a fixed 1 in place of the
        // division.
        QTest::newRow("zero height gives aspect 1") << 1 << QSize(640, 0) << client << 0.0 << 1.0 << false << 640.0
                                                    << 0.0 << 1.0;
        // The bar is divided by the scale, so a 0 must not be used as it stands. Counted as 1, it
        // gives 480 + 22 = 502.
        QTest::newRow("reported scale 0 counts as 1") << 1 << outer << client << 22.0 << 0.0 << false << 640.0
                                                      << 502.0 << 640.0 / 502.0;
    }
    void layoutSize()
    {
        QFETCH(int, device_class);
        QFETCH(QSize, outer);
        QFETCH(QSize, client);
        QFETCH(double, title_bar);
        QFETCH(double, scale);
        QFETCH(bool, maximized);

        ScreenMetrics metrics;
        metrics.device_class = device_class;
        metrics.title_bar_height = title_bar;
        // The order is outer size, client size, maximized, orientation, scale. The empty braces
        // mean that no orientation was reported.
        WindowReadings readings{outer.width(), outer.height(), client.width(), client.height(), maximized, {}, scale};
        GetScreenSize(metrics, readings);

        QTEST(metrics.layout_width, "width");
        QTEST(metrics.layout_height, "height");
        QTEST(metrics.layout_aspect, "aspect");
        QVERIFY(metrics.screen_scale > 0);
    }

    // The height must be rebuilt from the readings at each call. Adding the bar to the previous
    // result would give 524 the second time.
    void readingTwiceDoesNotAccumulate()
    {
        ScreenMetrics metrics;
        metrics.device_class = 1;
        metrics.title_bar_height = 22;
        const WindowReadings readings{640, 480, 640, 458, false, {}, 1.0};
        GetScreenSize(metrics, readings);
        GetScreenSize(metrics, readings);
        QCOMPARE(metrics.layout_height, 502.0);
    }

    void withoutScreenServiceKeepsScaleAndOrientation()
    {
        ScreenMetrics metrics;
        metrics.device_class = 1;
        metrics.title_bar_height = 22;
        metrics.screen_scale = 2;
        metrics.is_landscape = 0;
        // With both optional readings empty, the earlier scale of 2 stays in use, so the height is
        // 480 + 22 / 2 = 491.
        GetScreenSize(metrics, WindowReadings{640, 480, 640, 480, false, std::nullopt, std::nullopt});
        QCOMPARE(metrics.screen_scale, 2.0);
        QCOMPARE(metrics.is_landscape, 0);
        QCOMPARE(metrics.layout_height, 491.0);
    }

    void orientation_data()
    {
        QTest::addColumn<std::optional<ScreenOrientation>>("orientation");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("is_landscape");
        // In the rows with a reading, the value before is the opposite of the expected one, so a
        // call that changed nothing would fail.
        QTest::newRow("portrait") << std::optional(ScreenOrientation::portrait) << 1 << 0;
        QTest::newRow("inverted portrait") << std::optional(ScreenOrientation::inverted_portrait) << 1 << 0;
        QTest::newRow("landscape") << std::optional(ScreenOrientation::landscape) << 0 << 1;
        QTest::newRow("inverted landscape") << std::optional(ScreenOrientation::inverted_landscape) << 0 << 1;
        QTest::newRow("no service keeps portrait") << std::optional<ScreenOrientation>() << 0 << 0;
    }
    void orientation()
    {
        QFETCH(std::optional<ScreenOrientation>, orientation);
        QFETCH(int, before);
        ScreenMetrics metrics;
        metrics.is_landscape = before;
        GetScreenSize(metrics, WindowReadings{800, 600, 800, 600, false, orientation, 1.0});
        QTEST(metrics.is_landscape, "is_landscape");
    }

    // A value exactly between two integers goes to the even one. Anything else goes to the
    // nearest, so 2.5000001 gives 3 while 2.5 would give 2.
    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("11.5") << 11.5 << 12;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("just above a half") << 2.5000001 << 3;
        // This is the largest double below 0.5. Adding 0.5 and taking the floor would give 1,
        // because the sum itself rounds up to 1.0.
        QTest::newRow("just below a half") << 0.49999999999999994 << 0;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("-2.6") << -2.6 << -3;
        // Converting a double outside the int range is undefined in C++, so such values must be
        // clamped to the nearest limit first.
        QTest::newRow("too large saturates") << 1e12 << INT_MAX;
        QTest::newRow("too small saturates") << -1e12 << INT_MIN;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QTEST(RoundHalfEven(value), "rounded");
    }

    void halfTowardZero()
    {
        // Halves as integer division does, dropping the fraction: -7 gives -3 and -1 gives 0. An
        // arithmetic right shift would give -4 and -1 instead.
        QCOMPARE(HalfTowardZero(7), 3);
        QCOMPARE(HalfTowardZero(-7), -3);
        QCOMPARE(HalfTowardZero(-1), 0);
    }

    // Guards the window's first place: with QT_SCALE_FACTOR=2 on a 1920 x 1080
    // screen the designed 1280 x 720 window opened at (-320, -180), its title
    // bar and close button off the screen. It is made to fit the free area
    // (its proportions kept) and centred in that area, panels and all.
    void firstWindowGeometry_data()
    {
        QTest::addColumn<QSize>("content");
        QTest::addColumn<QRect>("free_area");
        QTest::addColumn<QSize>("frame");  // what the frame adds to the content
        QTest::addColumn<QRect>("expected");  // the frame's top-left corner and the content's size
        QTest::newRow("fits: centred as before") << QSize(1280, 720) << QRect(0, 0, 1920, 1080) << QSize(0, 0)
                                                 << QRect(320, 180, 1280, 720);
        // The free space is 365 by 167, and its halves 182.5 and 83.5 lose their fractions.
        QTest::newRow("odd difference truncates") << QSize(1001, 601) << QRect(0, 0, 1366, 768) << QSize(0, 0)
                                                  << QRect(182, 83, 1001, 601);
        QTest::newRow("scale factor 2 on 1920x1080") << QSize(1280, 720) << QRect(0, 0, 960, 540) << QSize(0, 0)
                                                     << QRect(0, 0, 960, 540);
        // The frame leaves 958 x 482 for the content. Height is the tighter limit, so the width is
        // 482 * 1280 / 720, rounded to 857. The framed width is 859, so left is (960 - 859) / 2 =
        // 50, and the full height puts the top at 27.
        QTest::newRow("a panel at the top and a title bar")
            << QSize(1280, 720) << QRect(0, 27, 960, 513) << QSize(2, 31) << QRect(50, 27, 857, 482);
        // Width is the limit: 800 / 1280 = 0.625, so the height is 450 and the top is (1280 - 450)
        // / 2 = 415.
        QTest::newRow("tall screen keeps the proportions")
            << QSize(1280, 720) << QRect(0, 0, 800, 1280) << QSize(0, 0) << QRect(0, 415, 800, 450);
        // The free area's own offset is added to the centring: left stays at 1920, and top is (600
        // - 576) / 2 = 12.
        QTest::newRow("second screen on the right") << QSize(1280, 720) << QRect(1920, 0, 1024, 600)
                                                    << QSize(0, 0) << QRect(1920, 12, 1024, 576);
    }
    void firstWindowGeometry()
    {
        QFETCH(QSize, content);
        QFETCH(QRect, free_area);
        QFETCH(QSize, frame);
        QFETCH(QRect, expected);
        const WindowGeometry at =
            FirstWindowGeometry(content.width(), content.height(),
                                ScreenArea{free_area.x(), free_area.y(), free_area.width(), free_area.height()},
                                frame.width(), frame.height());
        // The position is the frame's corner but the size is the content's alone, so the
        // containment check below has to add the frame.
        QCOMPARE(QRect(at.left, at.top, at.width, at.height), expected);
        // The whole frame is on the free area.
        QVERIFY(free_area.contains(QRect(at.left, at.top, at.width + frame.width(), at.height + frame.height())));
    }

    void sceneProportions()
    {
        ScreenMetrics metrics;
        // A freshly made ScreenMetrics must already hold these proportions, before any call to
        // GetScreenSize.
        QCOMPARE(metrics.background_depth_scale, 19.0 / 11.0);
        QCOMPARE(metrics.background_aspect, 1820.0 / 1024.0);
        QCOMPARE(ScreenMetrics::doll_aspect, 0.684375);
        QCOMPARE(BackgroundDepthScale(11, 10), 19.0 / 11.0);  // the camera's side doesn't matter
        // The 11 passed above is the divisor in the expected 19 / 11. A 0 in its place gives no
        // usable quotient, so 1.0 is expected.
        QCOMPARE(BackgroundDepthScale(0, 10), 1.0);
    }
};

// The readings are plain numbers, so a core application without a GUI or a display is enough to
// run these tests.
QTEST_GUILESS_MAIN(TestScreenMetrics)
#include "test_screen_metrics.moc"
