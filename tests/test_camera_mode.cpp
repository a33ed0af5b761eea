// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Camera mode in the real window with a scripted camera and face detector:
// entering and leaving, the frames, front and back, the photo and its fitting,
// page turns over the camera's picture, and closing while the camera runs.
#include "assets/asset_names.h"
#include "camera/camera_mode.h"
#include "camera/frame_pictures.h"
#include "cards/card_strip.h"
#include "doll/doll_layers.h"
#include "support/fake_camera.h"
#include "support/fake_face_finder.h"
#include "camera/face_search.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/dialogs.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/tools_layer.h"
#include "ui/value_controls.h"

#include <QFile>
#include <QGraphicsScene>
#include <QPainter>
#include <QTest>

#include <cstring>

namespace {

const CameraCaptureSetting vga{640, 480, 15, 30};
const CameraCaptureSetting hd{1280, 720, 15, 30};

// A frame whose left half is red and right half blue: mirroring shows.
QImage HalvesFrame(QSize size = {640, 480})
{
    QImage frame(size, QImage::Format_RGB32);
    QPainter p(&frame);
    p.fillRect(0, 0, size.width() / 2, size.height(), Qt::red);
    p.fillRect(size.width() / 2, 0, size.width() - size.width() / 2, size.height(), Qt::blue);
    return frame;
}

QImage Plain(QColor colour, QSize size = {640, 480})
{
    QImage frame(size, QImage::Format_RGB32);
    frame.fill(colour);
    return frame;
}

struct CameraPlay {
    FakeCamera camera;
    FakeFaceFinder faces;
    std::unique_ptr<PlayFixture> f;

    explicit CameraPlay(std::vector<CameraCaptureSetting> offered = {vga})
    {
        camera.Offer(offered);
        f = std::make_unique<PlayFixture>(QString(), &camera, &faces);
        f->EnterGameWithoutHint();
    }
    CameraMode& mode() const { return f->probe().camera(); }
    DollProbe doll() const { return f->probe().doll(); }
    const QImage& background() const { return f->probe().background()->bitmap(); }
    // The camera icon, as on the settings screen; the clock moves past the toggle guard.
    void ToggleCamera()
    {
        mode().CameraIconRectangleClick();
        f->clock.Advance(600);
    }
    QPointF DrawCentre() const { return mode().camera_rects.camera_draw_rect.center(); }
    // The photo's face search has answered (it runs on its own thread).
    bool FaceSearchAnswered() const
    {
        return QTest::qWaitFor([this] { return !mode().SearchingForAFace(); }, 20000);
    }
    // A face with its eyes 60 px either side of `mark`.
    static DetectedFace FaceAt(QPointF mark)
    {
        return DetectedFace{QRectF(mark - QPointF(100, 120), QSizeF(200, 260)), mark - QPointF(60, 0),
                            mark + QPointF(60, 0), 120, 1};
    }
    // A grey frame with a green mark where a face's eyes would be, shown; where the mark lands in the background.
    QPointF ShowMarkedFrame()
    {
        QImage frame = Plain(Qt::darkGray);
        {
            QPainter painter(&frame);
            painter.fillRect(QRect(300, 200, 40, 40), Qt::green);
        }
        camera.DeliverFrame(frame);
        const QRectF draw = mode().camera_rects.camera_draw_rect;
        const double k = draw.height() / 480.0;
        // Mirrored by the front camera, the mark's middle (320, 220) stays at 640 - 320.
        return QPointF(draw.left() + 320 * k, 220 * k);
    }
};

QRgb At(const QImage& picture, QPointF at)
{
    return picture.pixel(at.toPoint()) | 0xFF000000;
}

// What a face search told its listener.
struct HeardFaces final : FaceSearchListener {
    std::vector<std::vector<DetectedFace>> answers;
    void FacesFound(const std::vector<DetectedFace>& faces) override { answers.push_back(faces); }
};

// Counts the paints a widget gets.
class PaintCount final : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class TestCameraMode : public QObject {
    Q_OBJECT

private slots:
    // Guards a resolution chosen on the settings screen: on Yes the picture is
    // cleared and the frame rectangles follow the new size at once, so a 16:9
    // frame is neither cropped to the old 4:3 rectangle nor stretched.
    void chosenResolutionResizesTheFrameAtOnce()
    {
        CameraPlay p({hd, vga});
        p.ToggleCamera();
        p.camera.DeliverFrame(Plain(Qt::green));
        QCOMPARE(p.camera.CurrentSetting(), vga);
        QCOMPARE(p.mode().camera_rects.camera_frame_rect, QRectF(0, 0, 640, 480));
        const QRectF old_draw = p.mode().camera_rects.camera_draw_rect;
        p.f->ToggleTools();
        p.f->TapIcon(IconId::settings);
        p.f->probe().tools().SettingsTrackBar(ToolsControl::camera_resolutions_track_bar)->SetValue(1);
        p.f->TapIcon(IconId::yes);
        QCOMPARE(p.camera.CurrentSetting(), hd);
        QVERIFY(p.camera.IsActive());
        QCOMPARE(p.mode().camera_rects.camera_frame_rect, QRectF(0, 0, 1280, 720));
        const QRectF draw = p.mode().camera_rects.camera_draw_rect;
        // 16:9 at the picture's height, or squeezed into its width: wider than the 4:3 one either way.
        const bool full_height = std::abs(draw.width() / draw.height() - 16.0 / 9.0) < 1e-9;
        QVERIFY(full_height || draw.width() == double(p.background().width()));
        QVERIFY(draw.width() > old_draw.width() + 1);
        // The old 4:3 frame is gone: the next frame lands on black.
        QCOMPARE(p.mode().clear_background_request, true);
        QCOMPARE(At(p.background(), p.DrawCentre()), qRgb(0, 0, 0));
        p.camera.DeliverFrame(Plain(Qt::blue, {1280, 720}));
        QCOMPARE(At(p.background(), QPointF(draw.left() + 2, draw.center().y())), qRgb(0, 0, 255));
    }

