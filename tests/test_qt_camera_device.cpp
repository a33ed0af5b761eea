// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_resolutions.h"
#include "camera/qt_camera_device.h"

#include <QDeadlineTimer>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

using Formats = std::vector<CameraFormat>;
using Settings = std::vector<CameraCaptureSetting>;
using Positions = std::vector<CameraPosition>;
using Entries = std::vector<CameraListEntry>;
using Indices = std::vector<int>;
Q_DECLARE_METATYPE(Formats)
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(Positions)
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Indices)
Q_DECLARE_METATYPE(std::vector<Entries>)
Q_DECLARE_METATYPE(std::vector<Indices>)
Q_DECLARE_METATYPE(CameraCaptureSetting)
Q_DECLARE_METATYPE(CameraFacing)

namespace {

using K = CameraPixelKind;
constexpr auto kBound = std::chrono::seconds(20);

// A picture that carries its number, to tell which one arrived.
QImage Numbered(int n)
{
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(qRgb(n & 0xff, (n >> 8) & 0xff, 7));
    return picture;
}

int NumberOf(const QImage& picture)
{
    const QRgb pixel = picture.pixel(0, 0);
    return qRed(pixel) | (qGreen(pixel) << 8);
}

// Counts the deliveries posted to the slot (queued calls on the game's thread).
class PostedCalls final : public QObject {
public:
    int count = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MetaCall)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

// Runs the game thread's events until `done` or the bound; never sleeps.
template <typename Done>
bool RunEventsUntil(Done done)
{
    const QDeadlineTimer bound(std::chrono::duration_cast<std::chrono::milliseconds>(kBound));
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// A video frame as a sink gives it, in bytes X, R, G, B.
QVideoFrame FilledFrame(QSize size, QRgb colour)
{
    QVideoFrame frame(QVideoFrameFormat(size, QVideoFrameFormat::Format_XRGB8888));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int y = 0; y < size.height(); ++y) {
            uchar* pixel = frame.bits(0) + y * frame.bytesPerLine(0);
            for (int x = 0; x < size.width(); ++x, pixel += 4) {
                pixel[0] = 0xff;
                pixel[1] = uchar(qRed(colour));
                pixel[2] = uchar(qGreen(colour));
                pixel[3] = uchar(qBlue(colour));
            }
        }
        frame.unmap();
    }
    return frame;
}

}  // namespace

