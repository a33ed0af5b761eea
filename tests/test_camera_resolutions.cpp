// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_resolutions.h"
#include "support/fake_camera.h"

#include <QTest>

#include <cmath>
#include <limits>

using Settings = std::vector<CameraCaptureSetting>;
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(CameraCaptureSetting)

namespace {

const CameraCaptureSetting kVga15{640, 480, 15, 15};
const CameraCaptureSetting kVga30{640, 480, 30, 30};
const CameraCaptureSetting kHd{1280, 720, 30, 30};
const CameraCaptureSetting kHd10{1280, 720, 10, 10};
const CameraCaptureSetting kFullHd{1920, 1080, 30, 30};
const CameraCaptureSetting kUhd{3840, 2160, 30, 30};
const CameraCaptureSetting kNoVga{0, 0, 0, 0};
const Settings kExample{kVga15, kVga30, kHd, kFullHd, kUhd};

QStringList SettingCalls(const QStringList& calls)
{
    return calls.filter(QStringLiteral("setting"));
}

}  // namespace

class TestCameraResolutions : public QObject {
    Q_OBJECT

private slots:
    // Guards the resolution list and the preferred setting: heights up to 1080, each size
    // once at its highest rate, in order of first appearance, 640 x 480 preferred also when
    // it is listed once.
    void listAndPreferred_data()
    {
        QTest::addColumn<Settings>("offered");
        QTest::addColumn<Settings>("list");
        QTest::addColumn<CameraCaptureSetting>("preferred");
        const CameraCaptureSetting none{640, 480, 0, 0};
        QTest::newRow("example camera") << kExample << Settings{kVga30, kHd, kFullHd} << kVga30;
        QTest::newRow("640 x 480 listed once")
            << Settings{kHd, kVga30, kFullHd} << Settings{kHd, kVga30, kFullHd} << kVga30;
        // A device lists one size once per pixel format: the bar shows it once.
        QTest::newRow("several pixel formats of one size")
            << Settings{kHd10, kVga30, kHd, kVga30, kHd, kHd10} << Settings{kHd, kVga30} << kVga30;
        QTest::newRow("no 640 x 480") << Settings{kHd, kFullHd} << Settings{kHd, kFullHd} << none;
        QTest::newRow("only above 1080") << Settings{kUhd} << Settings{} << none;
        QTest::newRow("no camera") << Settings{} << Settings{} << none;
    }
    void listAndPreferred()
    {
        QFETCH(Settings, offered);
        QFETCH(Settings, list);
        QFETCH(CameraCaptureSetting, preferred);
        QCOMPARE(CameraResolutionList(offered), list);
        QCOMPARE(PreferredCaptureSetting(offered), preferred);

        FakeCamera camera;
        camera.Offer(offered);
        CameraModeState mode;
        CameraResolutions resolutions(camera, mode);
        resolutions.GetCameraAllResolutions();
        QCOMPARE(resolutions.camera_resolutions(), list);
        QCOMPARE(resolutions.preferred_capture_setting(), preferred);
        QCOMPARE(resolutions.camera_capture_settings(), offered);
        QCOMPARE(resolutions.camera_resolution_labels().size(), qsizetype(list.size()));
    }

    // Guards the labels' wording and order, and the bar's direction: its right end is 640 x 480.
    void exampleCameraLabelsAndBar()
    {
        FakeCamera camera;
        camera.Offer(kExample);
        CameraModeState mode;
        CameraResolutions resolutions(camera, mode);
        const QStringList labels = resolutions.ResolutionLabels();
        QCOMPARE(labels, (QStringList{"Camera width = 640, height = 480", "Camera width = 1280, height = 720",
                                      "Camera width = 1920, height = 1080"}));
        const int count = int(labels.size());
        QCOMPARE(CameraResolutionIndex(count - 1, count), 0);  // right end of 0 .. 2
        QCOMPARE(CameraResolutionIndex(0, count), 2);
    }