    // Guards camera mode itself: the doll's face, eyes, lips and dress step
    // aside for the camera's picture, and come back with the game's background.
    void enteringAndLeavingCameraMode()
    {
        CameraPlay p;
        DollProbe d = p.doll();
        QVERIFY(d.layer(DollLayerId::lips)->isVisible());
        p.ToggleCamera();
        QCOMPARE(p.f->probe().camera_mode(), true);
        QVERIFY(p.camera.IsActive());
        for (PictureRectangle* layer : {d.layer(DollLayerId::face), d.layer(DollLayerId::dress), d.layer(DollLayerId::eyes), d.layer(DollLayerId::lips)})
            QVERIFY2(!layer->isVisible(), qPrintable(layer->objectName()));
        QVERIFY(d.hair_viewer()->isVisible());
        QVERIFY(p.f->probe().icon(IconId::switch_camera)->isVisible());
        QVERIFY(SamePicture(p.f->probe().icon(IconId::camera)->bitmap(), p.f->PackPicture(asset_name::camera_icon_on)));
        QCOMPARE(p.f->form().scene()->backgroundBrush().color(), QColor(Qt::black));
        QCOMPARE(p.faces.model_requests, 1);
        // The background waits in black for the first frame, then shows it.
        QCOMPARE(At(p.background(), p.DrawCentre()), qRgb(0, 0, 0));
        p.camera.DeliverFrame(Plain(Qt::green));
        QCOMPARE(At(p.background(), p.DrawCentre()), qRgb(0, 255, 0));
        // A 4:3 frame fills the picture's height and is centred; the sides stay black.
        const QRectF draw = p.mode().camera_rects.camera_draw_rect;
        QCOMPARE(draw.height(), double(p.background().height()));
        QVERIFY(std::abs(draw.width() / draw.height() - 4.0 / 3.0) < 1e-9);
        QCOMPARE(At(p.background(), QPointF(2, 2)), qRgb(0, 0, 0));

        p.ToggleCamera();
        QCOMPARE(p.f->probe().camera_mode(), false);
        QVERIFY(!p.camera.IsActive());
        for (PictureRectangle* layer : {d.layer(DollLayerId::face), d.layer(DollLayerId::dress), d.layer(DollLayerId::eyes), d.layer(DollLayerId::lips)})
            QVERIFY2(layer->isVisible(), qPrintable(layer->objectName()));
        QVERIFY(!p.f->probe().icon(IconId::switch_camera)->isVisible());
        QVERIFY(SamePicture(p.background(), p.f->PackPicture(asset_name::background_game)));
        QCOMPARE(p.f->probe().camera_mode(), false);
        QCOMPARE(p.f->form().scene()->backgroundBrush().color(), QColor::fromRgba(0xFFFFF0F3));
        // A frame still on its way after the stop draws nothing.
        p.camera.DeliverFrame(Plain(Qt::green));
        QVERIFY(SamePicture(p.background(), p.f->PackPicture(asset_name::background_game)));
        QCOMPARE(p.faces.model_requests, 1);
    }

