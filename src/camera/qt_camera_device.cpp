// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/qt_camera_device.h"

#include <QCamera>
#include <QLoggingCategory>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QThread>
#include <QVideoSink>

#include <mutex>
#include <thread>
#include <utility>

namespace {
// Runs a camera through Qt Multimedia and passes its pictures on as the device's own signal. The
// choice of camera, setting and format is made at the first question about it and kept in chosen_,
// which the readers, Start and MakeCaptureObjects then share. Start opens a session in slot_ and
// connects the sink to the converter; Stop closes that session, and a failure ends in Stop too.
// DevicesChanged and SetFacing choose again, but replace chosen_ only when another device comes
// out.
Q_LOGGING_CATEGORY(lcCamera, "curlywink.camera")

CameraPosition PositionOf(const QCameraDevice& device)
{
    switch (device.position()) {
    case QCameraDevice::FrontFace: return CameraPosition::front;
    case QCameraDevice::BackFace: return CameraPosition::back;
    default: return CameraPosition::unspecified;
    }
}

}  // namespace

// Formats without a case of their own, such as those a later Qt may add, count as other.
CameraPixelKind PixelKindOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
    case F::Format_BGRA8888:
    case F::Format_BGRA8888_Premultiplied:
    case F::Format_BGRX8888:
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
    case F::Format_RGBA8888:
    case F::Format_RGBX8888: return CameraPixelKind::rgb;
    case F::Format_AYUV:
    case F::Format_AYUV_Premultiplied:
    case F::Format_YUV420P:
    case F::Format_YUV422P:
    case F::Format_YV12:
    case F::Format_UYVY:
    case F::Format_YUYV:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_IMC1:
    case F::Format_IMC2:
    case F::Format_IMC3:
    case F::Format_IMC4:
    case F::Format_Y8:
    case F::Format_Y16:
    case F::Format_P010:
    case F::Format_P016:
    case F::Format_YUV420P10: return CameraPixelKind::yuv;
    case F::Format_Jpeg: return CameraPixelKind::jpeg;
    default: return CameraPixelKind::other;
    }
}

CameraFormat CameraFormatOf(const QCameraFormat& format)
{
    return {format.resolution().width(), format.resolution().height(), double(format.minFrameRate()),
            double(format.maxFrameRate()), PixelKindOf(format.pixelFormat())};
}

// The look's answer goes to the device only while it is there: the device
// forgets this as it goes, under the lock the look hands its answer over in.
struct QtCameraDevice::LookHandOver {
    std::mutex mutex;
    QtCameraDevice* device = nullptr;
};

QtCameraDevice::QtCameraDevice(QObject* parent) : CameraDevice(parent)
{
    connect(&slot_, &LatestFrameSlot::FrameArrived, this, &CameraDevice::FrameArrived);
}

QtCameraDevice::~QtCameraDevice()
{
    if (hand_over_) {
        const std::lock_guard lock(hand_over_->mutex);
        hand_over_->device = nullptr;
    }
    Stop();
    camera_.reset();
}

QtCameraDevice::CameraList QtCameraDevice::ReadCameraList()
{
    CameraList list;
    list.listed = QMediaDevices::videoInputs();
    list.listed_default = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice& device : list.listed) {
        CameraListEntry entry{device.id(), device.description(), PositionOf(device), {}};
        for (const QCameraFormat& format : device.videoFormats())
            entry.formats.push_back(CameraFormatOf(format));
        list.entries.push_back(std::move(entry));
    }
    return list;
}

void QtCameraDevice::TakeList(CameraList list)
{
    for (int index : CamerasToOffer(list_.entries, list.entries, stale_ids_))
        list.devices << list.listed[index];
    // Qt marks none of a PipeWire camera's entries as the default: it then means the first.
    list.default_device = list.devices.contains(list.listed_default) ? list.listed_default : list.devices.value(0);
    list_ = std::move(list);
}

