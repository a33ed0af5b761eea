// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What camera mode costs at 1920 x 1080 with the real pack: a 1280 x 720
// frame from its arrival to the window painted, and the process's CPU while a
// 30 fps preview runs, beside the same window in play without the camera.
// Run by hand:
//   build/bin/curlywink_camera_bench
#include "bench_game.h"
#include "bench_figures.h"
#include "app/curlywink_main_form.h"
#include "camera/camera_mode.h"
#include "camera/face_detector.h"
#include "cards/hand_point_hint.h"
#include "support/fake_camera.h"
#include "support/game_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A camera picture with detail everywhere, like a real one, in a few variants.
QImage Frame(int n)
{
    QImage frame(1280, 720, QImage::Format_RGB32);
    QPainter p(&frame);
    QLinearGradient sky(0, 0, 1280, 720);
    sky.setColorAt(0, QColor::fromHsv((n * 7) % 360, 120, 200));
    sky.setColorAt(1, QColor::fromHsv((n * 7 + 120) % 360, 160, 90));
    p.fillRect(frame.rect(), sky);
    for (int i = 0; i < 60; ++i)
        p.fillRect(QRect((i * 97 + n * 13) % 1280, (i * 53) % 720, 40, 30), QColor::fromHsv(i * 6, 200, 220));
    return frame;
}

// Percent of one core over `seconds` of the event loop.
double CpuWhileRunning(double seconds)
{
    const double cpu_before = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    QEventLoop loop;
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
    return 100.0 * (CpuSeconds() - cpu_before) / (wall.elapsed() / 1000.0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // BENCH_POOL=N caps Qt's global thread pool, as in the play bench.
    if (qEnvironmentVariableIsSet("BENCH_POOL"))
        QThreadPool::globalInstance()->setMaxThreadCount(qEnvironmentVariableIntValue("BENCH_POOL"));
    QTemporaryDir config;
    FakeCamera camera;
    camera.Offer({{640, 480, 15, 30}, {1280, 720, 15, 30}});
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    services.camera = &camera;
    // The face model's one-off load (about a second of one core) is measured by the face bench, not here.
    NoFaceFinder no_faces;
    services.faces = &no_faces;
    services.use_sound_device = false;
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    EnterPlayAt1080(form, probe);

    const double play_cpu = CpuWhileRunning(5);

    probe.state().camera.use_default_resolution = 0;
    camera.SetCurrentSetting({1280, 720, 15, 30});
    probe.camera().CameraIconRectangleClick();
    std::vector<QImage> frames;
    for (int n = 0; n < 8; ++n)
        frames.push_back(Frame(n));
    for (int i = 0; i < 5; ++i) {
        camera.DeliverFrame(frames[i % frames.size()]);
        NextFrame();
    }
    std::vector<double> arrival_to_screen;
    std::vector<double> drawn_into_background;
    for (int i = 0; i < 120; ++i) {
        QElapsedTimer timer;
        timer.start();
        camera.DeliverFrame(frames[i % frames.size()]);
        drawn_into_background.push_back(timer.nsecsElapsed() / 1e6);
        NextFrame();
        arrival_to_screen.push_back(timer.nsecsElapsed() / 1e6);
    }

    int delivered = 0;
    QTimer fps30;
    fps30.setTimerType(Qt::PreciseTimer);
    QObject::connect(&fps30, &QTimer::timeout, [&] { camera.DeliverFrame(frames[delivered++ % frames.size()]); });
    fps30.start(33);
    const double preview_cpu = CpuWhileRunning(10);
    fps30.stop();

    const Figures f = Summarise(arrival_to_screen);
    std::printf("1280 x 720 frame, arrival to window painted (1920 x 1080): median %.1f ms, p90 %.1f ms, worst %.1f ms "
                "(goal p90 <= 16.7)\n",
                f.median, f.p90, f.worst);
    const Figures d = Summarise(drawn_into_background);
    std::printf("  of which drawn into the background picture: median %.1f ms, p90 %.1f ms\n", d.median, d.p90);
    std::printf("CPU, 30 fps preview: %.1f %% of a core (%d frames); play without the camera: %.1f %%\n", preview_cpu,
                delivered, play_cpu);
    return 0;
}
