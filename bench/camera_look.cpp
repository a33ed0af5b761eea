// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures of camera mode to look at: the real window, a scripted camera that
// shows a photograph, the game's own face detector. Run by hand, under Xvfb:
//   build/bin/curlywink_camera_look PHOTO OUT_DIR [WIDTH HEIGHT]
// writes live.png (front camera, mirrored), back.png, photo.png (the fitted
// photo) and page_turn.png (the doll painted over the frames mid-turn).
#include "bench_game.h"
#include "app/curlywink_main_form.h"
#include "camera/camera_mode.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "support/fake_camera.h"
#include "support/game_probe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

namespace {

// The photograph as a 1280 x 720 webcam frame: filling the frame's height, centred.
QImage AsWebcamFrame(const QImage& photo)
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    frame.fill(QColor(96, 104, 112));
    QPainter p(&frame);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Only the height is fitted; the width follows the photo's shape. A 600 x 800 photo becomes
    // 540 x 720, drawn at x = 370 with grey on both sides; a 1000 x 500 one becomes 1440 x 720,
    // drawn at x = -80 and cut by 80 pixels left and right.
    const QImage scaled = photo.scaledToHeight(720, Qt::SmoothTransformation);
    p.drawImage((1280 - scaled.width()) / 2, 0, scaled);
    return frame;
}

// Keeps handling events for at least ms milliseconds, so timers and repaints go on, with short
// sleeps between to spare the CPU.
void Settle(int ms)
{
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// Settles first, so that pending repaints reach the screen before it is grabbed. A picture that
// can't be saved is reported and the run goes on.
void Shoot(CurlywinkMainForm& form, const QString& path)
{
    Settle(200);
    // The window as the screen shows it.
    const QPixmap shot = form.screen()->grabWindow(form.winId());
    if (!shot.save(path))
        std::fprintf(stderr, "could not write %s\n", qPrintable(path));
}

}  // namespace

int main(int argc, char** argv)
{
    // Made before the arguments are counted: Qt takes its own options out of argc and argv, which
    // leaves PHOTO and OUT_DIR in their places.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s PHOTO OUT_DIR [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    const QImage photo(QString::fromLocal8Bit(argv[1]));
    if (photo.isNull()) {
        std::fprintf(stderr, "not a picture: %s\n", argv[1]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // The size counts only when both numbers are given; a width alone is ignored and the window
    // stays 1280 x 720.
    const int width = argc > 4 ? std::atoi(argv[3]) : 1280;
    const int height = argc > 4 ? std::atoi(argv[4]) : 720;
    QTemporaryDir config;
    // Opening a file for writing doesn't create its folder, so this comes first. The settings are
    // written and closed before the window is built with this folder.
    QDir(config.path()).mkpath(QStringLiteral("Tavenkor"));
    QFile ini(config.filePath(QStringLiteral("Tavenkor/Curlywink.ini")));
    if (ini.open(QIODevice::WriteOnly))
        ini.write("[SavedSettings]\nload_all_saved_settings=1\nselected_hairstyle=7\nselected_hat=2\nselected_earrings=5\n");
    ini.close();
    FakeCamera camera;
    camera.Offer({{1280, 720, 15, 30}});
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    services.camera = &camera;
    services.use_sound_device = false;
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    form.resize(width, height);
    form.show();
    Settle(300);
    probe.start_screen().StartImageClick();
    probe.hint().End();
    Settle(300);
    probe.doll().transition_timer().stop();

    const QImage frame = AsWebcamFrame(photo);
    probe.camera().CameraIconRectangleClick();
    camera.DeliverFrame(frame);
    Shoot(form, out.filePath(QStringLiteral("live.png")));

    // Each switch is followed by a new frame, so the shot shows a picture delivered to the camera
    // now chosen. The second switch returns to the first camera for the photo.
    probe.camera().SwitchFrontAndBackCameraIconRectangleClick();
    camera.DeliverFrame(frame);
    Shoot(form, out.filePath(QStringLiteral("back.png")));
    probe.camera().SwitchFrontAndBackCameraIconRectangleClick();
    camera.DeliverFrame(frame);

    probe.camera().TakePhoto();
    std::printf("face found: %s\n", probe.camera().face_found ? "yes" : "no");
    Shoot(form, out.filePath(QStringLiteral("photo.png")));

    // A second call and a fresh frame after the photo shot, so that the page turn is shown over
    // camera frames.
    probe.camera().TakePhoto();
    camera.DeliverFrame(frame);
    CardStrip& strip = probe.strip();
    probe.state().selection.previous_hairstyle_card = -1;
    probe.card_interaction().DoCardMouseDown(strip.card_face(strip.slot_count() - 1), Qt::LeftButton, QPointF(5, 5));
    probe.card_interaction().DoCardMouseUp(strip.card_face(strip.slot_count() - 1), Qt::LeftButton, QPointF(5, 5));
    // The strip's timer handler is called by hand, 12 steps at least 40 ms apart. The sleeps
    // handle no events, so the event loop adds no steps of its own in between.
    for (int tick = 0; tick < 12; ++tick) {
        QThread::msleep(40);
        strip.LoadBitmapsIntoCardsAnimationTimerTimer();
    }
    camera.DeliverFrame(frame);
    Shoot(form, out.filePath(QStringLiteral("page_turn.png")));
    return 0;
}