QtCameraDevice::Chosen QtCameraDevice::Choose(CameraFacing facing) const
{
    std::vector<CameraPosition> positions;
    int default_index = -1;
    for (const QCameraDevice& device : list_.devices) {
        if (device == list_.default_device)
            default_index = int(positions.size());
        positions.push_back(PositionOf(device));
    }
    Chosen chosen;
    const int index = CameraIndexForFacing(positions, default_index, facing);
    if (index < 0)
        return chosen;
    chosen.device = list_.devices[index];
    chosen.qt_formats = chosen.device.videoFormats();
    for (const QCameraFormat& format : chosen.qt_formats)
        chosen.formats.push_back(CameraFormatOf(format));
    // Until a setting is asked for, the camera keeps the first it offers.
    const std::vector<CameraCaptureSetting> settings = CaptureSettingsOf(chosen.formats);
    if (!settings.empty()) {
        chosen.setting = settings.front();
        chosen.format = chosen.qt_formats[CheapestFormatFor(chosen.formats, chosen.setting)];
    }
    return chosen;
}

bool QtCameraDevice::ListKnown() const
{
    // Asked for the first time from a const reader: the device is never const itself.
    if (!look_begun_)
        const_cast<QtCameraDevice*>(this)->BeginLook();
    return list_known_;
}

const QtCameraDevice::Chosen& QtCameraDevice::Choice() const
{
    ListKnown();
    return chosen_;
}

void QtCameraDevice::BeginLook()
{
    look_begun_ = true;
    hand_over_ = std::make_shared<LookHandOver>();
    hand_over_->device = this;
    QThread* const game_thread = thread();
    // A plain thread, with no event loop of its own: the device monitor Qt
    // starts in its first look reports to the game's loop, not to this one.
    std::thread([hand_over = hand_over_, game_thread] {
        auto devices = std::make_unique<QMediaDevices>();
        {
            const std::lock_guard lock(hand_over->mutex);
            if (!hand_over->device)
                return;
            // A camera plugged in later is found at once. Qt tells of the change
            // while it holds its own lock on the device list: reading the list
            // inside that call would wait on that lock for ever, so the change is
            // taken up from the event loop.
            connect(devices.get(), &QMediaDevices::videoInputsChanged, hand_over->device,
                    &QtCameraDevice::DevicesChanged, Qt::QueuedConnection);
        }
        auto list = std::make_shared<CameraList>(ReadCameraList());
        const std::lock_guard lock(hand_over->mutex);
        if (!hand_over->device)
            return;
        devices->moveToThread(game_thread);
        auto parcel = std::make_shared<std::unique_ptr<QMediaDevices>>(std::move(devices));
        QtCameraDevice* const device = hand_over->device;
        QMetaObject::invokeMethod(
            device, [device, parcel, list] { device->ListArrived(std::move(*parcel), std::move(*list)); },
            Qt::QueuedConnection);
    }).detach();
}

void QtCameraDevice::ListArrived(std::unique_ptr<QMediaDevices> devices, CameraList list)
{
    media_devices_ = std::move(devices);
    TakeList(std::move(list));
    list_known_ = true;
    // A change told while the look was out may not be in what it read.
    if (std::exchange(changed_during_look_, false))
        TakeList(ReadCameraList());
    chosen_ = Choose(facing_);
    TellCamerasChanged();
}

void QtCameraDevice::DevicesChanged()
{
    if (!list_known_) {
        changed_during_look_ = true;
        return;
    }
    TakeList(ReadCameraList());
    const bool lost = !chosen_.device.isNull() && !list_.devices.contains(chosen_.device);
    if (lost) {
        // Qt says nothing else, and the last frame would stay: the camera is
        // stopped and forgotten, so one put back is started afresh. Said only
        // of a running camera: a chosen one that was idle ends nothing.
        if (!failed_ && IsActive())
            qCWarning(lcCamera) << "The camera was pulled out: camera mode ends";
        Stop();
        camera_.reset();
    }
    // The camera in use keeps its choice while it runs; another camera came or
    // went: the one in use keeps its setting.
    if (!IsActive()) {
        Chosen next = Choose(facing_);
        if (next.device != chosen_.device)
            chosen_ = std::move(next);
    }
    if (lost)
        TellCameraLost();
    TellCamerasChanged();
}

