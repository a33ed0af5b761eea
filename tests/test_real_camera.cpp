// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The game against a real camera: a PipeWire video source that Qt lists
// exactly as it lists a webcam, plugged in and pulled out by the test.
#include "assets/asset_names.h"
#include "camera/face_detector.h"
#include "camera/qt_camera_device.h"
#include "doll/doll_layers.h"
#include "ui/picture_rectangle.h"
#include "ui/settings_screen.h"
#include "ui/text_label.h"
#include "ui/tools_layer.h"
#include "ui/value_controls.h"
#include "support/pipewire_cameras.h"
#include "support/play_fixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrameFormat>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kBoundMs = 20'000;

// Runs the game thread's events until `done` or the bound.
template <typename Done>
bool RunEventsUntil(Done done, int ms = kBoundMs)
{
    const QDeadlineTimer bound(ms);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

bool Listed(const QString& camera)
{
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        if (device.description() == camera)
            return true;
    return false;
}

// Anything but black in the picture.
bool ShowsSomething(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (qGray(rgb.pixel(x, y)) > 64)
                return true;
    return false;
}

// The light and the dark part of `area` in the picture, each by its median
// colour: the few pixels of a blurred or ringing edge do not move it.
std::pair<QRgb, QRgb> LightAndDark(const QImage& picture, const QRect& area)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const QRect inside = area & rgb.rect();
    std::vector<int> channels[2][3];
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb pixel = rgb.pixel(x, y);
            auto& part = channels[qGray(pixel) > 127 ? 0 : 1];
            part[0].push_back(qRed(pixel));
            part[1].push_back(qGreen(pixel));
            part[2].push_back(qBlue(pixel));
        }
    const auto median = [](std::vector<int>& levels) {
        if (levels.empty())
            return -1;
        std::nth_element(levels.begin(), levels.begin() + levels.size() / 2, levels.end());
        return levels[levels.size() / 2];
    };
    QRgb parts[2];
    for (int i = 0; i < 2; ++i)
        parts[i] = qRgb(median(channels[i][0]), median(channels[i][1]), median(channels[i][2]));
    return {parts[0], parts[1]};
}

// Every channel within `levels` of `want`.
bool Near(QRgb have, QRgb want, int levels)
{
    return std::abs(qRed(have) - qRed(want)) <= levels && std::abs(qGreen(have) - qGreen(want)) <= levels
           && std::abs(qBlue(have) - qBlue(want)) <= levels;
}

QString Rgb(QRgb pixel)
{
    return QStringLiteral("(%1, %2, %3)").arg(qRed(pixel)).arg(qGreen(pixel)).arg(qBlue(pixel));
}

// Reads the game's output until `line` shows, for at most `ms`.
bool WaitForOutput(QProcess& game, const char* line, QByteArray& output, int ms = kBoundMs)
{
    const QDeadlineTimer bound(ms);
    while (!output.contains(line) && !bound.hasExpired() && game.state() != QProcess::NotRunning) {
        game.waitForReadyRead(100);
        output += game.readAll();
    }
    return output.contains(line);
}

// Counts the frames the camera delivers, and the distinct pictures among them.
struct FrameCount {
    explicit FrameCount(CameraDevice& camera)
    {
        QObject::connect(&camera, &CameraDevice::FrameArrived, &context, [this](const CameraFrame& arrived) {
            const QImage frame = arrived.Picture();
            ++frames;
            if (frame.cacheKey() != last && frame != previous)
                ++changes;
            last = frame.cacheKey();
            previous = frame;
        });
    }
    // Whether the picture changes five more times within the bound; the frames that came meanwhile go in `came`.
    bool Moves(int* came)
    {
        const int changes_before = changes;
        const int frames_before = frames;
        const bool moved = RunEventsUntil([&] { return changes >= changes_before + 5; });
        *came = frames - frames_before;
        return moved;
    }
    QObject context;
    int frames = 0;
    int changes = 0;
    qint64 last = 0;
    QImage previous;
};

