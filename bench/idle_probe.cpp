// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Helpers for bench/idle_bench.sh, run by hand:
//   curlywink_idle_probe pulse W H MIN_WIDTH MAX_HEIGHT
//     the floor for a pulsing screen: one window whose only motion is a
//     rectangle of W x H growing by 1.05 and shrinking by 0.95 every 30 ms
//     between the bounds, as the start picture does; only its old and new
//     rectangles are repainted.
//   curlywink_idle_probe tick MS
//     the floor for a screen with a sound tick: one still full-screen window
//     and a timer every MS milliseconds that only reads the clock, as the
//     music tick does while nothing is asked of it.
//   curlywink_idle_probe tap X Y W H
//     the floor for a tap's frame: one still full-screen window that, at
//     every release of the pointer, repaints the rectangle X Y W H with the
//     other of two pictures of that size, as a doll layer's blit does.
//   curlywink_idle_probe first-frame PROGRAM ARGS...
//     starts PROGRAM and prints the milliseconds until the screen first
//     shows something other than what it showed before (that grab saved to
//     CURLYWINK_PROBE_SHOT, when it names a file).
//   curlywink_idle_probe full-frame PROGRAM ARGS...
//     the same, until a grab differs near all four corners of the screen: a
//     window drawn over the whole screen, not one first shown at a smaller
//     size and then grown (KTuberling's). The first change of all is
//     printed to stderr.
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <ctime>
#include <cstdio>

#include <unistd.h>

namespace {

class PulsingRectangle : public QWidget {
public:
    PulsingRectangle(double width, double height, double min_width, double max_height)
        : width_(width), height_(height), min_width_(min_width), max_height_(max_height)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setInterval(30);
        connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
        timer_.start();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(40, 80, 160));
        p.fillRect(Rect(), QColor(250, 200, 60));
    }

private:
    QRect Rect() const
    {
        return QRectF(width() / 2.0 - width_ / 2, height() / 2.0 - height_ / 2, width_, height_).toAlignedRect();
    }
    void Step()
    {
        const QRect before = Rect();
        double factor = 0.95;
        if (growing_) {
            factor = 1.05;
            if (height_ > max_height_)
                growing_ = false;
        } else if (width_ < min_width_) {
            growing_ = true;
        }
        width_ *= factor;
        height_ *= factor;
        update(before.united(Rect()));
    }

    double width_, height_, min_width_, max_height_;
    bool growing_ = true;
    QTimer timer_;
};

class TapRepaint : public QWidget {
public:
    explicit TapRepaint(QRect area) : area_(area)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        for (int i = 0; i < 2; ++i) {
            pictures_[i] = QImage(area.size(), QImage::Format_ARGB32_Premultiplied);
            QPainter p(&pictures_[i]);
            QLinearGradient fade(0, 0, area.width(), area.height());
            fade.setColorAt(0, i ? QColor(250, 200, 60) : QColor(60, 200, 250));
            fade.setColorAt(1, i ? QColor(200, 60, 120) : QColor(120, 60, 200));
            p.fillRect(pictures_[i].rect(), fade);
        }
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(40, 80, 160));
        p.drawImage(area_.topLeft(), pictures_[shown_]);
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        shown_ = 1 - shown_;
        update(area_);
    }

private:
    QRect area_;
    QImage pictures_[2];
    int shown_ = 0;
};

int Tap(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "tap X Y W H\n");
        return 2;
    }
    TapRepaint window(QRect(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]), atoi(argv[5])));
    window.setWindowTitle(QStringLiteral("tap floor"));
    // The whole screen, as the game's window is: without a window manager a full-screen window stays small.
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    return app.exec();
}

int Pulse(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "pulse W H MIN_WIDTH MAX_HEIGHT\n");
        return 2;
    }
    PulsingRectangle window(atof(argv[2]), atof(argv[3]), atof(argv[4]), atof(argv[5]));
    window.setWindowTitle(QStringLiteral("pulse floor"));
    window.showFullScreen();
    return app.exec();
}