class TestQtCameraDevice : public QObject {
    Q_OBJECT

private slots:
    // Guards the device's list: a size and rates offered in several pixel formats is one
    // setting, in the device's order; formats without a size are left out.
    void settingsOfFormats_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<Settings>("settings");
        QTest::newRow("one size, three pixel formats")
            << Formats{{640, 480, 30, 30, K::jpeg}, {640, 480, 30, 30, K::yuv}, {640, 480, 30, 30, K::rgb}}
            << Settings{{640, 480, 30, 30}};
        QTest::newRow("order of first appearance") << Formats{
            {1280, 720, 10, 10, K::yuv},
            {640, 480, 30, 30, K::yuv},
            {1280, 720, 30, 30, K::jpeg},
            {1280, 720, 10, 10, K::jpeg}} << Settings{{1280, 720, 10, 10}, {640, 480, 30, 30}, {1280, 720, 30, 30}};
        QTest::newRow("a range of rates is its own setting")
            << Formats{{640, 480, 5, 30, K::yuv}, {640, 480, 30, 30, K::yuv}}
            << Settings{{640, 480, 5, 30}, {640, 480, 30, 30}};
        QTest::newRow("no size") << Formats{{0, 0, 30, 30, K::yuv}, {640, -1, 30, 30, K::yuv}} << Settings{};
        QTest::newRow("nothing") << Formats{} << Settings{};
    }
    void settingsOfFormats()
    {
        QFETCH(Formats, formats);
        QFETCH(Settings, settings);
        QCOMPARE(CaptureSettingsOf(formats), settings);
    }

    // Guards the resolution bar on a device listing sizes per pixel format: each size once.
    void barShowsEachSizeOnceAcrossPixelFormats()
    {
        const Formats formats{{1920, 1080, 5, 5, K::yuv},   {640, 480, 30, 30, K::yuv},  {1920, 1080, 30, 30, K::jpeg},
                              {640, 480, 30, 30, K::jpeg},  {1280, 720, 10, 10, K::yuv}, {1280, 720, 30, 30, K::jpeg},
                              {3840, 2160, 30, 30, K::jpeg}};
        QCOMPARE(CameraResolutionList(CaptureSettingsOf(formats)),
                 (Settings{{1920, 1080, 30, 30}, {640, 480, 30, 30}, {1280, 720, 30, 30}}));
    }

    // Guards the format chosen for a setting: same size and rates, cheapest to convert.
    void cheapestFormat_data()
    {
        QTest::addColumn<Formats>("formats");
        QTest::addColumn<CameraCaptureSetting>("setting");
        QTest::addColumn<int>("index");
        const Formats three{{640, 480, 30, 30, K::jpeg}, {640, 480, 30, 30, K::yuv}, {640, 480, 30, 30, K::rgb}};
        QTest::newRow("rgb before yuv before jpeg") << three << CameraCaptureSetting{640, 480, 30, 30} << 2;
        QTest::newRow("yuv before jpeg") << Formats{{640, 480, 30, 30, K::jpeg}, {640, 480, 30, 30, K::yuv}}
                                         << CameraCaptureSetting{640, 480, 30, 30} << 1;
        QTest::newRow("jpeg before an unknown kind")
            << Formats{{640, 480, 30, 30, K::other}, {640, 480, 30, 30, K::jpeg}}
            << CameraCaptureSetting{640, 480, 30, 30} << 1;
        QTest::newRow("the rate decides: only jpeg runs at 30")
            << Formats{{1280, 720, 10, 10, K::yuv}, {1280, 720, 30, 30, K::jpeg}}
            << CameraCaptureSetting{1280, 720, 30, 30} << 1;
        QTest::newRow("first on a tie") << Formats{{640, 480, 30, 30, K::yuv}, {640, 480, 30, 30, K::yuv}}
                                        << CameraCaptureSetting{640, 480, 30, 30} << 0;
        QTest::newRow("not offered") << three << CameraCaptureSetting{640, 480, 15, 15} << -1;
        QTest::newRow("no formats") << Formats{} << CameraCaptureSetting{640, 480, 30, 30} << -1;
    }
    void cheapestFormat()
    {
        QFETCH(Formats, formats);
        QFETCH(CameraCaptureSetting, setting);
        QFETCH(int, index);
        QCOMPARE(CheapestFormatFor(formats, setting), index);
    }

    // Guards the cost order of Qt's pixel formats (MJPEG must be decoded first).
    void pixelKinds()
    {
        using F = QVideoFrameFormat;
        QCOMPARE(PixelKindOf(F::Format_XRGB8888), K::rgb);
        QCOMPARE(PixelKindOf(F::Format_BGRA8888), K::rgb);
        QCOMPARE(PixelKindOf(F::Format_YUYV), K::yuv);
        QCOMPARE(PixelKindOf(F::Format_NV12), K::yuv);
        QCOMPARE(PixelKindOf(F::Format_Jpeg), K::jpeg);
        QCOMPARE(PixelKindOf(F::Format_Invalid), K::other);
        QCOMPARE(PixelKindOf(F::Format_SamplerExternalOES), K::other);
        const CameraFormat format =
            CameraFormatOf(QCameraFormat());  // a null format: no size, never offered as a setting
        QVERIFY(CaptureSettingsOf({format}).empty());
    }

    // Guards the camera for a facing: the reported position first; of cameras that do not
    // say, the front is the default one and the back another; a single camera serves both.
    void cameraForFacing_data()
    {
        using P = CameraPosition;
        QTest::addColumn<Positions>("positions");
        QTest::addColumn<int>("default_index");
        QTest::addColumn<CameraFacing>("facing");
        QTest::addColumn<int>("index");
        QTest::newRow("front reported") << Positions{P::back, P::front} << 0 << CameraFacing::front << 1;
        QTest::newRow("back reported") << Positions{P::front, P::back} << 0 << CameraFacing::back << 1;
        QTest::newRow("single camera, back asked") << Positions{P::unspecified} << 0 << CameraFacing::back << 0;
        QTest::newRow("only a front one, back asked") << Positions{P::front} << 0 << CameraFacing::back << 0;
        QTest::newRow("unspecified: the default")
            << Positions{P::unspecified, P::unspecified} << 1 << CameraFacing::front << 1;
        QTest::newRow("no default known") << Positions{P::unspecified, P::unspecified} << -1 << CameraFacing::front << 0;
        QTest::newRow("unspecified: the back is another")
            << Positions{P::unspecified, P::unspecified} << 0 << CameraFacing::back << 1;
        QTest::newRow("unspecified, default second: the back is the first")
            << Positions{P::unspecified, P::unspecified} << 1 << CameraFacing::back << 0;
        QTest::newRow("only a front one reported: the back is another")
            << Positions{P::front, P::unspecified} << 0 << CameraFacing::back << 1;
        QTest::newRow("the default faces the back: the front is another")
            << Positions{P::back, P::unspecified} << 0 << CameraFacing::front << 1;
        QTest::newRow("default out of range") << Positions{P::unspecified} << 5 << CameraFacing::front << 0;
        QTest::newRow("no cameras") << Positions{} << -1 << CameraFacing::front << -1;
    }
    void cameraForFacing()
    {
        QFETCH(Positions, positions);
        QFETCH(int, default_index);
        QFETCH(CameraFacing, facing);
        QFETCH(int, index);
        QCOMPARE(CameraIndexForFacing(positions, default_index, facing), index);
    }

    // Guards the camera list: Qt lists one PipeWire camera twice under two numbers and
    // neither as the default; one camera is one entry, two webcams of one model are two.
    void oneEntryPerCamera_data()
    {
        using P = CameraPosition;
        const Formats vga{{640, 480, 30, 30, K::yuv}};
        const Formats hd{{1280, 720, 30, 30, K::yuv}};
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<Indices>("same_as");
        QTest::newRow("one PipeWire camera listed twice")
            << Entries{{"0", "webcam", P::unspecified, vga}, {"1", "webcam", P::unspecified, vga}} << Indices{0, 0};
        QTest::newRow("the same id") << Entries{{"/dev/video0", "webcam", P::unspecified, vga},
                                                {"/dev/video0", "webcam", P::unspecified, hd}}
                                     << Indices{0, 0};
        QTest::newRow("two webcams of one model")
            << Entries{{"/dev/video0", "webcam", P::unspecified, vga}, {"/dev/video2", "webcam", P::unspecified, vga}}
            << Indices{0, 1};
        QTest::newRow("front and back of one name")
            << Entries{{"0", "camera", P::front, vga}, {"1", "camera", P::back, vga}} << Indices{0, 1};
        QTest::newRow("other formats") << Entries{{"0", "webcam", P::unspecified, vga}, {"1", "webcam", P::unspecified, hd}}
                                       << Indices{0, 1};
        QTest::newRow("two cameras, each twice")
            << Entries{{"0", "front", P::unspecified, vga}, {"1", "back", P::unspecified, hd},
                       {"2", "front", P::unspecified, vga}, {"3", "back", P::unspecified, hd}}
            << Indices{0, 1, 0, 1};
        QTest::newRow("no cameras") << Entries{} << Indices{};
    }
    void oneEntryPerCamera()
    {
        QFETCH(Entries, entries);
        QFETCH(Indices, same_as);
        QCOMPARE(SameCameraIndices(entries), same_as);
    }

    // Guards a PipeWire camera pulled out and put back, as Qt lists it: one of its two
    // entries stays behind, never sending a frame; it is never offered again.
    void staleCopiesNeverOffered_data()
    {
        using P = CameraPosition;
        const Formats vga{{640, 480, 30, 30, K::yuv}};
        const auto cam = [&](const char* id) { return CameraListEntry{id, "webcam", P::unspecified, vga}; };
        using Lists = std::vector<Entries>;
        using Offers = std::vector<Indices>;
        QTest::addColumn<Lists>("lists");
        QTest::addColumn<Offers>("offers");
        QTest::newRow("plugged, pulled out, put back twice")
            << Lists{{}, {cam("0")}, {cam("0"), cam("1")}, {cam("1")}, {cam("1"), cam("2")}, {cam("1")},
                     {cam("1"), cam("3")}}
            << Offers{{}, {0}, {0}, {}, {1}, {}, {1}};
        QTest::newRow("two webcams of one model, one pulled out")
            << Lists{{cam("/dev/video0"), cam("/dev/video2")}, {cam("/dev/video2")},
                     {cam("/dev/video0"), cam("/dev/video2")}}
            << Offers{{0, 1}, {0}, {0, 1}};
        QTest::newRow("another camera stays")
            << Lists{{cam("0"), CameraListEntry{"1", "other", P::unspecified, vga}},
                     {CameraListEntry{"1", "other", P::unspecified, vga}}}
            << Offers{{0, 1}, {0}};
    }
    void staleCopiesNeverOffered()
    {
        using Lists = std::vector<Entries>;
        using Offers = std::vector<Indices>;
        QFETCH(Lists, lists);
        QFETCH(Offers, offers);
        std::set<QByteArray> stale;
        Entries before;
        for (std::size_t i = 0; i < lists.size(); ++i) {
            QCOMPARE(CamerasToOffer(before, lists[i], stale), offers[i]);
            before = lists[i];
        }
    }

    // Guards a computer without a camera: nothing offered, a start stays off, no frames,
    // switching and setting are harmless.
    void noDeviceStaysOff()
    {
        if (!QMediaDevices::videoInputs().isEmpty())
            QSKIP("this computer has a camera");
        QtCameraDevice camera;
        QSignalSpy frames(&camera, &CameraDevice::FrameArrived);
        QVERIFY(!camera.Available());
        QVERIFY(camera.CaptureSettings().empty());
        camera.SetCurrentSetting({640, 480, 30, 30});
        QCOMPARE(camera.CurrentSetting(), CameraCaptureSetting{});
        camera.Start();
        camera.Start();
        QVERIFY(!camera.IsActive());
        QVERIFY(!camera.CameraRunning());
        camera.SetFacing(CameraFacing::back);
        QCOMPARE(camera.Facing(), CameraFacing::back);
        camera.Start();
        QVERIFY(!camera.IsActive());
        camera.Stop();
        camera.SetFacing(CameraFacing::front);
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), 0);
    }

    // Guards the hand-over fault: the capture thread must never wait for the game's thread.
    // Many pictures pushed while the game's thread does nothing: the pusher finishes, one
    // delivery is posted, and only the newest picture arrives.
    void pushNeverWaitsAndKeepsOnlyTheNewest()
    {
        LatestFrameSlot slot;
        PostedCalls posted;
        slot.installEventFilter(&posted);
        QSignalSpy frames(&slot, &LatestFrameSlot::FrameArrived);
        const std::uint64_t session = slot.Open();
        constexpr int pictures = 500;
        std::promise<void> pushed;
        std::thread capture([&] {
            for (int n = 0; n < pictures; ++n)
                slot.Push(Numbered(n), session);
            pushed.set_value();
        });
        const bool finished = pushed.get_future().wait_for(kBound) == std::future_status::ready;
        capture.join();
        QVERIFY(finished);
        QCoreApplication::processEvents();
        QCOMPARE(posted.count, 1);
        QCOMPARE(frames.count(), 1);
        QCOMPARE(NumberOf(frames.at(0).at(0).value<CameraFrame>().Picture()), pictures - 1);
    }

    // Guards the stream while both threads run: pictures arrive in order, stale ones
    // are dropped, the last one always arrives, on the game's thread.
    void streamArrivesInOrderOnTheGameThread()
    {
        LatestFrameSlot slot;
        std::vector<int> arrived;
        bool on_game_thread = true;
        connect(&slot, &LatestFrameSlot::FrameArrived, this, [&](const CameraFrame& frame) {
            const QImage picture = frame.Picture();
            on_game_thread = on_game_thread && QThread::currentThread() == thread();
            arrived.push_back(NumberOf(picture));
        });
        const std::uint64_t session = slot.Open();
        constexpr int pictures = 3000;
        std::thread capture([&] {
            for (int n = 0; n < pictures; ++n)
                slot.Push(Numbered(n), session);
        });
        const bool last = RunEventsUntil([&] { return !arrived.empty() && arrived.back() == pictures - 1; });
        capture.join();
        QVERIFY(last);
        QVERIFY(on_game_thread);
        QVERIFY(std::is_sorted(arrived.begin(), arrived.end()));
        QVERIFY(std::adjacent_find(arrived.begin(), arrived.end()) == arrived.end());
    }

    // Guards the stop: once Close has returned nothing is emitted, neither a delivery
    // already posted nor a late picture of the old session after the next start.
    void nothingAfterClose()
    {
        LatestFrameSlot slot;
        QSignalSpy frames(&slot, &LatestFrameSlot::FrameArrived);
        const std::uint64_t first = slot.Open();
        slot.Push(Numbered(1), first);  // its delivery is posted
        slot.Close();
        slot.Push(Numbered(2), first);
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), 0);
        QVERIFY(!slot.IsCurrent(first));

        const std::uint64_t second = slot.Open();
        slot.Push(Numbered(3), first);  // late, from before the restart
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), 0);
        slot.Push(Numbered(4), second);
        slot.Push(QImage(), second);  // an empty picture does not replace it
        QCoreApplication::processEvents();
        QCOMPARE(frames.count(), 1);
        QCOMPARE(NumberOf(frames.at(0).at(0).value<CameraFrame>().Picture()), 4);
    }

    // Guards the deadlock of stopping from the game's thread while pictures keep coming:
    // the stop returns at once, nothing follows it, and the capture thread ends on its own.
    void stopWhileCapturing()
    {
        LatestFrameSlot slot;
        int after_stop = 0;
        bool stopped = false;
        connect(&slot, &LatestFrameSlot::FrameArrived, this, [&](const CameraFrame&) {
            if (stopped)
                ++after_stop;
            slot.Close();  // the listener stops the camera, as a close request does
            stopped = true;
        });
        const std::uint64_t session = slot.Open();
        std::atomic<bool> go_on{true};
        std::promise<void> ended;
        std::thread capture([&] {
            int n = 0;
            while (go_on.load())
                slot.Push(Numbered(n++ & 0xffff), session);
            ended.set_value();
        });
        QVERIFY(RunEventsUntil([&] { return stopped; }));
        for (int round = 0; round < 50; ++round)
            QCoreApplication::processEvents();
        go_on = false;
        const bool finished = ended.get_future().wait_for(kBound) == std::future_status::ready;
        capture.join();
        QVERIFY(finished);
        QCoreApplication::processEvents();
        QCOMPARE(after_stop, 0);
    }

    // Guards the conversion off the game's thread: video frames become pictures of their
    // size and colour, the newest arrives, and frames of a stopped session never do.
    void converterDeliversPictures()
    {
        LatestFrameSlot slot;
        std::vector<QRgb> colours;
        QSize size;
        connect(&slot, &LatestFrameSlot::FrameArrived, this, [&](const CameraFrame& frame) {
            const QImage picture = frame.Picture();
            colours.push_back(picture.pixel(1, 1) | 0xff000000u);
            size = picture.size();
        });
        VideoFrameConverter converter(slot);
        const std::uint64_t stale = slot.Open();
        slot.Close();
        converter.Offer(FilledFrame({64, 48}, 0xff0000ffu), stale);
        const std::uint64_t session = slot.Open();
        converter.Offer(FilledFrame({64, 48}, 0xff0000ffu), stale);
        converter.Offer(QVideoFrame(), session);
        for (QRgb colour : {0xffff0000u, 0xff00ff00u, 0xff123456u})
            converter.Offer(FilledFrame({64, 48}, colour), session);
        const bool newest = RunEventsUntil([&] { return !colours.empty() && colours.back() == 0xff123456u; });
        if (!newest && !colours.empty())
            qWarning("last colour %08x", colours.back());
        QVERIFY(newest);
        QCOMPARE(size, QSize(64, 48));
        QVERIFY(std::find(colours.begin(), colours.end(), 0xff0000ffu) == colours.end());
    }
};

QTEST_MAIN(TestQtCameraDevice)
#include "test_qt_camera_device.moc"
