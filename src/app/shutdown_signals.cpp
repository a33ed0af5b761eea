// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/shutdown_signals.h"

#include <QLoggingCategory>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

// Carries termination signals out of the signal handler and into Qt's event loop. The handler
// writes the signal's number into a pipe, the notifier on the read end wakes ReadPipe, and that
// emits ShutdownRequested. The pipe and the save routine live outside the class because neither a
// signal handler nor an atexit function is given an object.
Q_LOGGING_CATEGORY(lcApp, "curlywink.app")

namespace {

int signal_pipe[2] = {-1, -1};
constexpr int watched_signals[] = {SIGTERM, SIGHUP, SIGINT};

std::function<void()>& ExitSave()
{
    static std::function<void()> save;
    return save;
}

void RunExitSave()
{
    // Taken out first, so it runs once even if it ends the process itself.
    std::function<void()> save = std::exchange(ExitSave(), nullptr);
    if (save)
        save();
}

extern "C" void OnShutdownSignal(int signal_number)
{
    // Only what is safe in a signal handler: one byte into the pipe.
    const int saved_errno = errno;
    const unsigned char byte = static_cast<unsigned char>(signal_number);
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
    // write may change errno, and the code that was interrupted may be about to read it.
    errno = saved_errno;
}

}  // namespace

ShutdownSignals::ShutdownSignals(QObject* parent) : QObject(parent)
{
    static const bool exit_hook = std::atexit(RunExitSave) == 0;
    if (!exit_hook)
        qCWarning(lcApp) << "No save at exit can be arranged";
    // Non-blocking matters at both ends: a full pipe cannot hang the handler, and the loop in
    // ReadPipe ends once the pipe is empty.
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcApp) << "No signal pipe: a logout or kill will not save the outfit";
        return;
    }
    // The pipe and its reader are ready before any handler is installed.
    notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &ShutdownSignals::ReadPipe);
    struct sigaction action {};
    action.sa_handler = OnShutdownSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int s : watched_signals)
        ::sigaction(s, &action, nullptr);
    qCInfo(lcApp) << "The outfit is saved on SIGTERM, SIGHUP and SIGINT";
}

ShutdownSignals::~ShutdownSignals()
{
    // Dropped even when no pipe was opened, as the routine may refer to objects that do not
    // outlive this watcher by long.
    ExitSave() = nullptr;
    if (!notifier_)
        return;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    // The default actions come back before the pipe closes, so the handler cannot write to a
    // closed or reused descriptor.
    for (const int s : watched_signals)
        ::sigaction(s, &action, nullptr);
    delete notifier_;
    notifier_ = nullptr;
    for (int& fd : signal_pipe) {
        ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::SaveAtExit(std::function<void()> save)
{
    ExitSave() = std::move(save);
}

void ShutdownSignals::ReadPipe()
{
    unsigned char byte = 0;
    bool any = false;
    int last = 0;
    // Signals that arrive together end in one request: SIGHUP (1) followed by SIGTERM (15) emits
    // once, with 15.
    while (::read(signal_pipe[0], &byte, 1) == 1) {
        any = true;
        last = byte;
    }
    if (!any)
        return;
    qCInfo(lcApp) << "Signal" << last << "- saving the outfit and ending";
    emit ShutdownRequested(last);
}