    // Guards the way a child gets there: the camera icon on the settings
    // screen, then Yes; the tools then offer the photo instead of the eye and skin colours.
    void theSettingsScreensCameraIconTurnsItOn()
    {
        CameraPlay p;
        p.f->ToggleTools();
        p.f->TapIcon(IconId::settings);
        QVERIFY(p.f->probe().icon(IconId::camera)->isVisible());
        p.f->TapIcon(IconId::camera);
        QCOMPARE(p.f->probe().camera_mode(), true);
        QVERIFY(p.camera.IsActive());
        p.f->TapIcon(IconId::yes);
        QCOMPARE(p.f->probe().screen(), Screen::playing);
        QVERIFY(p.f->probe().icon(IconId::take_photo)->isVisible());
        QVERIFY(!p.f->probe().icon(IconId::colored_eye)->isVisible());
        QVERIFY(!p.f->probe().icon(IconId::black_skin)->isVisible());
        p.camera.DeliverFrame(HalvesFrame());
        p.f->TapIcon(IconId::take_photo);
        QVERIFY(!p.camera.IsActive());
        QCOMPARE(p.mode().photo_taken, true);
    }

    // Guards a double tap: a second toggle within 500 ms of the last one is
    // ignored, and the wait counts from the last ignored one.
    void togglesCloseTogetherCountOnce()
    {
        CameraPlay p;
        p.mode().CameraIconRectangleClick();
        p.f->clock.Advance(300);
        p.mode().CameraIconRectangleClick();
        QCOMPARE(p.f->probe().camera_mode(), true);
        p.f->clock.Advance(300);
        p.mode().CameraIconRectangleClick();
        QCOMPARE(p.f->probe().camera_mode(), true);
        p.f->clock.Advance(501);
        p.mode().CameraIconRectangleClick();
        QCOMPARE(p.f->probe().camera_mode(), false);
    }

    // Guards the game on a computer without a camera: the icon does nothing.
    void withoutACameraTheIconDoesNothing()
    {
        CameraPlay p(std::vector<CameraCaptureSetting>{});
        p.ToggleCamera();
        QCOMPARE(p.f->probe().camera_mode(), false);
        QVERIFY(p.camera.calls.filter(QStringLiteral("start")).isEmpty());
        QVERIFY(p.doll().layer(DollLayerId::face)->isVisible());
    }

    // Guards the mirror: the front camera shows the child as in a mirror, the back one does not.
    void frontCameraIsMirrored()
    {
        CameraPlay p;
        p.ToggleCamera();
        const QRectF draw = p.mode().camera_rects.camera_draw_rect;
        const QPointF left(draw.left() + draw.width() / 4, draw.center().y());
        const QPointF right(draw.right() - draw.width() / 4, draw.center().y());
        p.camera.DeliverFrame(HalvesFrame());
        QCOMPARE(At(p.background(), left), qRgb(0, 0, 255));
        QCOMPARE(At(p.background(), right), qRgb(255, 0, 0));
        // A frame the camera's thread mirrored already, at the size shown, is not mirrored again.
        QVideoFrame halves{QVideoFrameFormat(QSize(640, 480), QVideoFrameFormat::Format_BGRX8888)};
        QVERIFY(halves.map(QVideoFrame::WriteOnly));
        const QImage colours = HalvesFrame();
        for (int y = 0; y < 480; ++y)
            std::memcpy(halves.bits(0) + y * halves.bytesPerLine(0), colours.constScanLine(y), 640 * 4);
        halves.unmap();
        FramePictures pictures;
        p.camera.DeliverFrame(pictures.Picture(halves, QSize(qRound(draw.width()), qRound(draw.height())), true));
        // (Scaled as RGB, the colours lose a level or two.)
        const auto near = [](QRgb got, QRgb want) {
            return std::abs(qRed(got) - qRed(want)) <= 3 && std::abs(qGreen(got) - qGreen(want)) <= 3
                   && std::abs(qBlue(got) - qBlue(want)) <= 3;
        };
        QVERIFY(near(At(p.background(), left), qRgb(0, 0, 255)));
        QVERIFY(near(At(p.background(), right), qRgb(255, 0, 0)));

        p.mode().SwitchFrontAndBackCameraIconRectangleClick();
        QCOMPARE(p.f->probe().state().camera.front_camera, 0);
        QCOMPARE(p.camera.Facing(), CameraFacing::back);
        QVERIFY(p.camera.IsActive());
        QVERIFY(SamePicture(p.f->probe().icon(IconId::switch_camera)->bitmap(),
                            p.f->PackPicture(asset_name::camera_back)));
        p.camera.DeliverFrame(HalvesFrame());
        QCOMPARE(At(p.background(), left), qRgb(255, 0, 0));
        QCOMPARE(At(p.background(), right), qRgb(0, 0, 255));
    }

