// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/camera_mode.h"

#include "assets/asset_names.h"
#include "camera/camera_resolutions.h"
#include "camera/face_detector.h"
#include "camera/frame_pictures.h"
#include "core/warning_sink.h"
#include "doll/colour_switches.h"
#include "doll/doll_layers.h"
#include "camera/frame_scaling.h"
#include "layout/scene_layout.h"
#include "ui/load_picture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_background.h"
#include "ui/scene_layer.h"
#include "ui/tools_layer.h"

#include <QPainter>

#include <cmath>
#include <utility>

namespace n = asset_name;

namespace {

constexpr QRgb game_fill_colour = 0xFFFFF0F3;

// Carries the face from the photo's old rectangle to its new one, so it need not be detected
// again. From (0, 0, 100, 100) to (50, 0, 200, 200) the point (10, 10) goes to (70, 20).
DetectedFace FaceMovedWithPhoto(DetectedFace face, const QRectF& from, const QRectF& to)
{
    // An empty `from` would divide by zero below, and an empty `to` would squash the face to
    // nothing.
    if (from.isEmpty() || to.isEmpty())
        return face;
    QTransform move;
    // QTransform applies the last step first: the point is taken relative to `from`, scaled, then
    // set down at `to`.
    move.translate(to.left(), to.top());
    move.scale(to.width() / from.width(), to.height() / from.height());
    move.translate(-from.left(), -from.top());
    face.bounds = move.mapRect(face.bounds);
    face.left_eye = move.map(face.left_eye);
    face.right_eye = move.map(face.right_eye);
    // Measured anew, because width and height may scale by different amounts.
    face.eyes_distance = QLineF(face.left_eye, face.right_eye).length();
    return face;
}

}  // namespace

CameraMode::CameraMode(Parts parts)
    : camera_toggle_stopwatch(*parts.state.clock),
      state_(parts.state),
      camera_(parts.camera),
      resolutions_(parts.resolutions),
      tools_(parts.tools),
      pictures_(parts.pictures),
      doll_(parts.doll),
      colours_(parts.colours),
      background_(parts.background),
      faces_(parts.faces),
      warnings_(parts.warnings),
      face_search_(parts.faces, *this)
{
    for (IconId icon : {IconId::camera, IconId::switch_camera, IconId::take_photo})
        tools_.SetIconAction(icon, this);
    // Queued from the device's own thread already; drawn here on the game's.
    connect(&camera_, &CameraDevice::FrameArrived, this, &CameraMode::OnFrame);
    camera_.AddListener(this);
    resolutions_.SetChosenListener(this);
    state_.events.Subscribe(this);
}

CameraMode::~CameraMode()
{
    // However the game ends, the camera is off before the window goes.
    camera_.Stop();
    camera_.RemoveListener(this);
    resolutions_.SetChosenListener(nullptr);
    state_.events.Unsubscribe(this);
}

void CameraMode::CameraReady()
{
    // A repeated call does nothing; the resolutions are read once here and again when the camera
    // is switched.
    if (camera_ready)
        return;
    camera_ready = true;
    resolutions_.GetCameraAllResolutions();
}

void CameraMode::CamerasChanged()
{
    if (camera_ready)
        resolutions_.GetCameraAllResolutions();
}

void CameraMode::CameraLost()
{
    if (!state_.camera.camera_mode)
        return;
    state_.camera.camera_mode = false;
    LeaveCameraMode();
}

void CameraMode::ChosenResolutionInForce()
{
    clear_background_request = true;
    if (!state_.camera.camera_mode)
        return;
    ClearCanvas();
    GetCameraRectSize();
    ShowCanvas();
}

void CameraMode::ShowGameBackground()
{
    if (!camera_.IsActive() && !state_.camera.camera_mode)
        background_.ShowGamePicture();
}

void CameraMode::GameStarted()
{
    state_.camera.camera_mode = false;
    CameraReady();
}

void CameraMode::IconClicked(IconId icon)
{
    switch (icon) {
    case IconId::camera: CameraIconRectangleClick(); break;
    case IconId::switch_camera: SwitchFrontAndBackCameraIconRectangleClick(); break;
    case IconId::take_photo: TakePhotoIconRectangleClick(); break;
    default: break;
    }
}

