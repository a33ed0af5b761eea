// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
//
// What the camera costs: making the device, the first look for cameras, a
// frame's conversion by pixel format on the game's thread, and a frame's way
// from the sink to the game's thread through the hand-over. Run by hand:
//   build-test/bin/curlywink_camera_device_bench [-platform offscreen]
#include "camera/frame_hand_over.h"
#include "camera/qt_camera_device.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr QSize kFrameSize(1280, 720);
constexpr int kRounds = 60;

double Ms(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Fills every plane with one byte that depends on n, from 0x40 to 0x7f, so the 60 rounds get 60
// different fills (0x40 to 0x7b). If the frame can't be mapped, it is returned unfilled.
QVideoFrame Frame(QVideoFrameFormat::PixelFormat format, int n)
{
    QVideoFrame frame(QVideoFrameFormat(kFrameSize, format));
    if (frame.map(QVideoFrame::WriteOnly)) {
        for (int plane = 0; plane < frame.planeCount(); ++plane)
            std::memset(frame.bits(plane), 0x40 + (n & 0x3f), std::size_t(frame.mappedBytes(plane)));
        frame.unmap();
    }
    return frame;
}

// Takes the list by value, so sorting leaves the caller's order alone. It must not be empty. With
// 60 rounds, the median is entry 30 and the p95 entry 57 of the sorted times, counting from 0.
void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-44s median %7.3f ms   p95 %7.3f ms\n", what, ms[ms.size() / 2], ms[ms.size() * 95 / 100]);
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;

    timer.start();
    auto camera = std::make_unique<QtCameraDevice>();
    std::printf("%-44s %7.3f ms\n", "making the device", Ms(timer));
    timer.restart();
    const bool available = camera->Available();
    std::printf("%-44s %7.3f ms (%s)\n", "first look for cameras", Ms(timer), available ? "found" : "none");
    timer.restart();
    camera->Start();
    camera->Stop();
    std::printf("%-44s %7.3f ms\n", "start and stop", Ms(timer));

    using F = QVideoFrameFormat;
    const std::pair<F::PixelFormat, const char*> formats[] = {
        {F::Format_XRGB8888, "XRGB"}, {F::Format_YUYV, "YUYV"}, {F::Format_NV12, "NV12"}, {F::Format_YUV420P, "I420"}};
    for (const auto& [format, name] : formats) {
        // All frames are made before the timed loop, so filling them isn't counted, and each is
        // converted only once.
        std::vector<QVideoFrame> frames;
        for (int n = 0; n < kRounds; ++n)
            frames.push_back(Frame(format, n));
        std::vector<double> ms;
        for (const QVideoFrame& frame : frames) {
            timer.restart();
            const QImage picture = frame.toImage();
            ms.push_back(Ms(timer));
        }
        Report(qPrintable(QStringLiteral("1280x720 %1 converted on the game's thread").arg(QLatin1String(name))), ms);
    }

    for (const auto& [format, name] : formats) {
        // The slot is declared before the converter that is given it, so it is destroyed after it.
        LatestFrameSlot slot;
        VideoFrameConverter converter(slot);
        const std::uint64_t session = slot.Open();
        bool arrived = false;
        QObject::connect(&slot, &LatestFrameSlot::FrameArrived, [&](const CameraFrame&) { arrived = true; });
        std::vector<double> ms;
        for (int n = 0; n < kRounds; ++n) {
            const QVideoFrame frame = Frame(format, n);
            // Cleared before each offer: left true from the round before, it would end the wait
            // below at once. Only one frame is under way at a time, so each time belongs to its
            // own frame.
            arrived = false;
            timer.restart();
            converter.Offer(frame, session);
            // Other events can end a wait too, so the flag decides, not the return of
            // processEvents. Waiting for events sleeps rather than spins, which leaves the core
            // free for the conversion.
            while (!arrived)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            ms.push_back(Ms(timer));
        }
        Report(qPrintable(QStringLiteral("1280x720 %1 sink to game's thread").arg(QLatin1String(name))), ms);
    }
    return 0;
}