// The game in play on the cases' camera, its frames counted from the start,
// camera mode still off. Taken apart by each case: auto& [camera, count, f, mode] = play.
struct CameraPlay {
    explicit CameraPlay(QtCameraDevice& device, FaceFinder* faces = nullptr)
        : camera(device), count(device), f(QString(), &device, faces), mode(f.probe().camera())
    {}
    // Play with the hint over, once camera mode has the camera's capture settings.
    bool Entered()
    {
        f.EnterGameWithoutHint();
        return RunEventsUntil([&] { return mode.HasCaptureSettings(); });
    }
    QtCameraDevice& camera;
    FrameCount count;
    PlayFixture f;
    CameraMode& mode;
};

// Counts the camera's own log lines that say `words`.
class CameraLines {
public:
    explicit CameraLines(const char* words)
    {
        words_ = words;
        count_ = 0;
        previous_ = qInstallMessageHandler(&CameraLines::Handle);
    }
    ~CameraLines() { qInstallMessageHandler(previous_); }
    int count() const { return count_; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (context.category && QByteArray(context.category) == "curlywink.camera" && text.contains(words_))
            ++count_;
        previous_(type, context, text);
    }
    static inline const char* words_ = nullptr;
    static inline int count_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

}  // namespace

class RealCameraTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = PipeWireCameras::MissingPieces();
        if (!missing.isEmpty())
            QSKIP(qPrintable(QStringLiteral("no PipeWire cameras to be had; missing: ") + missing));
        cameras_ = std::make_unique<PipeWireCameras>();
        QVERIFY2(cameras_->Start(), qPrintable(cameras_->Error()));
        cameras_->PointThisProcessHere();
        // One camera device for every case, as the game has one: it sees each camera
        // go, and Qt goes on listing a camera pulled out (until the process ends)
        // beside the ones plugged in later.
        camera_ = std::make_unique<QtCameraDevice>();
    }

    // A case that failed half way leaves no camera plugged in for the next one.
    void cleanup()
    {
        if (cameras_)
            QVERIFY2(cameras_->UnplugAll(), qPrintable(cameras_->Error()));
    }

    // Guards the crash entering camera mode with a camera plugged in after the start:
    // its format must go in while it is stopped and out of its session, never into a
    // starting pipeline. Each round enters camera mode, sees the picture move, takes a
    // photo, goes back to the live picture and leaves.
    void cameraPluggedInAfterTheStart()
    {
        // Qt keeps a camera it has once listed (it lists each twice and forgets one):
        // this process must not have seen one yet.
        QStringList seen;
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            seen << device.description();
        QVERIFY2(seen.isEmpty(), qPrintable(QStringLiteral("a camera is listed before the test plugs one in: ")
                                            + seen.join(QStringLiteral(", "))));
        CameraPlay play(*camera_);
        auto& [camera, count, f, mode] = play;
        f.EnterGameWithoutHint();
        QVERIFY(!mode.HasCaptureSettings());
        QVERIFY2(cameras_->Plug(QStringLiteral("late")), qPrintable(cameras_->Error()));
        QVERIFY(RunEventsUntil([&] { return mode.HasCaptureSettings(); }));
        for (int round = 0; round < 3; ++round) {
            mode.CameraIconRectangleClick();
            f.clock.Advance(600);
            QCOMPARE(f.probe().camera_mode(), true);
            int came = 0;
            QVERIFY2(count.Moves(&came), qPrintable(QStringLiteral("%1 frames in round %2").arg(came).arg(round + 1)));
            // The ball, white on black, is drawn into the background picture.
            QVERIFY(ShowsSomething(f.probe().background()->bitmap()));
            mode.TakePhoto();
            QVERIFY(!camera.IsActive());
            QCOMPARE(mode.photo_taken, true);
            mode.TakePhoto();
            QVERIFY(camera.IsActive());
            QVERIFY2(count.Moves(&came), qPrintable(QStringLiteral("%1 frames after the photo").arg(came)));
            mode.CameraIconRectangleClick();
            f.clock.Advance(600);
            QCOMPARE(f.probe().camera_mode(), false);
            QVERIFY(!camera.IsActive());
        }
        QVERIFY2(cameras_->Unplug(QStringLiteral("late")), qPrintable(cameras_->Error()));
    }

    // Guards the freeze at the start: with a camera present, the game's own look
    // for cameras must not lock up its event loop when the camera list changes.
    void gameWithACameraStaysLive()
    {
        QCOMPARE(PlugIn(QStringLiteral("webcam")), QString());
        QTemporaryDir config;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), cameras_->RuntimeFolder());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("curlywink.*=true;qt.multimedia*=false"));
        QProcess game;
        game.setProcessEnvironment(env);
        game.setProcessChannelMode(QProcess::MergedChannels);
        game.start(QStringLiteral(CURLYWINK_TEST_BINARY), {});
        QByteArray output;
        QVERIFY2(WaitForOutput(game, "The outfit is saved on SIGTERM", output), output.constData());
        // The freeze came a second after the window: the game must still be there and answer
        // a request to end, taken up by its event loop, well after that.
        WaitForOutput(game, "never printed", output, 4000);
        QVERIFY2(game.state() == QProcess::Running, output.constData());
        QCOMPARE(::kill(pid_t(game.processId()), SIGTERM), 0);
        const bool ended = game.waitForFinished(10'000);
        output += game.readAll();
        if (!ended) {
            game.kill();
            game.waitForFinished(5000);
        }
        QVERIFY2(ended, ("the game no longer answers with a camera present\n" + output).constData());
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
        QFile saved(QDir(config.path()).filePath(QStringLiteral("Tavenkor/Curlywink.ini")));
        QVERIFY2(saved.open(QIODevice::ReadOnly) && saved.readAll().contains("selected_hairstyle=15\n"),
                 output.constData());
        QVERIFY2(cameras_->Unplug(QStringLiteral("webcam")), qPrintable(cameras_->Error()));
    }

    // Guards the first look for cameras, which runs off the game's thread: when
    // it comes back the game reads the camera's resolutions again by itself.
    void resolutionsReadWhenTheListComes()
    {
        QCOMPARE(PlugIn(QStringLiteral("early")), QString());
        QtCameraDevice camera;  // its own: its first look is under test
        PlayFixture f(QString(), &camera);
        f.EnterGameWithoutHint();
        QVERIFY(RunEventsUntil([&] { return !f.probe().resolutions().camera_resolutions().empty(); }));
        QVERIFY(f.probe().camera().HasCaptureSettings());
        QCOMPARE(f.probe().resolutions().camera_resolution_labels().value(0),
                 QStringLiteral("Camera width = 640, height = 480"));
        QVERIFY2(cameras_->Unplug(QStringLiteral("early")), qPrintable(cameras_->Error()));
    }

    // Guards a camera pulled out during the preview: camera mode leaves by its own
    // steps (the doll's face back, the camera icon off) with one line said, the
    // resolutions are read again, and the camera put back can be turned on again.
    void lostCameraLeavesCameraModeAndComesBack()
    {
        QCOMPARE(PlugIn(QStringLiteral("lost")), QString());
        CameraPlay play(*camera_);
        auto& [camera, count, f, mode] = play;
        QVERIFY(play.Entered());
        const CameraLines lost_lines("pulled out");
        for (int round = 1; round <= 2; ++round) {
            mode.CameraIconRectangleClick();
            f.clock.Advance(600);
            QCOMPARE(f.probe().camera_mode(), true);
            int came = 0;
            QVERIFY2(count.Moves(&came), qPrintable(QStringLiteral("round %1: %2 frames").arg(round).arg(came)));
            QVERIFY2(cameras_->Unplug(QStringLiteral("lost")), qPrintable(cameras_->Error()));
            QVERIFY(RunEventsUntil([&] { return !f.probe().camera_mode(); }));
            QVERIFY(!camera.IsActive());
            QVERIFY(f.probe().doll().layer(DollLayerId::face)->isVisible());
            QVERIFY(SamePicture(f.probe().icon(IconId::camera)->bitmap(), f.PackPicture(asset_name::camera_icon_off)));
            QVERIFY(RunEventsUntil([&] { return f.probe().resolutions().camera_resolutions().empty(); }));
            QCOMPARE(lost_lines.count(), round);
            QVERIFY2(cameras_->Plug(QStringLiteral("lost")), qPrintable(cameras_->Error()));
            QVERIFY(RunEventsUntil([&] {
                return mode.HasCaptureSettings() && !f.probe().resolutions().camera_resolutions().empty();
            }));
            f.clock.Advance(600);
        }
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QCOMPARE(f.probe().camera_mode(), true);
        int came = 0;
        QVERIFY2(count.Moves(&came), qPrintable(QStringLiteral("back: %1 frames").arg(came)));
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY(!camera.IsActive());
        QVERIFY2(cameras_->Unplug(QStringLiteral("lost")), qPrintable(cameras_->Error()));
    }

    // Guards the settings screen with no camera at its opening: "Camera not available"
    // and the bar follow the camera list while the screen is up.
    void settingsScreenFollowsTheCameraList()
    {
        QtCameraDevice& camera = *camera_;
        PlayFixture f(QString(), &camera);
        f.EnterGameWithoutHint();
        QVERIFY(RunEventsUntil([&] { return f.probe().camera().camera_ready; }));
        // The camera is never started here: its going ends nothing, and nothing says it did.
        const CameraLines lost_lines("pulled out");
        f.ToggleTools();
        f.TapIcon(IconId::settings);
        QCOMPARE(f.probe().screen(), Screen::settings);
        TextLabel* label = f.probe().tools().CameraResolutionsLabel();
        TrackBar& bar = *f.probe().tools().SettingsTrackBar(ToolsControl::camera_resolutions_track_bar);
        QVERIFY(RunEventsUntil([&] { return label->Text() == QLatin1String(SettingsScreen::camera_not_available); }));
        QVERIFY(!bar.isEnabled());
        QVERIFY2(cameras_->Plug(QStringLiteral("settings")), qPrintable(cameras_->Error()));
        QVERIFY2(RunEventsUntil([&] { return label->Text() == QStringLiteral("Camera width = 640, height = 480"); }),
                 qPrintable(label->Text()));
        QVERIFY(bar.isEnabled());
        QVERIFY2(cameras_->Unplug(QStringLiteral("settings")), qPrintable(cameras_->Error()));
        QVERIFY2(RunEventsUntil([&] { return label->Text() == QLatin1String(SettingsScreen::camera_not_available); }),
                 qPrintable(label->Text()));
        QVERIFY(!bar.isEnabled());
        QCOMPARE(lost_lines.count(), 0);
    }

    // Guards each pixel format a webcam sends: camera mode shows the moving picture
    // in true colours, the ball's and the ground's within a few levels. A JPEG's
    // levels are full range, where white and black would look right read either
    // way: that camera's ball and ground are coloured, and mid-dark.
    void framesInEachPixelFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QRgb>("ball");
        QTest::addColumn<QRgb>("ground");
        QTest::addColumn<QVideoFrameFormat::PixelFormat>("listed");
        using F = QVideoFrameFormat;
        QTest::newRow("YUY2") << QStringLiteral("YUY2") << qRgb(255, 255, 255) << qRgb(0, 0, 0) << F::Format_YUYV;
        QTest::newRow("NV12") << QStringLiteral("NV12") << qRgb(255, 255, 255) << qRgb(0, 0, 0) << F::Format_NV12;
        // Qt decodes it with GStreamer's jpegdec, into full-range I420.
        QTest::newRow("MJPG") << QStringLiteral("MJPG") << qRgb(230, 200, 60) << qRgb(30, 40, 90) << F::Format_Jpeg;
    }
    void framesInEachPixelFormat()
    {
        QFETCH(QString, format);
        QFETCH(QRgb, ball);
        QFETCH(QRgb, ground);
        QFETCH(QVideoFrameFormat::PixelFormat, listed);
        const QString name = QStringLiteral("format-") + format;
        PipeWireCameras::Stream stream;
        stream.pixel_format = format;
        stream.foreground = ball;
        stream.background = ground;
        QCOMPARE(PlugIn(name, stream), QString());
        for (const QCameraDevice& device : QMediaDevices::videoInputs())
            if (device.description() == name)
                for (const QCameraFormat& offered : device.videoFormats())
                    QCOMPARE(offered.pixelFormat(), listed);
        CameraPlay play(*camera_);
        auto& [camera, count, f, mode] = play;
        QVERIFY(play.Entered());
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY2(RunEventsUntil([&] { return count.changes >= 5; }),
                 qPrintable(QStringLiteral("%1 frames, %2 changes\n").arg(count.frames).arg(count.changes)
                            + cameras_->Logs()));
        const QImage shown = f.probe().background()->bitmap();
        QVERIFY(ShowsSomething(shown));
        const auto [shown_ball, shown_ground] = LightAndDark(shown, mode.camera_rects.camera_draw_rect.toAlignedRect());
        QVERIFY2(Near(shown_ball, ball, 4), qPrintable(QStringLiteral("the ball is ") + Rgb(shown_ball)));
        QVERIFY2(Near(shown_ground, ground, 4), qPrintable(QStringLiteral("the ground is ") + Rgb(shown_ground)));
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY(!camera.IsActive());
        QVERIFY2(cameras_->Unplug(name), qPrintable(cameras_->Error()));
    }

    // Guards camera mode in a portrait window: the frames come and fill the
    // window's height, centred, at the frame's own proportions.
    void cameraModeInTheNarrowLayout()
    {
        QCOMPARE(PlugIn(QStringLiteral("narrow")), QString());
        CameraPlay play(*camera_);
        auto& [camera, count, f, mode] = play;
        f.form().resize(600, 900);
        QCoreApplication::processEvents();
        QCOMPARE(f.probe().layout_state().narrow_layout, 1);
        QVERIFY(play.Entered());
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY2(RunEventsUntil([&] { return count.changes >= 5; }), qPrintable(QString::number(count.frames)));
        QVERIFY(ShowsSomething(f.probe().background()->bitmap()));
        // The drawn rectangle is in the background picture's pixels: into the window's.
        const QImage shown = f.probe().background()->bitmap();
        const QRectF plane = f.probe().background()->sceneBoundingRect();
        const QRectF drawn = mode.camera_rects.camera_draw_rect;
        QVERIFY(!drawn.isEmpty() && !shown.isNull());
        const QRectF in_scene(plane.left() + drawn.left() * plane.width() / shown.width(),
                              plane.top() + drawn.top() * plane.height() / shown.height(),
                              drawn.width() * plane.width() / shown.width(),
                              drawn.height() * plane.height() / shown.height());
        const QRect in_window = f.form().mapFromScene(in_scene).boundingRect();
        const QRect window = f.form().viewport()->rect();
        // The frame fills the window's height and is centred in it; the square
        // background reaches past a portrait window, so its sides are cut there.
        const QString where = QStringLiteral("drawn at %1, %2, %3 x %4 in %5 x %6")
                                  .arg(in_window.x())
                                  .arg(in_window.y())
                                  .arg(in_window.width())
                                  .arg(in_window.height())
                                  .arg(window.width())
                                  .arg(window.height());
        QVERIFY2(std::abs(in_window.top() - window.top()) <= 2 && std::abs(in_window.bottom() - window.bottom()) <= 2,
                 qPrintable(where));
        QVERIFY2(std::abs(in_window.center().x() - window.center().x()) <= 2 && in_window.left() <= window.left()
                     && in_window.right() >= window.right(),
                 qPrintable(where));
        QVERIFY(std::abs(mode.camera_rects.camera_frame_rect.width() * drawn.height()
                         - mode.camera_rects.camera_frame_rect.height() * drawn.width())
                <= 0.02 * drawn.width() * drawn.height());
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY(!camera.IsActive());
        QVERIFY2(cameras_->Unplug(QStringLiteral("narrow")), qPrintable(cameras_->Error()));
    }

    // Guards two cameras: Qt says of neither where it faces (PipeWire does not
    // tell it), so the switch-camera icon must still take the other one. Each
    // camera shows a colour of its own.
    void switchBetweenTwoCameras()
    {
        PipeWireCameras::Stream red;
        red.pattern = QStringLiteral("red");
        PipeWireCameras::Stream blue;
        blue.pattern = QStringLiteral("blue");
        QCOMPARE(PlugIn(QStringLiteral("red"), red), QString());
        QCOMPARE(PlugIn(QStringLiteral("blue"), blue), QString());
        CameraPlay play(*camera_);
        auto& [camera, count, f, mode] = play;
        QVERIFY(play.Entered());
        const auto shows = [&](QRgb colour) {
            const int frames = count.frames;
            return RunEventsUntil([&] {
                return count.frames >= frames + 3 && !count.previous.isNull()
                       && Near(count.previous.pixel(count.previous.rect().center()), colour, 8);
            });
        };
        const QRgb colours[2] = {qRgb(255, 0, 0), qRgb(0, 0, 255)};
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY(RunEventsUntil([&] { return count.frames >= 3; }));
        const int first = Near(count.previous.pixel(count.previous.rect().center()), colours[0], 8) ? 0 : 1;
        QVERIFY2(shows(colours[first]), qPrintable(Rgb(count.previous.pixel(count.previous.rect().center()))));
        for (int side : {1 - first, first}) {
            mode.SwitchFrontAndBackCameraIconRectangleClick();
            QVERIFY(camera.IsActive());
            QVERIFY2(shows(colours[side]), qPrintable(Rgb(count.previous.pixel(count.previous.rect().center()))));
        }
        QCOMPARE(camera.Facing(), CameraFacing::front);
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY(!camera.IsActive());
        QVERIFY2(cameras_->Unplug(QStringLiteral("red")), qPrintable(cameras_->Error()));
        QVERIFY2(cameras_->Unplug(QStringLiteral("blue")), qPrintable(cameras_->Error()));
    }

    // Guards the photo of a child in front of a real camera: the astronaut's
    // portrait, published as the camera's picture, is fitted, her eyes into the
    // doll's eyes box.
    void photoOfAFaceIsFitted()
    {
        const QString photo = QStringLiteral(CURLYWINK_TEST_PHOTO);
        if (!QFile::exists(photo))
            QSKIP("the test photograph could not be fetched (see its .error file beside it)");
        PipeWireCameras::Stream stream;
        stream.picture = photo;
        QCOMPARE(PlugIn(QStringLiteral("portrait"), stream), QString());
        DlibFaceFinder faces;
        CameraPlay play(*camera_, &faces);
        auto& [camera, count, f, mode] = play;
        QVERIFY(play.Entered());
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY2(RunEventsUntil([&] { return count.frames >= 3; }), qPrintable(QString::number(count.frames)));
        mode.TakePhoto();
        QVERIFY(!camera.IsActive());
        QVERIFY(RunEventsUntil([&] { return !mode.SearchingForAFace(); }));
        QVERIFY(mode.face_found);
        // Looked for again in the fitted photo, her eyes are where the doll's are.
        const std::vector<DetectedFace> fitted = faces.DetectFacesFromImage(f.probe().background()->bitmap());
        QCOMPARE(fitted.size(), std::size_t(1));
        const QRectF eyes_box = mode.SnapshotGeometry().eyes_box;
        const QPointF between = (fitted.front().left_eye + fitted.front().right_eye) / 2;
        QVERIFY2(eyes_box.contains(between),
                 qPrintable(QStringLiteral("eyes at %1, %2; the doll's eyes box %3, %4, %5 x %6")
                                .arg(between.x())
                                .arg(between.y())
                                .arg(eyes_box.x())
                                .arg(eyes_box.y())
                                .arg(eyes_box.width())
                                .arg(eyes_box.height())));
        mode.CameraIconRectangleClick();
        f.clock.Advance(600);
        QVERIFY2(cameras_->Unplug(QStringLiteral("portrait")), qPrintable(cameras_->Error()));
    }

private:
    // Plugs the camera in and waits for Qt to list it: empty, or what went wrong.
    QString PlugIn(const QString& name, const PipeWireCameras::Stream& stream = {})
    {
        if (!cameras_->Plug(name, stream))
            return cameras_->Error();
        if (!RunEventsUntil([&] { return Listed(name); }))
            return name + QStringLiteral(" is plugged in but not listed");
        return {};
    }

    std::unique_ptr<PipeWireCameras> cameras_;
    std::unique_ptr<QtCameraDevice> camera_;
};

QTEST_MAIN(RealCameraTest)
#include "test_real_camera.moc"