void CameraMode::SetIconPicture(IconId icon, const char* name)
{
    LoadPicture(pictures_, tools_.Icon(icon), name);
}

bool CameraMode::HasCaptureSettings() const
{
    // The device is not asked for its settings before CameraReady has been called.
    return camera_ready && !camera_.CaptureSettings().empty();
}

void CameraMode::CameraIconRectangleClick()
{
    if (!HasCaptureSettings())
        return;
    camera_toggle_stopwatch.Stop();
    const int threshold = state_.press.click_threshold_ms;
    if (camera_toggled && camera_toggle_stopwatch.ElapsedMilliseconds() < threshold) {
        camera_toggle_stopwatch.Restart();
        return;
    }
    CameraModeState& mode = state_.camera;
    mode.camera_mode = !mode.camera_mode;
    camera_toggled = true;
    camera_toggle_stopwatch.Restart();
    if (!mode.camera_mode)
        LeaveCameraMode();
    else
        EnterCameraMode();
    state_.sound_request.Request(SoundEffect::icon_click);
}

void CameraMode::LeaveCameraMode()
{
    face_search_.Forget();
    camera_.Stop();
    tools_.Icon(IconId::switch_camera)->setVisible(false);
    SetIconPicture(IconId::camera, n::camera_icon_off);
    background_.SetFormFill(QColor::fromRgba(game_fill_colour));
    live_frame_.reset();
    background_.ShowGamePicture();
    canvas_ = QImage();
    spare_ = QImage();
    doll_.StepAsideForTheCamera(false);
    state_.events.Tell(&PlayEvents::CameraModeChanged, false);
}

void CameraMode::EnterCameraMode()
{
    tools_.Icon(IconId::switch_camera)->setVisible(true);
    colours_.CameraStarts();
    SetIconPicture(IconId::camera, n::camera_icon_on);
    SetIconPicture(IconId::take_photo, n::camera_photo_icon);
    background_.SetFormFill(Qt::black);
    FitCanvasToPlane();
    ClearCanvas();
    ShowCanvas();
    doll_.StepAsideForTheCamera(true);
    // The face model takes a second to load: it loads on its own thread while the child looks.
    if (!model_asked_) {
        model_asked_ = true;
        faces_.PrepareModel();
    }
    camera_.Start();
    GetCameraRectSize();
    state_.events.Tell(&PlayEvents::CameraModeChanged, true);
}

void CameraMode::SwitchFrontAndBackCameraIconRectangleClick()
{
    CameraModeState& mode = state_.camera;
    const int old_front = mode.front_camera;
    clear_background_request = true;
    mode.use_default_resolution = 1;
    if (old_front == 1) {
        SwitchToBackCamera();
        SetIconPicture(IconId::switch_camera, n::camera_back);
    } else {
        SwitchToFrontCamera();
        SetIconPicture(IconId::switch_camera, n::camera_front);
    }
    state_.sound_request.Request(SoundEffect::icon_click);
}

void CameraMode::SwitchCamera(CameraFacing facing)
{
    if (!camera_ready)
        return;
    // Remembered before the stop, so that a camera that was off, as while a photo is shown, is not
    // started by the switch.
    const bool was_running = camera_.IsActive();
    camera_.Stop();
    camera_.SetFacing(facing);
    state_.camera.front_camera = facing == CameraFacing::front ? 1 : 0;
    // The settings belong to the camera now facing, so they are read again after SetFacing and
    // before the restart.
    resolutions_.GetCameraAllResolutions();
    if (was_running)
        camera_.Start();
    GetCameraRectSize();
}

void CameraMode::SetDefaultOrCustomCameraResolution()
{
    resolutions_.SetDefaultOrCustomCameraResolution();
    // With the camera stopped the rectangles are left as they are; TakePhoto therefore calls this
    // once before Start and once after it.
    if (camera_.IsActive())
        GetCameraRectSize();
}