    // Guards the camera's picture in camera mode: a new hairstyle, a dress or
    // a page turn must not put the game's background over it.
    void theCameraPictureStaysBehindThePlay_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a new hairstyle") << "hairstyle";
        QTest::newRow("a dress") << "dress";
        QTest::newRow("a page turn") << "page turn";
    }
    void theCameraPictureStaysBehindThePlay()
    {
        QFETCH(QString, what);
        CameraPlay p;
        if (what == "dress")
            p.f->TurnTo(16);  // dresses
        p.ToggleCamera();
        p.camera.DeliverFrame(Plain(Qt::green));
        if (what == "page turn")
            p.f->TurnPage(true);
        else
            p.f->Tap(3);
        p.f->FinishTransition();
        QCOMPARE(At(p.background(), p.DrawCentre()), qRgb(0, 255, 0));
        QCOMPARE(At(p.background(), QPointF(2, 2)), qRgb(0, 0, 0));
    }

    // Guards leaving camera mode under a make-up with lips of its own: the doll's lips stay hidden.
    void leavingKeepsTheLipsAsTheOutfitSays()
    {
        CameraPlay p;
        ItemSelection& s = p.f->probe().selection();
        s.selected_makeup_card = p.f->probe().catalogue().makeups_start_index + 2;
        p.ToggleCamera();
        p.ToggleCamera();
        QVERIFY(p.doll().layer(DollLayerId::face)->isVisible());
        QVERIFY(!p.doll().layer(DollLayerId::lips)->isVisible());
    }

