// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/camera_device.h"
#include "camera/camera_formats.h"
#include "camera/frame_hand_over.h"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QList>
#include <QVideoFrameFormat>

#include <cstdint>
#include <memory>
#include <set>

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoSink;

CameraPixelKind PixelKindOf(QVideoFrameFormat::PixelFormat format);
CameraFormat CameraFormatOf(const QCameraFormat& format);

// The machine's camera through Qt Multimedia. The list of cameras is read when
// it is first needed and the capture objects are made at the first start, so a
// game that never uses the camera does not pay for them. The first look runs on
// a thread of its own: Qt's first look asks the sound server too and waits on it
// for as long as it does not answer, so the game's thread never waits for it.
// Until that look comes back the camera answers "no camera yet"; its listeners
// are told when it comes. Nothing else of Qt Multimedia runs before then: its
// every call would wait on the same look. Frames are converted
// off the game's thread and only the newest reaches `FrameArrived`; none is
// ever written anywhere. A device error, or the camera in use pulled out,
// stops the camera with one log line and tells the listeners it was lost.
// The camera joins its capture session only while it runs, and its format is
// set just before it joins: a new setting on a running camera restarts it.
class QtCameraDevice final : public CameraDevice {
    Q_OBJECT

public:
    explicit QtCameraDevice(QObject* parent = nullptr);
    ~QtCameraDevice() override;

    bool Available() const override;
    // The device's capture settings: each size and frame-rate pair once.
    std::vector<CameraCaptureSetting> CaptureSettings() const override;
    CameraCaptureSetting CurrentSetting() const override;
    // Takes the offered format of that size and frame rates that is cheapest to convert.
    void SetCurrentSetting(const CameraCaptureSetting& setting) override;
    void Start() override;
    void Stop() override;
    bool IsActive() const override;
    // The frames come at this size, scaled on the conversion thread.
    void DrawFramesAt(QSize size, bool mirrored) override;
    CameraFacing Facing() const override { return facing_; }
    void SetFacing(CameraFacing facing) override;

    // The first look for cameras was begun and has not come back: Qt
    // Multimedia's own teardown would wait on it, so the game must not run it.
    bool LookStillOut() const override { return look_begun_ && !list_known_; }
    // Where the frames reach the game, for a bench's clock; null before the first start.
    const QVideoSink* VideoSink() const { return sink_.get(); }

private:
    struct LookHandOver;

    // The chosen camera and what it offers, read when first asked.
    struct Chosen {
        QCameraDevice device;
        QList<QCameraFormat> qt_formats;
        std::vector<CameraFormat> formats;
        CameraCaptureSetting setting;
        QCameraFormat format;
    };

    // The machine's cameras as Qt lists them, and those the game offers.
    struct CameraList {
        QList<QCameraDevice> listed;
        QCameraDevice listed_default;
        std::vector<CameraListEntry> entries;  // the listed ones in the game's terms
        QList<QCameraDevice> devices;          // each camera once, no stale copy
        QCameraDevice default_device;
    };

    static CameraList ReadCameraList();
    // The cameras to offer from a list just read, after the one before it.
    void TakeList(CameraList list);
    const Chosen& Choice() const;
    // Whether the camera list is known; asked first, the look begins.
    bool ListKnown() const;
    void BeginLook();
    void ListArrived(std::unique_ptr<QMediaDevices> devices, CameraList list);
    // The camera for a facing from the list, with what it offers.
    Chosen Choose(CameraFacing facing) const;
    void DevicesChanged();
    void MakeCaptureObjects();
    void DeviceFailed(const QString& reason);

    CameraFacing facing_ = CameraFacing::front;
    bool told_no_camera_ = false;
    QSize draw_size_;
    bool draw_mirrored_ = false;
    bool failed_ = false;  // said so already: a pulled-out camera is not said again
    bool look_begun_ = false;
    bool list_known_ = false;
    bool changed_during_look_ = false;
    CameraList list_;
    std::set<QByteArray> stale_ids_;
    Chosen chosen_;
    std::shared_ptr<LookHandOver> hand_over_;

    // Declared before the capture objects: the sink feeds the converter, the converter the slot.
    LatestFrameSlot slot_;
    std::unique_ptr<VideoFrameConverter> converter_;
    std::unique_ptr<QMediaDevices> media_devices_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QMetaObject::Connection frames_;
};