void CameraMode::GetCameraRectSize()
{
    CameraRectInput input;
    input.has_capture_settings = HasCaptureSettings();
    input.camera_active = camera_.IsActive();
    const CameraCaptureSetting now = camera_.CurrentSetting();
    input.active_capture_size = QSize(now.width, now.height);
    input.camera_capture_size = last_capture_size_;
    input.is_landscape = state_.metrics.is_landscape;
    const QSize canvas = canvas_.isNull() ? QSize(0, 0) : canvas_.size();
    input.background_bitmap_width = canvas.width();
    input.background_bitmap_height = canvas.height();
    if (const auto rects = ::GetCameraRectSize(input)) {
        camera_rects = *rects;
        last_capture_size_ = rects->camera_capture_size;
        // The camera scales its frames on its own thread, to the size they are shown at.
        const QRectF& into = camera_rects.camera_draw_rect;
        frames_asked_at_ = QSize(qRound(into.width()), qRound(into.height()));
        frames_asked_mirrored_ = state_.camera.front_camera == 1;
        camera_.DrawFramesAt(frames_asked_at_, frames_asked_mirrored_);
    }
}

QSize CameraMode::PlaneSize() const
{
    const QRectF plane = background_.BackgroundImage3D()->sceneBoundingRect();
    return {int(std::lround(plane.width())), int(std::lround(plane.height()))};
}

bool CameraMode::FitCanvasToPlane()
{
    const QSize size = PlaneSize();
    if (size.isEmpty() || canvas_.size() == size)
        return false;
    canvas_ = QImage(size, QImage::Format_RGB32);
    canvas_.fill(Qt::black);
    spare_ = canvas_.copy();
    return true;
}

void CameraMode::ClearCanvas()
{
    // Both, because they take turns on screen and an old border in either would flicker through on
    // every second frame.
    for (QImage* picture : {&canvas_, &spare_})
        if (!picture->isNull())
            picture->fill(Qt::black);
}

void CameraMode::ShowCanvas()
{
    live_frame_.reset();
    if (!canvas_.isNull())
        background_.BackgroundImage3D()->SetBitmap(canvas_);
}

void CameraMode::OnFrame(const CameraFrame& frame)
{
    if (!ShowLiveFrame(frame.Live()))
        GetImageFromCamera(frame.Picture());
}

bool CameraMode::ShowLiveFrame(const std::shared_ptr<const LivePicture>& live)
{
    // Only where a picture that came would be the canvas itself: no copy of
    // it, nothing drawn over it, mirrored as asked and at the size asked.
    if (!live || page_turning || !camera_.IsActive() || !state_.camera.camera_mode || canvas_.isNull())
        return false;
    const bool mirror = state_.camera.front_camera == 1;
    const QRectF& into = camera_rects.camera_draw_rect;
    const QRect target(qRound(into.left()), qRound(into.top()), qRound(into.width()), qRound(into.height()));
    if (live->Mirrored() != mirror || mirror != frames_asked_mirrored_ || live->Size() != canvas_.size()
        || target != canvas_.rect() || live->Size() != frames_asked_at_ || PlaneSize() != canvas_.size())
        return false;
    live_frame_ = live;
    camera_bitmap_mirrored = false;
    background_.BackgroundImage3D()->SetLivePicture(live);
    return true;
}

void CameraMode::SettleLiveFrame()
{
    if (const auto live = std::exchange(live_frame_, nullptr))
        GetImageFromCamera(live->Picture());
}