    // Guards the bar's index rule on odd values: rounding and clamping, never out of the list.
    void barIndex_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("middle") << 1.0 << 3 << 1;
        QTest::newRow("rounds down") << 1.4 << 3 << 1;
        QTest::newRow("rounds up") << 1.6 << 3 << 0;
        QTest::newRow("past the right end") << 7.0 << 3 << 0;
        QTest::newRow("past the left end") << -4.0 << 3 << 2;
        QTest::newRow("huge") << 1e300 << 3 << 0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 3 << 0;
        QTest::newRow("one entry") << 0.0 << 1 << 0;
        QTest::newRow("empty list") << 0.0 << 0 << 0;
    }
    void barIndex()
    {
        QFETCH(double, value);
        QFETCH(int, count);
        QFETCH(int, index);
        QCOMPARE(CameraResolutionIndex(value, count), index);
    }

    // Guards the setting put in force: the preferred one while nothing is chosen (also for a
    // camera listing 640 x 480 once), the camera's own without 640 x 480, nothing without a
    // camera; and each only once over many layouts (a new setting restarts the stream).
    void settingInForce_data()
    {
        QTest::addColumn<Settings>("offered");
        QTest::addColumn<CameraCaptureSetting>("in_force");
        QTest::addColumn<QStringList>("setting_calls");
        QTest::newRow("example camera") << kExample << kVga30 << QStringList{"setting 640x480@30-30"};
        QTest::newRow("640 x 480 listed once")
            << Settings{kHd, kVga30} << kVga30 << QStringList{"setting 640x480@30-30"};
        QTest::newRow("already in force") << Settings{kVga30, kHd} << kVga30 << QStringList{};
        QTest::newRow("no 640 x 480") << Settings{kHd, kFullHd} << kHd << QStringList{};
        QTest::newRow("no camera") << Settings{} << CameraCaptureSetting{} << QStringList{};
    }
    void settingInForce()
    {
        QFETCH(Settings, offered);
        QFETCH(CameraCaptureSetting, in_force);
        QFETCH(QStringList, setting_calls);
        FakeCamera camera;
        camera.Offer(offered);
        CameraModeState mode;
        CameraResolutions resolutions(camera, mode);
        QCOMPARE(resolutions.GetCameraAllResolutions(), !setting_calls.isEmpty());
        for (int layout = 0; layout < 5; ++layout)
            QVERIFY(!resolutions.SetDefaultOrCustomCameraResolution());
        QCOMPARE(camera.CurrentSetting(), in_force);
        QCOMPARE(SettingCalls(camera.calls), setting_calls);
    }

    // Guards the player's choice: it stays in force over later layouts, put there once,
    // and a camera that kept its own setting is not told again and again.
    void chosenSettingStaysAndIsAppliedOnce()
    {
        FakeCamera camera;
        camera.Offer(kExample);
        CameraModeState mode;
        CameraResolutions resolutions(camera, mode);
        resolutions.GetCameraAllResolutions();
        resolutions.ApplyResolution(1);
        QCOMPARE(mode.use_default_resolution, 0);
        QCOMPARE(resolutions.chosen_capture_setting(), kHd);
        for (int layout = 0; layout < 4; ++layout)
            QVERIFY(!resolutions.SetDefaultOrCustomCameraResolution());
        QCOMPARE(camera.CurrentSetting(), kHd);
        QCOMPARE(SettingCalls(camera.calls), (QStringList{"setting 640x480@30-30", "setting 1280x720@30-30"}));

        // Nothing chosen yet but the flag says otherwise (an odd settings file): the camera keeps its own.
        FakeCamera other;
        other.Offer({kHd, kVga30});
        CameraModeState odd;
        odd.use_default_resolution = 0;
        CameraResolutions none_chosen(other, odd);
        QVERIFY(!none_chosen.GetCameraAllResolutions());
        QCOMPARE(other.CurrentSetting(), kHd);
        QVERIFY(SettingCalls(other.calls).isEmpty());
    }

    // Guards the read-back: a camera that refuses the preferred setting is not reported changed.
    void refusedSettingIsNotAChange()
    {
        class Stubborn final : public CameraDevice {
        public:
            bool Available() const override { return true; }
            std::vector<CameraCaptureSetting> CaptureSettings() const override { return {kHd, kVga30}; }
            CameraCaptureSetting CurrentSetting() const override { return kHd; }
            void SetCurrentSetting(const CameraCaptureSetting&) override { ++asked; }
            void Start() override {}
            void Stop() override {}
            bool IsActive() const override { return false; }
            CameraFacing Facing() const override { return CameraFacing::front; }
            void SetFacing(CameraFacing) override {}
            int asked = 0;
        } camera;
        CameraModeState mode;
        CameraResolutions resolutions(camera, mode);
        QVERIFY(!resolutions.GetCameraAllResolutions());
        QCOMPARE(camera.asked, 1);
    }
};

QTEST_MAIN(TestCameraResolutions)
#include "test_camera_resolutions.moc"
