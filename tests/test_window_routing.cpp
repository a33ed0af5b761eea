// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The window only routes: a close request goes through the screen machine,
// and the layout reads the camera through its port.
#include "support/fake_camera.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/picture_rectangle.h"

#include <QFile>
#include <QTest>

class TestWindowRouting : public QObject {
    Q_OBJECT

private slots:
    // Guards the close path: during play the request passes the screen
    // machine (the exit question, then Yes) and the outfit is saved as the window closes.
    void closingDuringPlayIsConfirmedAndSaves()
    {
        PlayFixture f;
        f.EnterGame();
        f.probe().selection().selected_mask_card = f.probe().catalogue().masks_start_index + 3;
        QTest::keyClick(&f.form(), Qt::Key_Escape);
        QVERIFY(f.form().isVisible());
        f.probe().dialogs().YesIconRectangleMouseUp();
        QVERIFY(!f.form().isVisible());
        QVERIFY(f.probe().state().screens.exit_confirmed());
        QCOMPARE(f.probe().screen(), Screen::exit_question);
        QFile saved(f.probe().folders().settings_file_name);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.readAll().contains("selected_mask=3"));
    }

    // Guards the camera port's reach: while the camera runs the layout clears
    // the background for its picture (the frame is drawn on black, between
    // black sides); without one the game background stays.
    void layoutReadsTheCameraThroughItsPort()
    {
        FakeCamera camera;
        camera.Offer({{640, 480, 15, 30}});
        PlayFixture f({}, &camera);
        f.EnterGame();
        PictureRectangle* background = f.probe().control(QStringLiteral("BackgroundImage3D"));
        QVERIFY(background->bitmap().pixel(10, 10) != qRgb(0, 0, 0));
        f.probe().camera().CameraIconRectangleClick();
        QVERIFY(camera.IsActive());
        QImage frame(QSize(640, 480), QImage::Format_RGB32);
        frame.fill(Qt::white);
        camera.DeliverFrame(frame);
        f.form().resize(1000, 700);
        QCOMPARE(background->bitmap().pixel(10, 10) | 0xFF000000, qRgb(0, 0, 0));
    }
};

QTEST_MAIN(TestWindowRouting)
#include "test_window_routing.moc"