void CameraMode::GetImageFromCamera(const QImage& frame)
{
    if (!camera_.IsActive() || !state_.camera.camera_mode || frame.isNull())
        return;
    // The front camera's frame is shown as in a mirror: mirrored by the
    // camera where it can, else as it is drawn.
    const bool mirror = state_.camera.front_camera == 1;
    camera_bitmap = frame;
    camera_bitmap_mirrored = mirror != IsMirroredPicture(frame);
    if (FitCanvasToPlane() || mirror != frames_asked_mirrored_)
        GetCameraRectSize();
    if (canvas_.isNull())
        return;
    // A frame that fills the canvas, as a camera of the window's shape gives
    // it, is shown as it came: no copy on the game's thread.
    const QRectF& into = camera_rects.camera_draw_rect;
    const QRect target(qRound(into.left()), qRound(into.top()), qRound(into.width()), qRound(into.height()));
    if (!page_turning && !camera_bitmap_mirrored && frame.format() == QImage::Format_RGB32
        && frame.size() == canvas_.size() && target == canvas_.rect() && camera_bitmap.size() == frames_asked_at_) {
        canvas_ = frame;
        canvas_is_frame_ = true;
        clear_background_request = false;
        ShowCanvas();
        return;
    }
    if (std::exchange(canvas_is_frame_, false)) {
        // The pictures taking turns are the game's own again, black around the frame.
        canvas_ = QImage(canvas_.size(), QImage::Format_RGB32);
        spare_ = QImage(canvas_.size(), QImage::Format_RGB32);
        clear_background_request = true;
    }
    if (clear_background_request) {
        ClearCanvas();
        clear_background_request = false;
    }
    // Two pictures take turns: the one on screen is shared with the control
    // and its drawn copy, so painting into it would copy it on every frame.
    // Both hold black around the same frame rectangle.
    std::swap(canvas_, spare_);
    DrawCameraBitmap(canvas_, camera_rects.camera_frame_rect, camera_rects.camera_draw_rect);
    if (page_turning) {
        // The canvas is drawn 1:1 from the plane's top-left whole pixel.
        const QRectF plane = background_.BackgroundImage3D()->sceneBoundingRect();
        doll_.PaintSnapshot(canvas_, QPoint(qRound(plane.left()), qRound(plane.top())), state_.camera.camera_mode);
    }
    ShowCanvas();
}

void CameraMode::TakePhoto()
{
    if (!camera_.IsActive()) {
        // The photo is shown: back to the live picture, its setting put in
        // before the camera starts (never into a starting camera).
        face_search_.Forget();
        SetIconPicture(IconId::take_photo, n::camera_photo_icon);
        SetDefaultOrCustomCameraResolution();
        clear_background_request = true;
        camera_.Start();
        GetCameraRectSize();
        return;
    }
    SettleLiveFrame();
    photo_taken = true;
    camera_.Stop();
    face_found = false;
    photo_frame_rect = camera_rects.camera_frame_rect;
    photo_draw_rect = camera_rects.camera_draw_rect;
    if (state_.camera.camera_mode)
        RedrawPhoto();
    SetIconPicture(IconId::camera, n::camera_icon_off);
    SetIconPicture(IconId::take_photo, n::camera_icon_on);
    if (canvas_.isNull()) {
        face_search_.Forget();
        return;
    }
    fitted_photo_bitmap = QImage(canvas_.size(), QImage::Format_RGB32);
    // The window keeps drawing and answering while the face is looked for;
    // the photo stays as taken until the answer comes.
    searched_draw_rect_ = photo_draw_rect;
    face_search_.Look(canvas_);
}

void CameraMode::FacesFound(const std::vector<DetectedFace>& faces)
{
    // Only the photo still shown is answered: leaving it forgets its search.
    detected_faces = faces;
    if (const auto message = faces_.TakeUnavailableMessage())
        warnings_.ShowWarning(*message);
    if (!detected_faces.empty()) {
        face_found = true;
        // The window may have changed meanwhile: the face moves with the photo.
        face = FaceMovedWithPhoto(detected_faces.front(), searched_draw_rect_, photo_draw_rect);
        FitDetectedFaceIntoHairstyle();
    } else {
        RedrawPhoto();
        face = DetectedFace{};
    }
}

void CameraMode::DrawCameraBitmap(QImage& canvas, const QRectF& from, const QRectF& into) const
{
    // `from` is in the camera's own pixels; a frame scaled to the size asked for is mapped there.
    QRectF within = from;
    const QSize own(camera_rects.camera_frame_width, camera_rects.camera_frame_height);
    if (!own.isEmpty() && camera_bitmap.size() == frames_asked_at_ && frames_asked_at_ != own) {
        const double sx = double(camera_bitmap.width()) / own.width();
        const double sy = double(camera_bitmap.height()) / own.height();
        within = QRectF(from.x() * sx, from.y() * sy, from.width() * sx, from.height() * sy);
    }
    const QRect source = within.toAlignedRect() & camera_bitmap.rect();
    const QRect target(qRound(into.left()), qRound(into.top()), qRound(into.width()), qRound(into.height()));
    if (source.isEmpty())
        return;
    const QImage part = source == camera_bitmap.rect() ? camera_bitmap : camera_bitmap.copy(source);
    DrawScaledCameraFrame(canvas, target, part, camera_bitmap_mirrored);
}

