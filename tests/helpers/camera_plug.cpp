// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A camera for the soak bench, on the tests' private PipeWire cameras:
//   curlywink_camera_plug
// starts them with one camera plugged in, prints "runtime FOLDER" (the game
// sees the camera with PIPEWIRE_RUNTIME_DIR=FOLDER), then takes one command a
// line on its standard input, "unplug", "plug" or "quit", and answers each
// with "ok" or "failed: REASON". Everything stops when it ends.
#include "support/pipewire_cameras.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto fail = [](const QString& reason) {
        std::printf("failed: %s\n", qPrintable(QString(reason).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    };
    if (const QString missing = PipeWireCameras::MissingPieces(); !missing.isEmpty()) {
        fail(missing);
        return 1;
    }
    PipeWireCameras cameras;
    const QString name = QStringLiteral("soak-camera");
    if (!cameras.Start() || !cameras.Plug(name)) {
        fail(cameras.Error());
        return 1;
    }
    std::printf("runtime %s\n", qPrintable(cameras.RuntimeFolder()));
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line) && line != "quit";) {
        const bool done = line == "plug" ? cameras.Plug(name) : line == "unplug" && cameras.Unplug(name);
        if (done) {
            std::printf("ok\n");
            std::fflush(stdout);
        } else {
            fail(cameras.Error().isEmpty() ? QStringLiteral("unknown command") : cameras.Error());
        }
    }
    return 0;
}
