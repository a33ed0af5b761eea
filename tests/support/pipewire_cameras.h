// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <map>
#include <memory>

// Real cameras without hardware: a private PipeWire daemon with its session
// manager (WirePlumber, on a private session bus, with its sound card,
// Bluetooth and camera monitors off, so no real device is ever touched) in a
// temporary folder, and GStreamer publishers that each appear to Qt as a
// webcam. A program sees them when PIPEWIRE_RUNTIME_DIR names RuntimeFolder().
// Everything stops when this goes, and every helper dies with the test
// process, however it ends.
class PipeWireCameras {
public:
    // What a camera publishes: a moving test picture by default.
    struct Stream {
        QString pixel_format = QStringLiteral("YUY2");  // YUY2, NV12, I420, BGRx or MJPG
        QSize size{640, 480};
        int frame_rate = 30;
        QString pattern = QStringLiteral("ball");  // a videotestsrc pattern; MJPG sends only the ball
        // The ball's colour and the ground's, as 0xAARRGGBB.
        quint32 foreground = 0xffffffff;
        quint32 background = 0xff000000;
        // A photograph shown still instead of the pattern, scaled into the frame with black borders.
        QString picture;
    };

    PipeWireCameras();
    ~PipeWireCameras();
    PipeWireCameras(const PipeWireCameras&) = delete;
    PipeWireCameras& operator=(const PipeWireCameras&) = delete;

    // The programs this needs that are not installed, with their packages; empty when all are.
    static QString MissingPieces();
    // Bus, daemon and session manager up; false with a reason in Error().
    bool Start();
    QString Error() const { return error_; }
    QString RuntimeFolder() const;
    // This process's own camera list is read from here from now on: call it
    // before anything in the process lists cameras.
    void PointThisProcessHere() const;

    // The camera `name` is plugged in: its node is listed by the daemon.
    bool Plug(const QString& name, const Stream& stream);
    bool Plug(const QString& name) { return Plug(name, Stream()); }
    // The camera `name` is pulled out: its publisher is gone and so is its node.
    bool Unplug(const QString& name);
    // Every camera still plugged in is pulled out.
    bool UnplugAll();
    // The helpers' own output, for a failure's message.
    QString Logs() const;

private:
    std::unique_ptr<QProcess> Launch(const QString& log_name, const QString& program, const QStringList& arguments,
                                     const QProcessEnvironment& env);
    bool NodeListed(const QString& name) const;
    void Fail(const QString& reason);

    QTemporaryDir dir_;
    QProcessEnvironment env_;
    QString error_;
    std::unique_ptr<QProcess> bus_;
    std::unique_ptr<QProcess> daemon_;
    std::unique_ptr<QProcess> session_manager_;
    std::map<QString, std::unique_ptr<QProcess>> publishers_;
};