// A device that lists no formats counts as no camera, since Start would have no format to give it.
bool QtCameraDevice::Available() const
{
    return !Choice().device.isNull() && !Choice().formats.empty();
}

std::vector<CameraCaptureSetting> QtCameraDevice::CaptureSettings() const
{
    return CaptureSettingsOf(Choice().formats);
}

CameraCaptureSetting QtCameraDevice::CurrentSetting() const
{
    return Choice().setting;
}

void QtCameraDevice::SetCurrentSetting(const CameraCaptureSetting& setting)
{
    if (!ListKnown())
        return;
    const int index = CheapestFormatFor(chosen_.formats, setting);
    if (index < 0 || setting == chosen_.setting)
        return;
    chosen_.setting = setting;
    chosen_.format = chosen_.qt_formats[index];
    // A running camera takes its new format only through a restart: see Start.
    if (IsActive()) {
        Stop();
        Start();
    }
}

void QtCameraDevice::MakeCaptureObjects()
{
    if (!session_) {
        converter_ = std::make_unique<VideoFrameConverter>(slot_);
        converter_->ScaleTo(draw_size_, draw_mirrored_);
        sink_ = std::make_unique<QVideoSink>();
        session_ = std::make_unique<QMediaCaptureSession>();
        session_->setVideoSink(sink_.get());
    }
    if (camera_ && camera_->cameraDevice() == chosen_.device)
        return;
    session_->setCamera(nullptr);
    camera_ = std::make_unique<QCamera>(chosen_.device);
    connect(camera_.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& text) {
        if (error != QCamera::NoError)
            DeviceFailed(text);
    });
}

void QtCameraDevice::Start()
{
    // Nothing of Qt Multimedia before the list is known: it would wait on the look.
    if (IsActive() || !ListKnown())
        return;
    if (!Available()) {
        // Once is enough: camera mode asks again at every toggle.
        if (!told_no_camera_)
            qCInfo(lcCamera) << "No camera on this computer: camera mode stays off";
        told_no_camera_ = true;
        return;
    }
    failed_ = false;
    MakeCaptureObjects();
    // The format goes in while the camera is stopped and out of the session: a
    // format set on an attached camera makes Qt pause and re-link its pipeline,
    // and while it starts that frees frames still being copied (a crash).
    session_->setCamera(nullptr);
    camera_->setCameraFormat(chosen_.format);
    session_->setCamera(camera_.get());
    const std::uint64_t session = slot_.Open();
    VideoFrameConverter* converter = converter_.get();
    // The sink may call from its streaming thread: the converter only takes the frame.
    frames_ = connect(
        sink_.get(), &QVideoSink::videoFrameChanged, &slot_,
        [converter, session](const QVideoFrame& frame) { converter->Offer(frame, session); }, Qt::DirectConnection);
    camera_->start();
    // An error reported during the start has stopped it already, with its own line.
    if (!camera_->isActive() && slot_.IsCurrent(session))
        DeviceFailed(camera_->errorString());
}

void QtCameraDevice::Stop()
{
    slot_.Close();
    disconnect(frames_);
    if (camera_)
        camera_->stop();
    // Out of the session until the next start, which sets the format first.
    if (session_)
        session_->setCamera(nullptr);
}

void QtCameraDevice::DeviceFailed(const QString& reason)
{
    qCWarning(lcCamera).noquote() << "The camera stopped:"
                                  << (reason.isEmpty() ? QStringLiteral("it did not start") : reason);
    failed_ = true;
    Stop();
    TellCameraLost();
}

void QtCameraDevice::DrawFramesAt(QSize size, bool mirrored)
{
    draw_size_ = size;
    draw_mirrored_ = mirrored;
    if (converter_)
        converter_->ScaleTo(size, mirrored);
}

bool QtCameraDevice::IsActive() const
{
    return camera_ && camera_->isActive();
}

void QtCameraDevice::SetFacing(CameraFacing facing)
{
    facing_ = facing;
    if (!ListKnown())
        return;
    Chosen next = Choose(facing);
    if (next.device == chosen_.device)
        return;
    const bool was_active = IsActive();
    Stop();
    chosen_ = std::move(next);
    if (was_active)
        Start();
}
