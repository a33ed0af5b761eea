// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "layout/screen_metrics.h"

#include <QTest>
#include <climits>
#include <cmath>
#include <limits>

// Checks the window measurements and the rounding they rest on. GetScreenSize() takes raw window
// readings and updates a ScreenMetrics that already holds the device class and title bar height,
// so the tests fill those in first. RoundHalfEven() and HalfTowardZero() are tested on their own,
// and the centring rows show both rules at work in a window position. Most cases come from tables
// whose columns are fetched by name.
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

        // The two sizes differ in width and height, so picking the wrong one shows in the result.
        // Device class 1 uses the outer size and adds the title bar height divided by the scale:
        // 480 + 22 / 1 = 502.
        const QSize outer(640, 480), client(630, 440);
        QTest::newRow("desktop scale 1") << 1 << outer << client << 22.0 << 1.0 << false << 640.0 << 502.0
                                         << 640.0 / 502.0;
        // At scale 2 the share is 22 / 2 = 11, which gives 480 + 11 = 491.
        QTest::newRow("desktop scale 2") << 1 << outer << client << 22.0 << 2.0 << false << 640.0 << 491.0
                                         << 640.0 / 491.0;
        // A maximised window adds the full 22 in spite of scale 2, so the height is 502 again.
        QTest::newRow("desktop scale 2 maximised") << 1 << outer << client << 22.0 << 2.0 << true << 640.0 << 502.0
                                                   << 640.0 / 502.0;
        // The share is rounded half to even before it is added: 21 / 2 = 10.5 becomes 10 and gives
        // 490, while 11.5 in the next row becomes 12 and gives 492.
        QTest::newRow("share 10.5 rounds to 10") << 1 << outer << client << 21.0 << 2.0 << false << 640.0 << 490.0
                                                 << 640.0 / 490.0;
        QTest::newRow("share 11.5 rounds to 12") << 1 << outer << client << 23.0 << 2.0 << false << 640.0 << 492.0
                                                 << 640.0 / 492.0;
        QTest::newRow("tablet uses client size") << 2 << outer << client << 0.0 << 1.0 << false << 630.0 << 440.0
                                                 << 630.0 / 440.0;
        QTest::newRow("phone uses client size") << 3 << outer << client << 0.0 << 1.0 << false << 630.0 << 440.0
                                                << 630.0 / 440.0;
        // The title bar is added to the client height as well: 440 + 22 = 462.
        QTest::newRow("other device uses client size") << 0 << outer << client << 22.0 << 1.0 << false << 630.0
                                                       << 462.0 << 630.0 / 462.0;
        // A height of zero must give an aspect of 1 instead of a division by zero.
        QTest::newRow("zero height gives aspect 1") << 1 << QSize(640, 0) << client << 0.0 << 1.0 << false << 640.0
                                                    << 0.0 << 1.0;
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
        // The empty braces leave the orientation unreported, while the scale is passed as a
        // present value even when it is 0.
        WindowReadings readings{outer.width(), outer.height(), client.width(), client.height(), maximized, {}, scale};
        GetScreenSize(metrics, readings);

        QTEST(metrics.layout_width, "width");
        QTEST(metrics.layout_height, "height");
        QTEST(metrics.layout_aspect, "aspect");
        // The title bar height is divided by this scale, so a reported 0 must not be stored as it
        // is.
        QVERIFY(metrics.screen_scale > 0);
    }

    void readingTwiceDoesNotAccumulate()
    {
        ScreenMetrics metrics;
        metrics.device_class = 1;
        metrics.title_bar_height = 22;
        const WindowReadings readings{640, 480, 640, 458, false, {}, 1.0};
        GetScreenSize(metrics, readings);
        // The second call must start again from the readings. Adding to the stored height would
        // give 502 + 22 = 524.
        GetScreenSize(metrics, readings);
        QCOMPARE(metrics.layout_height, 502.0);
    }

    void withoutScreenServiceKeepsScaleAndOrientation()
    {
        ScreenMetrics metrics;
        metrics.device_class = 1;
        metrics.title_bar_height = 22;
        // These values stand in for an earlier reading. A missing scale keeps the 2, unlike a
        // reported 0, which counts as 1.
        metrics.screen_scale = 2;
        metrics.is_landscape = 0;
        GetScreenSize(metrics, WindowReadings{640, 480, 640, 480, false, std::nullopt, std::nullopt});
        QCOMPARE(metrics.screen_scale, 2.0);
        QCOMPARE(metrics.is_landscape, 0);
        // The kept scale still takes part in the sum: 480 + 22 / 2 = 491.
        QCOMPARE(metrics.layout_height, 491.0);
    }

    void orientation_data()
    {
        QTest::addColumn<std::optional<ScreenOrientation>>("orientation");
        // The rows with a reported orientation start from the opposite value, so a call that
        // changes nothing fails them.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("is_landscape");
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
        // The window is wider than tall in every row, so the portrait rows also show that the
        // result follows the reported orientation and not the shape of the window.
        GetScreenSize(metrics, WindowReadings{800, 600, 800, 600, false, orientation, 1.0});
        QTEST(metrics.is_landscape, "is_landscape");
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("10.5") << 10.5 << 10;
        QTest::newRow("11.5") << 11.5 << 12;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("just above a half") << 2.5000001 << 3;
        // This is the largest double below one half. Adding 0.5 and taking the floor would give 1,
        // because the sum itself rounds up to 1.0.
        QTest::newRow("just below a half") << 0.49999999999999994 << 0;
        // Ties go to the even neighbour below zero too: -2.5 becomes -2 and -3.5 becomes -4.
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("-3.5") << -3.5 << -4;
        QTest::newRow("-2.6") << -2.6 << -3;
        // Converting a double outside the range of int is undefined in C++, so the value has to be
        // limited before the cast.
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
        // The half is cut toward zero, as integer division does. An arithmetic right shift would
        // turn -7 into -4 and -1 into -1.
        QCOMPARE(HalfTowardZero(7), 3);
        QCOMPARE(HalfTowardZero(-7), -3);
        QCOMPARE(HalfTowardZero(-1), 0);
    }

    void centring_data()
    {
        QTest::addColumn<double>("screen_width");
        QTest::addColumn<double>("screen_height");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::newRow("smaller window") << 1920.0 << 1080.0 << QSize(800, 600) << 560 << 240;
        // The spare width is 1366 - 1001 = 365, and half of it is cut to 182; the height gives 167
        // and 83.
        QTest::newRow("odd difference truncates") << 1366.0 << 768.0 << QSize(1001, 601) << 182 << 83;
        // The screen size is rounded before the subtraction: 1365.5 becomes 1366, and 366 / 2 =
        // 183. Cutting it to 1365 would give 182.
        QTest::newRow("screen width rounds half-even") << 1365.5 << 768.5 << QSize(1000, 600) << 183 << 84;
        QTest::newRow("larger window goes negative") << 1280.0 << 720.0 << QSize(1400, 800) << -60 << -40;
        // The differences are -3 and -1, which halve to -1 and 0. Rounding down would give -2 and
        // -1.
        QTest::newRow("negative halves toward zero") << 1000.0 << 700.0 << QSize(1003, 701) << -1 << 0;
    }
    void centring()
    {
        QFETCH(double, screen_width);
        QFETCH(double, screen_height);
        QFETCH(QSize, window);
        const WindowPosition position = CentredWindowPosition(screen_width, screen_height, window.width(), window.height());
        QTEST(position.left, "left");
        QTEST(position.top, "top");
    }

    void sceneProportions()
    {
        ScreenMetrics metrics;
        // A fresh ScreenMetrics already holds these proportions; no call to GetScreenSize() is
        // needed first.
        QCOMPARE(metrics.background_depth_scale, 19.0 / 11.0);
        QCOMPARE(metrics.background_aspect, 1820.0 / 1024.0);
        QCOMPARE(ScreenMetrics::doll_aspect, 0.684375);
        QCOMPARE(BackgroundDepthScale(11, 10), 19.0 / 11.0);  // the camera's side doesn't matter
        // A zero first argument must give the neutral factor 1.
        QCOMPARE(BackgroundDepthScale(0, 10), 1.0);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; QSize and the other Qt types
// used here do not depend on a GUI.
QTEST_GUILESS_MAIN(TestScreenMetrics)
#include "test_screen_metrics.moc"
