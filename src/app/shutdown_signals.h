// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// The session ending under the game: SIGTERM and SIGHUP (logout, shutdown,
// kill) and SIGINT come through a self-pipe to the event loop as
// ShutdownRequested, so the outfit is saved on the game's own thread. A lost
// display connection ends the process through exit() from inside Qt (the
// exit log makes sure of it on Wayland too); the routine given to SaveAtExit
// runs then, until this watcher is gone.
// One watcher per process.
class ShutdownSignals final : public QObject {
    Q_OBJECT
public:
    explicit ShutdownSignals(QObject* parent = nullptr);
    ~ShutdownSignals() override;
    ShutdownSignals(const ShutdownSignals&) = delete;
    ShutdownSignals& operator=(const ShutdownSignals&) = delete;

    // Whether the handlers are in place.
    bool watching() const { return notifier_ != nullptr; }
    void SaveAtExit(std::function<void()> save);

signals:
    void ShutdownRequested(int signal_number);

private:
    void ReadPipe();

    QSocketNotifier* notifier_ = nullptr;
};