void CameraMode::RedrawPhoto()
{
    if (canvas_.isNull() || camera_bitmap.isNull())
        return;
    // The photo need not cover the canvas, so what was drawn around it before is blacked out.
    canvas_.fill(Qt::black);
    DrawCameraBitmap(canvas_, photo_frame_rect, photo_draw_rect);
    ShowCanvas();
}

// Replaces the canvas with the fitted photo. The face's coordinates belong to the unfitted one, so
// RedrawPhoto must come first before fitting again, as SceneLaidOut does.
void CameraMode::FitDetectedFaceIntoHairstyle()
{
    if (!face_found || canvas_.isNull())
        return;
    const DollSnapshotGeometry geometry = SnapshotGeometry();
    const auto fit =
        ::FitDetectedFaceIntoHairstyle(face.left_eye, face.right_eye, face.bounds, geometry.eyes_box, canvas_.size());
    // Eyes too close together to measure: the photo stays as it was taken.
    if (!fit)
        return;
    fitted_photo_bitmap = PaintFittedPhoto(canvas_, *fit);
    // A copy of its own, so that painting on the canvas leaves the fitted photo whole for
    // PutPhotoBack.
    canvas_ = fitted_photo_bitmap.copy();
    ShowCanvas();
}

void CameraMode::PutPhotoBack()
{
    // A fitted photo of another size than the canvas belongs to an earlier window, so the frame is
    // drawn afresh instead.
    if (face_found && !fitted_photo_bitmap.isNull() && fitted_photo_bitmap.size() == canvas_.size()) {
        canvas_ = fitted_photo_bitmap.copy();
        ShowCanvas();
    } else {
        RedrawPhoto();
    }
}

void CameraMode::PageTurnStarted()
{
    SettleLiveFrame();
    page_turning = true;
    if (state_.camera.camera_mode && photo_taken && !camera_.IsActive())
        PutPhotoBack();
}

void CameraMode::PageTurnFinished()
{
    ShowGameBackground();
    page_turning = false;
    if (state_.camera.camera_mode && photo_taken && !camera_.IsActive())
        PutPhotoBack();
}

void CameraMode::SceneLaidOut(const SceneLayout& layout)
{
    if (layout.reload_background)
        ShowGameBackground();
    if (layout.camera_resolution_due)
        resolutions_.SetDefaultOrCustomCameraResolution();
    if (!state_.camera.camera_mode)
        return;
    SettleLiveFrame();
    const bool resized = FitCanvasToPlane();
    if (layout.clear_background_to_black || resized) {
        ClearCanvas();
        clear_background_request = true;
    }
    if (layout.camera_resolution_due || resized)
        GetCameraRectSize();
    // A photo shown when the window changed: drawn again through the new
    // rectangles and fitted again, so the eyes stay where the doll's are.
    if (!camera_.IsActive() && photo_taken && (resized || layout.photo_redraw_due)) {
        // The face found moves with the photo's new place in the picture.
        const QRectF was = photo_draw_rect;
        photo_frame_rect = camera_rects.camera_frame_rect;
        photo_draw_rect = camera_rects.camera_draw_rect;
        if (face_found)
            face = FaceMovedWithPhoto(face, was, photo_draw_rect);
        RedrawPhoto();
        FitDetectedFaceIntoHairstyle();
    }
    ShowCanvas();
}

DollSnapshotGeometry CameraMode::SnapshotGeometry() const
{
    // The doll layer as it lies over the background picture, in the picture's pixels.
    const QRectF plane = background_.BackgroundImage3D()->sceneBoundingRect();
    const QRectF doll = doll_.SceneRect();
    QRectF window;
    if (!plane.isEmpty() && !canvas_.isNull()) {
        const double sx = canvas_.width() / plane.width();
        const double sy = canvas_.height() / plane.height();
        window = QRectF((doll.left() - plane.left()) * sx, (doll.top() - plane.top()) * sy, doll.width() * sx,
                        doll.height() * sy);
    }
    return doll_.SnapshotGeometry(window);
}
