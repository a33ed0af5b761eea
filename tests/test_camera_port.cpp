// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/no_camera.h"
#include "support/fake_camera.h"
#include "support/manual_clock.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const CameraCaptureSetting kVga15{640, 480, 15, 15};
const CameraCaptureSetting kVga30{640, 480, 30, 30};
const CameraCaptureSetting kHd{1280, 720, 30, 30};

}  // namespace

class TestCameraPort : public QObject {
    Q_OBJECT

private slots:
    // Guards the stand-in for a computer without a camera: nothing offered, never running, no frames.
    void noCameraOffersNothingAndNeverRuns()
    {
        NoCamera camera;
        QSignalSpy frames(&camera, &CameraDevice::FrameArrived);
        QVERIFY(!camera.Available());
        QVERIFY(camera.CaptureSettings().empty());
        camera.SetCurrentSetting(kVga30);
        QCOMPARE(camera.CurrentSetting(), CameraCaptureSetting{});
        camera.Start();
        camera.Start();
        QVERIFY(!camera.IsActive());
        camera.SetFacing(CameraFacing::back);
        QCOMPARE(camera.Facing(), CameraFacing::back);
        QVERIFY(camera.CaptureSettings().empty());
        QCOMPARE(frames.count(), 0);
    }

    // Guards the fake's script: each facing offers its own list, and a setting
    // the camera does not offer is not taken (camera mode reads it back).
    void fakeOffersPerFacingAndKeepsOnlyOfferedSettings()
    {
        FakeCamera camera;
        camera.Offer(CameraFacing::front, {kVga15, kVga30});
        camera.Offer(CameraFacing::back, {kHd});
        QVERIFY(camera.Available());
        QCOMPARE(camera.CurrentSetting(), kVga15);

        camera.SetCurrentSetting(kVga30);
        QCOMPARE(camera.CurrentSetting(), kVga30);
        camera.SetCurrentSetting(kHd);
        QCOMPARE(camera.CurrentSetting(), kVga30);

        camera.SetFacing(CameraFacing::back);
        QCOMPARE(camera.CaptureSettings(), std::vector<CameraCaptureSetting>{kHd});
        QCOMPARE(camera.CurrentSetting(), kHd);
        QCOMPARE(camera.calls, (QStringList{"setting 640x480@30-30", "setting 1280x720@30-30", "facing back"}));
    }

    // Guards start and stop: a refused start or a camera without settings stays stopped.
    void fakeStartsOnlyWhenItCan()
    {
        FakeCamera camera;
        camera.Start();
        QVERIFY(!camera.IsActive());

        camera.Offer({kVga30});
        camera.refuse_start = true;
        camera.Start();
        QVERIFY(!camera.IsActive());

        camera.refuse_start = false;
        camera.Start();
        QVERIFY(camera.IsActive());
        camera.SetFacing(CameraFacing::back);
        QVERIFY(camera.IsActive());
        camera.Stop();
        QVERIFY(!camera.IsActive());
        QCOMPARE(camera.calls, (QStringList{"start", "start", "start", "facing back", "stop"}));
    }

    // Guards frame delivery: the prepared picture reaches the listener as it is,
    // also one that arrives after the camera stopped.
    void fakeDeliversPreparedFrames()
    {
        FakeCamera camera;
        camera.Offer({kVga30});
        QSignalSpy frames(&camera, &CameraDevice::FrameArrived);
        QImage frame(4, 3, QImage::Format_RGB32);
        frame.fill(Qt::red);
        camera.Start();
        camera.DeliverFrame(frame);
        camera.Stop();
        camera.DeliverFrame(frame);
        QCOMPARE(frames.count(), 2);
        QCOMPARE(frames.at(0).at(0).value<CameraFrame>().Picture(), frame);
    }

    // Guards the scripted film: pictures come due on the test's clock, only the newest one
    // due is emitted (overtaken ones are dropped), and none that fell due while stopped.
    void fakePlaysFilmOnTheClock()
    {
        FakeCamera camera;
        camera.Offer({kVga30});
        ManualClock clock;
        std::vector<QImage> film;
        for (int n = 0; n < 6; ++n) {
            QImage picture(2, 2, QImage::Format_RGB32);
            picture.fill(qRgb(n, 0, 0));
            film.push_back(picture);
        }
        QSignalSpy frames(&camera, &CameraDevice::FrameArrived);
        const auto last = [&] { return qRed(frames.last().at(0).value<CameraFrame>().Picture().pixel(0, 0)); };
        camera.Start();
        camera.PlayFrames(clock, film, 100);
        QVERIFY(camera.DeliverDueFrames());  // picture 0, due at once
        QCOMPARE(last(), 0);
        QVERIFY(!camera.DeliverDueFrames());
        clock.Advance(250);  // 1 and 2 due: 1 is overtaken
        QVERIFY(camera.DeliverDueFrames());
        QCOMPARE(last(), 2);
        camera.Stop();
        clock.Advance(100);  // 3 falls due while stopped
        QVERIFY(!camera.DeliverDueFrames());
        camera.Start();
        QVERIFY(!camera.DeliverDueFrames());
        clock.Advance(100);
        QVERIFY(camera.DeliverDueFrames());
        QCOMPARE(last(), 4);
        clock.Advance(1000);  // the film ends with picture 5
        QVERIFY(camera.DeliverDueFrames());
        QCOMPARE(last(), 5);
        QVERIFY(!camera.DeliverDueFrames());
        QCOMPARE(frames.count(), 4);
    }
};

QTEST_MAIN(TestCameraPort)
#include "test_camera_port.moc"
