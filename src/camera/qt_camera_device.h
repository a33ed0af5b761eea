// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_device.h"
#include "camera/camera_formats.h"
#include "camera/frame_hand_over.h"

#include <QCameraDevice>
#include <QCameraFormat>
#include <QList>
#include <QVideoFrameFormat>

#include <cstdint>
#include <memory>
#include <optional>

class QCamera;
class QMediaCaptureSession;
class QMediaDevices;
class QVideoSink;

CameraPixelKind PixelKindOf(QVideoFrameFormat::PixelFormat format);
CameraFormat CameraFormatOf(const QCameraFormat& format);

// The machine's camera through Qt Multimedia. The list of cameras is read when
// it is first needed and the capture objects are made at the first start, so a
// game that never uses the camera does not pay for them. Frames are converted
// off the game's thread and only the newest reaches `FrameArrived`; none is
// ever written anywhere. A device error stops the camera with a log line.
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
    void DrawFramesAt(QSize size) override;
    CameraFacing Facing() const override { return facing_; }
    void SetFacing(CameraFacing facing) override;

private:
    // The chosen camera and what it offers, read when first asked.
    struct Chosen {
        QCameraDevice device;
        QList<QCameraFormat> qt_formats;
        std::vector<CameraFormat> formats;
        CameraCaptureSetting setting;
        QCameraFormat format;
    };

    const Chosen& Choice() const;
    Chosen& ChooseOnce();
    Chosen Choose(CameraFacing facing) const;
    void DevicesChanged();
    void MakeCaptureObjects();
    void DeviceFailed(const QString& reason);

    CameraFacing facing_ = CameraFacing::front;
    bool told_no_camera_ = false;
    QSize draw_size_;
    std::optional<Chosen> chosen_;

    // Declared before the capture objects: the sink feeds the converter, the converter the slot.
    LatestFrameSlot slot_;
    std::unique_ptr<VideoFrameConverter> converter_;
    std::unique_ptr<QMediaDevices> media_devices_;
    std::unique_ptr<QVideoSink> sink_;
    std::unique_ptr<QMediaCaptureSession> session_;
    std::unique_ptr<QCamera> camera_;
    QMetaObject::Connection frames_;
};
