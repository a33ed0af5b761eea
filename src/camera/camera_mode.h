// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "camera/camera_resolutions.h"
#include "camera/face_fitting.h"
#include "camera/face_search.h"
#include "core/camera_device.h"
#include "core/play_events.h"
#include "core/stopwatch.h"
#include "doll/doll_snapshot.h"
#include "layout/camera_draw_rects.h"
#include "state/game_state.h"
#include "ui/icon_button.h"

#include <QImage>
#include <QObject>

#include <optional>
#include <vector>

class ColourSwitches;
class DollLayers;
class FaceFinder;
class PictureSource;
class SceneBackground;
class SceneLayer;
class ToolsLayer;
class WarningSink;
struct SceneLayout;

// Camera mode: the camera's picture fills the background and the doll's own
// face, eyes, lips and dress step aside, so the child's face shows under the
// hairstyle and the accessories. It owns the camera and take-photo icons'
// clicks, the front and back switch, the frames drawn into the background,
// the photo and its face fitting, and the flat copy of the doll painted over
// the frames while a card page turns. Nothing from the camera is ever written
// anywhere: frames and photos live in memory only.
class CameraMode : public QObject,
                   public IconAction,
                   public PlayEvents,
                   public CameraListListener,
                   public ChosenResolutionListener,
                   public FaceSearchListener {
    Q_OBJECT

public:
    struct Parts {
        GameState& state;
        CameraDevice& camera;
        CameraResolutions& resolutions;
        ToolsLayer& tools;
        PictureSource& pictures;
        DollLayers& doll;
        ColourSwitches& colours;
        SceneBackground& background;
        FaceFinder& faces;
        WarningSink& warnings;
    };
    explicit CameraMode(Parts parts);
    ~CameraMode() override;

    // The camera's resolutions are listed and switching works. The first look
    // for cameras begins then, off the game's thread: the game asks just after
    // its first frame (and at the latest as play begins); asking again changes
    // nothing. The list is read again whenever the cameras change.
    void CameraReady();
    void CamerasChanged() override;
    // A lost camera ends camera mode by its own leave steps.
    void CameraLost() override;
    // The settings screen's Yes with a new resolution: the picture is cleared
    // and the frame rectangles measured again for its size.
    void ChosenResolutionInForce() override;
    // Ready, and the camera offers at least one way to capture.
    bool HasCaptureSettings() const;

    void CameraIconRectangleClick();
    void SwitchFrontAndBackCameraIconRectangleClick();
    void SwitchToBackCamera() { SwitchCamera(CameraFacing::back); }
    void SwitchToFrontCamera() { SwitchCamera(CameraFacing::front); }
    void TakePhotoIconRectangleClick() { TakePhoto(); }
    // The frame freezes at once; the face is looked for beside the game and
    // the photo fitted when it is found (FacesFound).
    void TakePhoto();
    // What the search found in the photo still shown: the callout if the
    // finder cannot work, then the photo fitted, or left as taken.
    void FacesFound(const std::vector<DetectedFace>& faces) override;
    // The photo shown is still being searched for a face.
    bool SearchingForAFace() const { return face_search_.Searching(); }
    // The latest frame into the background picture (the game's thread).
    void GetImageFromCamera(const QImage& frame);
    void FitDetectedFaceIntoHairstyle();
    // What a layout pass asks of the camera: the resolution in force, the
    // frame rectangles, a black picture for the frames, the photo again.
    void SceneLaidOut(const SceneLayout& layout);

    // The game's background, unless the camera's picture shows: it stays behind
    // a new hairstyle, a dress, a page turn and a layout.
    void ShowGameBackground();

    void IconClicked(IconId icon) override;
    // Play begins out of camera mode; the cameras are listed by now at the latest.
    void GameStarted() override;
    void HairOrDressChanged() override { ShowGameBackground(); }
    void PageTurnStarted() override;
    void PageTurnFinished() override;

    // The state the game's names give it.
    bool camera_ready = false;
    bool camera_toggled = false;
    Stopwatch camera_toggle_stopwatch;
    bool clear_background_request = true;  // the next frame lands on black
    QImage camera_bitmap;
    bool camera_bitmap_mirrored = false;  // the front camera's: shown as in a mirror
    CameraDrawRects camera_rects;
    bool photo_taken = false;
    bool face_found = false;
    std::vector<DetectedFace> detected_faces;
    DetectedFace face;
    QRectF photo_frame_rect;
    QRectF photo_draw_rect;
    QImage fitted_photo_bitmap;
    bool page_turning = false;

    // Where the doll lies in the background picture, and its boxes.
    DollSnapshotGeometry SnapshotGeometry() const;

private:
    void EnterCameraMode();
    void LeaveCameraMode();
    void SwitchCamera(CameraFacing facing);
    void GetCameraRectSize();
    void SetDefaultOrCustomCameraResolution();
    // The background picture at the plane's on-screen size: frames are scaled once, never again to be shown.
    bool FitCanvasToPlane();
    void ClearCanvas();
    void ShowCanvas();
    // The last frame over black through the rectangles of the photo.
    void RedrawPhoto();
    void DrawCameraBitmap(QImage& canvas, const QRectF& from, const QRectF& into) const;
    // After a photo or a page turn: the fitted photo when a face was found, else the plain one.
    void PutPhotoBack();
    void SetIconPicture(IconId icon, const char* name);
    void OnFrame(const CameraFrame& frame);
    // A live frame that fills the picture as it came is shown as it is (its
    // rows made straight into the window); false for any other.
    bool ShowLiveFrame(const std::shared_ptr<const LivePicture>& live);
    // The live frame shown becomes the camera's picture, as a frame that came
    // as a picture would: a photo, a page turn and a layout draw on it.
    void SettleLiveFrame();
    QSize PlaneSize() const;

    GameState& state_;
    CameraDevice& camera_;
    CameraResolutions& resolutions_;
    ToolsLayer& tools_;
    PictureSource& pictures_;
    DollLayers& doll_;
    ColourSwitches& colours_;
    SceneBackground& background_;
    FaceFinder& faces_;
    WarningSink& warnings_;
    QImage canvas_;
    QImage spare_;
    QSize last_capture_size_;
    QSize frames_asked_at_;  // the size the camera was asked to scale its frames to
    bool frames_asked_mirrored_ = false;
    bool canvas_is_frame_ = false;                   // the canvas is the camera's picture itself, not a copy
    std::shared_ptr<const LivePicture> live_frame_;  // shown in place of the canvas, until it is settled
    bool model_asked_ = false;
    QRectF searched_draw_rect_;  // where the photo lay when it was handed to the search
    FaceSearch face_search_;
};