    // Guards the photo: the camera stops, the last frame stays, and a face
    // found in it is turned and scaled so its eyes sit in the doll's eyes box.
    void aPhotoFitsTheFaceIntoTheEyesBox()
    {
        CameraPlay p;
        p.ToggleCamera();
        const QImage& bg = p.background();
        // The detector reports eyes 60 px either side of the mark.
        const QPointF mark = p.ShowMarkedFrame();
        QCOMPARE(At(bg, mark), qRgb(0, 255, 0));
        DetectedFace face;
        face.left_eye = mark - QPointF(60, 0);
        face.right_eye = mark + QPointF(60, 0);
        face.bounds = QRectF(mark - QPointF(100, 120), QSizeF(200, 260));
        p.faces.faces = {face};

        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(!p.camera.IsActive());
        QCOMPARE(p.mode().photo_taken, true);
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(p.mode().face_found);
        QCOMPARE(p.faces.pictures_seen.size(), 1);
        QVERIFY(SamePicture(p.f->probe().icon(IconId::take_photo)->bitmap(),
                            p.f->PackPicture(asset_name::camera_icon_on)));
        const QRectF eyes_box = p.mode().SnapshotGeometry().eyes_box;
        QVERIFY(!eyes_box.isEmpty());
        QCOMPARE(At(p.background(), eyes_box.center()), qRgb(0, 255, 0));
        QCOMPARE(p.background(), p.mode().fitted_photo_bitmap);

        // A page turn puts the fitted photo back when it ends.
        p.f->TurnPage(true);
        QCOMPARE(At(p.background(), eyes_box.center()), qRgb(0, 255, 0));
        QVERIFY(SamePicture(p.background(), p.mode().fitted_photo_bitmap));

        // The icon again: the live picture comes back, on black.
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.camera.IsActive());
        QCOMPARE(p.mode().clear_background_request, true);
        p.camera.DeliverFrame(Plain(Qt::yellow));
        QCOMPARE(At(p.background(), QPointF(2, 2)), qRgb(0, 0, 0));
        QCOMPARE(At(p.background(), p.DrawCentre()), qRgb(255, 255, 0));
    }

    // Guards a photo without a face, or with eyes that cannot be measured: it stays as taken.
    void aPhotoWithoutAMeasurableFaceStaysAsTaken_data()
    {
        QTest::addColumn<bool>("with_face");
        QTest::newRow("no face") << false;
        QTest::newRow("both eyes at one point") << true;
    }
    void aPhotoWithoutAMeasurableFaceStaysAsTaken()
    {
        QFETCH(bool, with_face);
        CameraPlay p;
        if (with_face)
            p.faces.faces = {DetectedFace{QRectF(10, 10, 100, 100), QPointF(0, 0), QPointF(0, 0), 0, 1}};
        p.ToggleCamera();
        p.camera.DeliverFrame(HalvesFrame());
        const QImage before = p.background().copy();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(!p.camera.IsActive());
        QVERIFY(p.FaceSearchAnswered());
        QCOMPARE(p.faces.pictures_seen.size(), 1);
        QVERIFY(SamePicture(p.background(), before));
    }

    // Guards a detector without its model: the photo stays and the child hears of it once.
    void aMissingDetectorIsSaidOnce()
    {
        CameraPlay p;
        p.faces.available = false;
        p.ToggleCamera();
        p.camera.DeliverFrame(HalvesFrame());
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(p.f->probe().warning().visible());
        QCOMPARE(p.f->probe().warning().text(), QStringLiteral("Error: face detection is not available."));
        p.f->probe().warnings().Hide();
        p.mode().TakePhotoIconRectangleClick();
        p.camera.DeliverFrame(HalvesFrame());
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(!p.f->probe().warning().visible());
    }

    // Guards the doll painted over the frames while a page turns: it lands
    // exactly on the live doll, so nothing ghosts; after the turn the frames are plain again.
    void theDollPaintedDuringAPageTurnLiesOnTheLiveDoll()
    {
        CameraPlay p;
        p.ToggleCamera();
        p.camera.DeliverFrame(Plain(Qt::black));
        p.f->Tap(p.f->probe().strip().slot_count() - 1);
        QVERIFY(p.mode().page_turning);
        p.camera.DeliverFrame(Plain(Qt::black));
        // The live doll as the window shows it, alone over black, in the background picture's pixels.
        const QRectF plane = p.f->probe().background()->sceneBoundingRect();
        QGraphicsScene& scene = *p.f->form().scene();
        SceneLayer* doll_layer = p.f->probe().layer(QStringLiteral("OutputImageLayer3D"));
        std::vector<QGraphicsItem*> hidden;
        for (QGraphicsItem* item : scene.items())
            if (item->isVisible() && item != doll_layer && !item->parentItem()) {
                item->setVisible(false);
                hidden.push_back(item);
            }
        const QBrush brush = scene.backgroundBrush();
        scene.setBackgroundBrush(Qt::black);
        const QImage window = p.f->form().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        scene.setBackgroundBrush(brush);
        for (QGraphicsItem* item : hidden)
            item->setVisible(true);
        const QImage live = window.copy(QRect(QPoint(qRound(plane.left()), qRound(plane.top())), p.background().size()));

        // Compare the two where either shows the doll: hardly a pixel may differ.
        const QImage painted = p.background().convertToFormat(QImage::Format_RGB32);
        int lit = 0;
        int differing = 0;
        for (int y = 0; y < live.height(); ++y)
            for (int x = 0; x < live.width(); ++x) {
                const QRgb a = live.pixel(x, y), b = painted.pixel(x, y);
                if (qGray(a) <= 16 && qGray(b) <= 16)
                    continue;
                ++lit;
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                if (d > 40)
                    ++differing;
            }
        QVERIFY2(lit > 10000, "the live doll was drawn");
        QVERIFY2(differing <= lit / 500, qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(lit)));

        p.f->RunPageTurn();
        QVERIFY(!p.mode().page_turning);
        p.camera.DeliverFrame(Plain(Qt::black));
        QCOMPARE(At(p.background(), p.mode().SnapshotGeometry().eyes_box.center()), qRgb(0, 0, 0));
    }

    // Guards the exit question over a photo taken after an earlier exit round:
    // No must not start the camera again and lose the photo.
    void noToLeavingKeepsAPhotoTakenAfterAnEarlierRound()
    {
        CameraPlay p;
        p.ToggleCamera();
        Dialogs& d = p.f->probe().dialogs();
        QTest::keyClick(&p.f->form(), Qt::Key_Escape);
        for (int tick = 0; tick < 4; ++tick)
            d.ExitCameraTimerTimer();
        QVERIFY(!p.camera.IsActive());
        d.NoIconRectangleMouseUp();
        QVERIFY(p.camera.IsActive());

        p.camera.DeliverFrame(HalvesFrame());
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        const QImage photo = p.background().copy();
        QTest::keyClick(&p.f->form(), Qt::Key_Escape);
        QCOMPARE(p.f->probe().screen(), Screen::exit_question);
        QVERIFY(!d.ExitCameraTimer.isActive());
        d.NoIconRectangleMouseUp();
        QVERIFY(!p.camera.IsActive());
        p.camera.DeliverFrame(Plain(Qt::green));
        QVERIFY(SamePicture(p.background(), photo));
    }

    // Guards Yes to leaving while the camera still runs (before the exit
    // timer's first tick): the window only closes once the camera is off.
    void yesToLeavingStopsTheCameraFirst()
    {
        CameraPlay p;
        p.ToggleCamera();
        Dialogs& d = p.f->probe().dialogs();
        QTest::keyClick(&p.f->form(), Qt::Key_Escape);
        QVERIFY(p.camera.IsActive());
        d.YesIconRectangleMouseUp();
        QVERIFY(p.f->form().isVisible() || !p.camera.IsActive());
        for (int tick = 0; tick < 6 && p.f->form().isVisible(); ++tick) {
            d.ExitCameraTimerTimer();
            QVERIFY(p.f->form().isVisible() || !p.camera.IsActive());
        }
        QVERIFY(!p.f->form().isVisible());
        QVERIFY(!p.camera.IsActive());
        QCOMPARE(p.camera.calls.filter(QStringLiteral("stop")).isEmpty(), false);
    }

    // Guards a resize with a photo shown: the photo is drawn again for the new
    // window and fitted again, so the eyes stay in the eyes box.
    void aPhotoFollowsTheWindow()
    {
        CameraPlay p;
        p.ToggleCamera();
        const QPointF mark = p.ShowMarkedFrame();
        p.faces.faces = {CameraPlay::FaceAt(mark)};
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        QCOMPARE(At(p.background(), p.mode().SnapshotGeometry().eyes_box.center()), qRgb(0, 255, 0));
        const QSize before = p.background().size();
        p.f->form().resize(1000, 900);
        QCoreApplication::processEvents();
        QVERIFY(p.background().size() != before);
        const QRectF eyes_box = p.mode().SnapshotGeometry().eyes_box;
        QVERIFY(!eyes_box.isEmpty());
        QCOMPARE(At(p.background(), eyes_box.center()), qRgb(0, 255, 0));
    }

    // Guards the live picture: a 720p camera in a 1080p window is shown as
    // it came, its rows made as the window paints, and what a photo, a page
    // turn or a layout draws on is that frame's picture, never an older one.
    void aLiveFrameIsShownAndPhotographedAsItIs()
    {
        CameraPlay p({hd});
        p.f->form().resize(1920, 1080);
        QCoreApplication::processEvents();
        p.ToggleCamera();
        const QRectF draw = p.mode().camera_rects.camera_draw_rect;
        QCOMPARE(draw.size(), QSizeF(1920, 1080));
        // The front camera's frame, mirrored on the camera's thread as the window asks.
        QVideoFrame halves{QVideoFrameFormat(QSize(1280, 720), QVideoFrameFormat::Format_NV12)};
        QVERIFY(halves.map(QVideoFrame::WriteOnly));
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x)
                halves.bits(0)[y * halves.bytesPerLine(0) + x] = uchar(x < 640 ? 60 : 180);
        std::memset(halves.bits(1), 128, std::size_t(halves.bytesPerLine(1)) * 360);
        halves.unmap();
        FramePictures pictures;
        const CameraFrame live = pictures.Frame(halves, QSize(1920, 1080), true);
        QVERIFY(live.Live());
        p.camera.DeliverFrame(live);
        QVERIFY(p.background().isNull());  // no picture made: drawn as the window paints
        const QImage shown = p.f->form().grab().toImage();
        const QPoint left(480, 300);
        const QPoint right(1440, 300);
        QCOMPARE(shown.pixel(left) | 0xFF000000, live.Picture().pixel(left) | 0xFF000000);
        QVERIFY(qGray(shown.pixel(left)) > qGray(shown.pixel(right)));  // mirrored: the bright half on the left

        // The next frame shown live, then photographed: the photo is that frame.
        QVideoFrame dark{QVideoFrameFormat(QSize(1280, 720), QVideoFrameFormat::Format_NV12)};
        QVERIFY(dark.map(QVideoFrame::WriteOnly));
        std::memset(dark.bits(0), 30, std::size_t(dark.bytesPerLine(0)) * 720);
        std::memset(dark.bits(1), 128, std::size_t(dark.bytesPerLine(1)) * 360);
        dark.unmap();
        const CameraFrame next = pictures.Frame(dark, QSize(1920, 1080), true);
        p.camera.DeliverFrame(next);
        QVERIFY(p.background().isNull());
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(!p.background().isNull());
        QCOMPARE(p.background().pixel(left), next.Picture().pixel(left));
        QCOMPARE(p.background().pixel(right), next.Picture().pixel(right));
    }

    // Guards the game's thread while a slow finder looks for the face: the
    // frame freezes and the icons change at once, the window paints and
    // answers taps and a page turn meanwhile, and the photo is fitted when
    // the finder answers.
    void theGameStaysLiveWhileAFaceIsSought()
    {
        CameraPlay p;
        p.ToggleCamera();
        const QPointF mark = p.ShowMarkedFrame();
        const QImage live = p.background().copy();
        p.faces.faces = {CameraPlay::FaceAt(mark)};
        p.faces.Hold();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.faces.WaitForSearches(1));
        QVERIFY(p.mode().SearchingForAFace());
        QVERIFY(!p.camera.IsActive());
        QVERIFY(SamePicture(p.background(), live));
        QVERIFY(SamePicture(p.f->probe().icon(IconId::take_photo)->bitmap(),
                            p.f->PackPicture(asset_name::camera_icon_on)));
        QVERIFY(SamePicture(p.f->probe().icon(IconId::camera)->bitmap(),
                            p.f->PackPicture(asset_name::camera_icon_off)));

        PaintCount count;
        p.f->form().viewport()->installEventFilter(&count);
        p.f->form().viewport()->update();
        QVERIFY(QTest::qWaitFor([&] { return count.paints > 0; }, 20000));
        p.f->ToggleTools();
        QVERIFY(p.f->probe().state().screens.tools_open());
        p.f->ToggleTools();
        p.f->TurnPage(true);
        QVERIFY(!p.mode().page_turning);
        // Put back after the turn as taken: nothing is fitted before the answer.
        QVERIFY(SamePicture(p.background(), live));
        QCOMPARE(p.faces.SearchesFinished(), 0);
        QVERIFY(p.mode().SearchingForAFace());

        p.faces.Release();
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(p.mode().face_found);
        QCOMPARE(At(p.background(), p.mode().SnapshotGeometry().eyes_box.center()), qRgb(0, 255, 0));
        QCOMPARE(p.faces.pictures_seen.size(), 1);
        QVERIFY(SamePicture(p.faces.pictures_seen.front(), live));
    }

    // Guards the answers: only the latest photo not forgotten is answered,
    // and a photo handed over while another is searched replaces one waiting.
    void theSearchAnswersOnlyTheLatestPhoto()
    {
        FakeFaceFinder finder;
        HeardFaces heard;
        FaceSearch search(finder, heard);
        const DetectedFace first{QRectF(0, 0, 10, 10), QPointF(1, 1), QPointF(8, 1), 7, 1};
        const DetectedFace last{QRectF(20, 0, 10, 10), QPointF(21, 1), QPointF(28, 1), 7, 1};
        finder.Hold();
        finder.faces = {first};
        search.Look(Plain(Qt::red));
        QVERIFY(finder.WaitForSearches(1));
        // Forgotten while searched: its answer never comes.
        search.Forget();
        QVERIFY(!search.Searching());
        search.Look(Plain(Qt::green));
        search.Look(Plain(Qt::blue));
        finder.faces = {last};
        finder.Release();
        QVERIFY(QTest::qWaitFor([&] { return !search.Searching(); }, 20000));
        // The blue photo's answer came last, so the red one's had come and gone.
        QCOMPARE(heard.answers.size(), std::size_t(1));
        QCOMPARE(heard.answers.front().size(), std::size_t(1));
        QCOMPARE(heard.answers.front().front().bounds, last.bounds);
        // The green photo was replaced while it waited.
        QCOMPARE(finder.pictures_seen.size(), 2);
        QCOMPARE(finder.pictures_seen.back().pixel(0, 0), QColor(Qt::blue).rgb());
    }

    // Guards a photo the child leaves while its face is sought: the search is
    // forgotten at once, so its answer changes nothing.
    void leavingAPhotoForgetsItsSearch_data()
    {
        QTest::addColumn<int>("leave");
        QTest::newRow("back to the live picture") << 0;
        QTest::newRow("camera mode ended") << 1;
        QTest::newRow("camera lost") << 2;
    }
    void leavingAPhotoForgetsItsSearch()
    {
        QFETCH(int, leave);
        CameraPlay p;
        p.ToggleCamera();
        p.faces.faces = {CameraPlay::FaceAt(p.ShowMarkedFrame())};
        p.faces.Hold();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.faces.WaitForSearches(1));
        if (leave == 0)
            p.mode().TakePhotoIconRectangleClick();
        else if (leave == 1)
            p.ToggleCamera();
        else
            p.camera.Lose();
        QVERIFY(!p.mode().SearchingForAFace());
        QCOMPARE(p.camera.IsActive(), leave == 0);
        QCOMPARE(p.f->probe().camera_mode(), leave == 0);
        p.faces.Release();
        QVERIFY(QTest::qWaitFor([&] { return p.faces.SearchesFinished() == 1; }, 20000));
        // A new photo's answer comes after the old one's: that one changed nothing.
        p.faces.faces = {};
        if (leave != 0)
            p.ToggleCamera();
        p.camera.DeliverFrame(HalvesFrame());
        const QImage taken = p.background().copy();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.FaceSearchAnswered());
        QVERIFY(!p.mode().face_found);
        QVERIFY(p.mode().detected_faces.empty());
        QVERIFY(SamePicture(p.background(), taken));
    }

    // Guards a newer photo: one taken while an earlier is still searched
    // replaces any waiting, and only the newest is fitted.
    void theNewestPhotoIsTheOneFitted()
    {
        CameraPlay p;
        p.ToggleCamera();
        p.camera.DeliverFrame(HalvesFrame());
        p.faces.faces = {CameraPlay::FaceAt(QPointF(40, 40))};
        p.faces.Hold();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.faces.WaitForSearches(1));
        p.mode().TakePhotoIconRectangleClick();
        p.camera.DeliverFrame(Plain(Qt::red));
        p.mode().TakePhotoIconRectangleClick();
        p.mode().TakePhotoIconRectangleClick();
        const QPointF mark = p.ShowMarkedFrame();
        const QImage taken = p.background().copy();
        p.faces.faces = {CameraPlay::FaceAt(mark)};
        p.mode().TakePhotoIconRectangleClick();
        p.faces.Release();
        QVERIFY(p.FaceSearchAnswered());
        QCOMPARE(p.faces.pictures_seen.size(), 2);
        QVERIFY(SamePicture(p.faces.pictures_seen.back(), taken));
        QVERIFY(p.mode().face_found);
        QCOMPARE(p.mode().detected_faces.front().left_eye, mark - QPointF(60, 0));
        QCOMPARE(At(p.background(), p.mode().SnapshotGeometry().eyes_box.center()), qRgb(0, 255, 0));
    }

    // Guards the game's end during a search: the finder is told to give up,
    // so the end waits for no search, and a photo still waiting is never searched.
    void theGameEndsCleanlyDuringASearch()
    {
        CameraPlay p;
        p.ToggleCamera();
        p.faces.faces = {CameraPlay::FaceAt(p.ShowMarkedFrame())};
        p.faces.Hold();
        p.mode().TakePhotoIconRectangleClick();
        QVERIFY(p.faces.WaitForSearches(1));
        p.mode().TakePhotoIconRectangleClick();
        p.camera.DeliverFrame(HalvesFrame());
        p.mode().TakePhotoIconRectangleClick();
        p.f.reset();
        QVERIFY(p.faces.GaveUp());
        QVERIFY2(!p.faces.HeldTooLong(), "the game's end waited for the whole search");
        QCOMPARE(p.faces.SearchesFinished(), 1);
        QCOMPARE(p.faces.pictures_seen.size(), 1);
    }

    // Guards the same with the game's own finder, its model read: the game
    // ends while dlib searches a frame without a face, which costs the most.
    void theGameEndsCleanlyDuringTheFindersSearch()
    {
        if (!QFile::exists(QString::fromUtf8(default_face_model_path)))
            QSKIP("the face model is missing: install Debian's libdlib-data");
        FakeCamera camera;
        camera.Offer({hd});
        DlibFaceFinder faces;
        auto f = std::make_unique<PlayFixture>(QString(), &camera, &faces);
        f->EnterGameWithoutHint();
        f->probe().camera().CameraIconRectangleClick();
        QVERIFY(QTest::qWaitFor([&] { return faces.Available(); }, 20000));
        camera.DeliverFrame(Plain(Qt::darkGray, {1280, 720}));
        f->probe().camera().TakePhotoIconRectangleClick();
        QVERIFY(f->probe().camera().SearchingForAFace());
        // Under the sanitizers this also guards the finder's threads against the window going.
        f.reset();
    }
};

QTEST_MAIN(TestCameraMode)
#include "test_camera_mode.moc"