int Tick(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "tick MS\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("tick floor"));
    window.showFullScreen();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    QTimer tick;
    tick.setInterval(atoi(argv[2]));
    QObject::connect(&tick, &QTimer::timeout, [&] { last = clock.elapsed(); });
    tick.start();
    const int code = app.exec();
    return last < 0 ? 1 : code;
}

// Whether a grab differs from before near each of the screen's four corners.
bool DiffersAtCorners(const QImage& now_shown, const QImage& before)
{
    constexpr int kInset = 2;
    constexpr int kPatch = 8;
    const int right = now_shown.width() - kInset - kPatch;
    const int bottom = now_shown.height() - kInset - kPatch;
    for (const QPoint corner : {QPoint(kInset, kInset), QPoint(right, kInset), QPoint(kInset, bottom), QPoint(right, bottom)}) {
        bool differs = false;
        for (int y = corner.y(); y < corner.y() + kPatch && !differs; ++y)
            for (int x = corner.x(); x < corner.x() + kPatch && !differs; ++x)
                differs = now_shown.pixel(x, y) != before.pixel(x, y);
        if (!differs)
            return false;
    }
    return true;
}

int FirstFrame(int argc, char** argv, bool whole_screen)
{
    // The program's arguments before Qt takes its own options (such as
    // -qwindowgeometry) out of them for the probe.
    QStringList arguments;
    for (int i = 3; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "first-frame|full-frame PROGRAM ARGS...\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The whole screen: a program may open its window smaller than asked and in a corner.
    const auto look = [&] { return screen->grabWindow(0, 0, 0, area.width(), area.height()).toImage(); };
    const QImage before = look();
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    // In a process group of its own, so the program ends with everything it
    // started (dbus-run-session leaves KTuberling running otherwise).
    program.setChildProcessModifier([] { ::setpgid(0, 0); });
    const auto end = [&program] {
        if (program.processId() > 0)
            ::kill(-pid_t(program.processId()), SIGKILL);
        program.waitForFinished(3000);
    };
    // The game prints where its start's time goes, counted from here (core/start_marks).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    environment.insert(QStringLiteral("CURLYWINK_START_CLOCK"),
                       QString::number(qint64(now.tv_sec) * 1'000'000'000LL + now.tv_nsec));
    program.setProcessEnvironment(environment);
    QElapsedTimer clock;
    clock.start();
    program.start(QString::fromLocal8Bit(argv[2]), arguments);
    // CURLYWINK_PROBE_SHOT names a file for that first grab, to see what counted.
    const QString shot = qEnvironmentVariable("CURLYWINK_PROBE_SHOT");
    qint64 first_change = -1;
    while (clock.elapsed() < 20'000) {
        const QImage now_shown = look();
        if (first_change < 0 && now_shown != before)
            first_change = clock.elapsed();
        if (first_change >= 0 && (!whole_screen || DiffersAtCorners(now_shown, before))) {
            if (whole_screen)
                std::fprintf(stderr, "first change %lld\n", first_change);
            std::printf("%lld\n", clock.elapsed());
            std::fflush(stdout);
            if (!shot.isEmpty())
                now_shown.save(shot);
            end();
            return 0;
        }
        QThread::msleep(2);
    }
    end();
    std::printf("-1\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray();
    if (mode == "pulse")
        return Pulse(argc, argv);
    if (mode == "tick")
        return Tick(argc, argv);
    if (mode == "tap")
        return Tap(argc, argv);
    if (mode == "first-frame" || mode == "full-frame")
        return FirstFrame(argc, argv, mode == "full-frame");
    std::fprintf(stderr,
                 "usage: curlywink_idle_probe pulse W H MIN_WIDTH MAX_HEIGHT | tick MS | tap X Y W H | first-frame|full-frame PROGRAM ARGS...\n");
    return 2;
}
