// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// What a live preview costs with a real camera in a real window: a private
// PipeWire camera publishing 1280 x 720 YUY2 at 30 fps, the game at 1920 x 1080
// in camera mode, this process's CPU read from /proc over 10 s (and thread by
// thread), beside a bare GStreamer pipeline doing the same job in the same
// run; then, for another 10 s, each frame from its arrival in the game (Qt's
// video sink hands it over) to the X server's first damage report for the
// window after it (read on a connection of its own, on a thread of its own,
// only in this second part, so it costs nothing in the first). Run by hand under X:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/curlywink_preview_bench
//   xvfb-run -a -s "-screen 0 1920x1080x24" taskset -c 0,1 build/bin/curlywink_preview_bench
// (pinned, the pipeline is pinned too; the X server is not).
#include "bench_figures.h"
#include "bench_game.h"
#include "damage_watch.h"
#include "camera/face_detector.h"
#include "camera/qt_camera_device.h"
#include "support/game_probe.h"
#include "support/pipewire_cameras.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QVideoSink>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr int kSeconds = 10;

// Seconds of CPU a process has used, from /proc.
double CpuSecondsOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis: state is field 3, utime 14, stime 15.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Each thread of this process by its name: CPU seconds so far.
std::map<std::string, double> CpuSecondsByThread()
{
    std::map<std::string, double> by_name;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return by_name;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.')
            continue;
        QFile stat(QStringLiteral("/proc/self/task/%1/stat").arg(QString::fromLatin1(entry->d_name)));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const int open = line.indexOf('(');
        const int close = line.lastIndexOf(')');
        // Threads of one name apart by their id, but the game's own first.
        const std::string name = line.mid(open + 1, close - open - 1).toStdString() + " " + entry->d_name;
        const QList<QByteArray> fields = line.mid(close + 2).split(' ');
        by_name[name] += (fields.value(11).toDouble() + fields.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    closedir(tasks);
    return by_name;
}

QString LoadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Percent of one core `pid` used over the next kSeconds, the event loop running.
double CpuPercentOf(qint64 pid)
{
    const double before = CpuSecondsOf(pid);
    QElapsedTimer wall;
    wall.start();
    RunEvents(kSeconds * 1000);
    return 100.0 * (CpuSecondsOf(pid) - before) / (wall.elapsed() / 1000.0);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString missing = PipeWireCameras::MissingPieces();
    if (!missing.isEmpty()) {
        std::fprintf(stderr, "no PipeWire cameras to be had; missing: %s\n", qPrintable(missing));
        return 1;
    }
    PipeWireCameras cameras;
    if (!cameras.Start()) {
        std::fprintf(stderr, "%s\n", qPrintable(cameras.Error()));
        return 1;
    }
    cameras.PointThisProcessHere();
    PipeWireCameras::Stream stream;
    stream.size = QSize(1280, 720);
    stream.pattern = QStringLiteral("smpte");
    if (!cameras.Plug(QStringLiteral("webcam"), stream)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(cameras.Error()), qPrintable(cameras.Logs()));
        return 1;
    }

    std::printf("load average at the start: %s\n", qPrintable(LoadAverage()));
    // The bare pipeline first, alone on the machine.
    QProcess pipeline;
    pipeline.start(QStringLiteral("gst-launch-1.0"),
                   QStringLiteral("-q videotestsrc is-live=true ! video/x-raw,format=YUY2,width=1280,height=720,"
                                  "framerate=30/1 ! videoconvert ! videoscale ! video/x-raw,width=1920,height=1080 ! "
                                  "ximagesink")
                       .split(QLatin1Char(' ')));
    if (!pipeline.waitForStarted())
        return 1;
    RunEvents(2000);
    const double pipeline_cpu = CpuPercentOf(pipeline.processId());
    pipeline.terminate();
    pipeline.waitForFinished(5000);

    QTemporaryDir config;
    QtCameraDevice camera;
    int frames = 0;
    QObject::connect(&camera, &CameraDevice::FrameArrived, [&](const CameraFrame&) { ++frames; });
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    services.camera = &camera;
    NoFaceFinder no_faces;
    services.faces = &no_faces;
    services.use_sound_device = false;
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    EnterPlayAt1080(form, probe);
    const QDeadlineTimer listed(20'000);
    while (!probe.camera().HasCaptureSettings() && !listed.hasExpired())
        RunEvents(50);
    probe.state().camera.use_default_resolution = 0;
    camera.SetCurrentSetting({1280, 720, 30, 30});
    probe.camera().CameraIconRectangleClick();
    RunEvents(2000);
    const int frames_before = frames;
    const auto threads_before = CpuSecondsByThread();
    const double game_cpu = CpuPercentOf(QCoreApplication::applicationPid());
    const auto threads_after = CpuSecondsByThread();
    const int shown = frames - frames_before;
    std::printf("30 fps 1280 x 720 YUY2 preview at 1920 x 1080, CPU over %d s, %% of one core:\n", kSeconds);
    std::printf("  the game's process:   %5.1f %% (%d frames shown, %.1f fps)\n", game_cpu, shown,
                double(shown) / kSeconds);
    std::printf("  the bare pipeline:    %5.1f %% (goal: the game at most half, %.1f %%, and at most 15 %%)\n",
                pipeline_cpu, pipeline_cpu / 2);
    // Where the game's share goes, thread by thread (> 0.2 % only).
    std::vector<std::pair<double, std::string>> shares;
    for (const auto& [name, seconds] : threads_after) {
        const auto before = threads_before.find(name);
        const double used = seconds - (before == threads_before.end() ? 0.0 : before->second);
        shares.emplace_back(100.0 * used / kSeconds, name);
    }
    std::sort(shares.rbegin(), shares.rend());
    for (const auto& [share, name] : shares)
        if (share > 0.2)
            std::printf("    thread %-24s %5.1f %%\n", name.c_str(), share);

    // Each frame from its arrival to the first damage of the window after it.
    const QVideoSink* sink = camera.VideoSink();
    if (!sink) {
        std::fprintf(stderr, "the camera has no video sink to time frames at\n");
        return 1;
    }
    std::mutex arrivals_mutex;
    std::vector<double> arrivals;
    const auto arrived = QObject::connect(
        sink, &QVideoSink::videoFrameChanged, sink,
        [&](const QVideoFrame&) {
            const std::lock_guard lock(arrivals_mutex);
            arrivals.push_back(NowMs());
        },
        Qt::DirectConnection);
    std::vector<double> painted;
    {
        DamageWatch watch(form.winId());
        RunEvents(kSeconds * 1000);
        QObject::disconnect(arrived);
        RunEvents(200);
        painted = watch.Times();
    }
    std::vector<double> latencies;
    {
        const std::lock_guard lock(arrivals_mutex);
        for (const double at : arrivals) {
            const auto next = std::lower_bound(painted.begin(), painted.end(), at);
            if (next != painted.end())
                latencies.push_back(*next - at);
        }
    }
    if (latencies.empty()) {
        std::fprintf(stderr, "no frame was seen painted\n");
        return 1;
    }
    const Figures f = Summarise(latencies);
    std::printf("frame arrival to window painted: median %.1f ms, p90 %.1f ms, worst %.1f ms (goal p90 <= 16.7; "
                "%zu frames, %zu paints)\n",
                f.median, f.p90, f.worst, latencies.size(), painted.size());
    std::printf("load average at the end: %s\n", qPrintable(LoadAverage()));
    // BENCH_SHOT=FILE.png keeps what the X server shows of the window, to look at.
    if (qEnvironmentVariableIsSet("BENCH_SHOT"))
        form.screen()->grabWindow(form.winId()).save(qEnvironmentVariable("BENCH_SHOT"));
    return 0;
}
