// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/exit_log.h"

#include <QCoreApplication>
#include <QMutex>
#include <QString>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <thread>

#include <execinfo.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Crashes: told with a trace, then left to end the process as they would have.
constexpr int crash_signals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
// Signals whose default ends a program without a word. SIGTERM, SIGHUP and
// SIGINT are answered here only until the shutdown watcher takes them over
// (it saves the outfit), early in the start.
constexpr int silent_ending_signals[] = {SIGTERM, SIGHUP,   SIGINT, SIGPIPE, SIGALRM,  SIGUSR1,
                                         SIGUSR2, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR, SIGSTKFLT};
constexpr int kTraceFrames = 32;

enum Said : int { nothing, ended, fatal };
std::atomic<int> said{nothing};

char prefix[96];
struct sigaction previous_actions[NSIG];
QtMessageHandler previous_message_handler = nullptr;
std::terminate_handler previous_terminate = nullptr;

// The last warning anyone logged: what a library said before it called exit().
QMutex warning_lock;
QByteArray last_warning;

// A line built without allocating, as a signal handler must.
class Line {
public:
    void Add(const char* text)
    {
        while (text && *text && length_ < sizeof(text_) - 1)
            text_[length_++] = *text++;
    }
    void AddNumber(unsigned long long value)
    {
        char digits[24];
        int count = 0;
        do {
            digits[count++] = char('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0 && length_ < sizeof(text_) - 1)
            text_[length_++] = digits[--count];
    }
    void AddHex(std::uintptr_t value)
    {
        Add("0x");
        char digits[2 * sizeof(value)];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[value & 0xf];
            value >>= 4;
        } while (value != 0);
        while (count > 0 && length_ < sizeof(text_) - 1)
            text_[length_++] = digits[--count];
    }
    // One write, so the line is never torn by another thread's output.
    void Write()
    {
        text_[length_++] = '\n';
        size_t done = 0;
        while (done < length_) {
            const ssize_t n = ::write(STDERR_FILENO, text_ + done, length_ - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += size_t(n);
        }
    }

private:
    char text_[640];
    size_t length_ = 0;
};

void WriteReason(const char* verb, const QByteArray& reason)
{
    Line line;
    line.Add(prefix);
    line.Add(verb);
    line.Add(reason.constData());
    line.Write();
}

void SayFatal(const QByteArray& reason)
{
    if (said.exchange(fatal) == nothing)
        WriteReason("ended: ", reason);
}

bool IsCrash(int signal_number)
{
    for (const int s : crash_signals)
        if (s == signal_number)
            return true;
    return false;
}

extern "C" void OnEndingSignal(int signal_number, siginfo_t* info, void*)
{
    const int saved_errno = errno;
    const bool crash = IsCrash(signal_number);
    const int before = said.exchange(fatal);
    Line line;
    line.Add(prefix);
    if (before == fatal) {
        // A fatal error already said why; what follows is where it happened.
        line.Add("trace of the error above:");
    } else {
        line.Add(crash ? "crashed: SIG" : "ended: SIG");
        line.Add(sigabbrev_np(signal_number));
        line.Add(" (");
        line.Add(sigdescr_np(signal_number));
        line.Add(")");
        // A positive code is the kernel's own (a fault); otherwise a process sent it.
        const bool fault = info && info->si_code > 0;
        if (fault && (signal_number == SIGSEGV || signal_number == SIGBUS)) {
            line.Add(", address ");
            line.AddHex(reinterpret_cast<std::uintptr_t>(info->si_addr));
        } else if (info && info->si_code <= 0 && info->si_pid != 0 && info->si_pid != ::getpid()) {
            line.Add(", sent by process ");
            line.AddNumber(static_cast<unsigned long long>(info->si_pid));
        }
        const long thread = ::syscall(SYS_gettid);
        if (thread == ::getpid()) {
            line.Add(", on the game's thread");
        } else {
            char thread_name[17] = {};
            ::prctl(PR_GET_NAME, thread_name, 0, 0, 0);
            line.Add(", thread ");
            line.AddNumber(static_cast<unsigned long long>(thread));
            line.Add(" \"");
            line.Add(thread_name);
            line.Add("\"");
        }
        if (before == ended)
            line.Add(", while the game was ending");
    }
    line.Write();
    if (crash || before == fatal) {
        void* frames[kTraceFrames];
        const int count = ::backtrace(frames, kTraceFrames);
        ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
    }
    // The signal now does what it would have done without us: a fault comes
    // again as the instruction runs again, a sent signal is sent again.
    ::sigaction(signal_number, &previous_actions[signal_number], nullptr);
    if (!info || info->si_code <= 0)
        ::raise(signal_number);
    errno = saved_errno;
}

// Qt's X11 and Wayland platforms say this when the display's connection breaks, and end the program.
bool SaysDisplayLost(const QByteArray& warning)
{
    return warning.contains("connection broke") || warning.contains("Wayland connection experienced a fatal error");
}

bool OnGameThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

// Qt's Wayland platform ends the program with _exit() right after saying the
// connection broke, on the game's thread or on its own reading thread, which
// would save nothing and say nothing more: the game's thread ends it with
// exit() instead, as Qt's X11 platform does, so the outfit is saved at exit.
void EndForLostDisplay()
{
    static std::atomic<bool> ending{false};
    if (OnGameThread()) {
        if (!ending.exchange(true))
            std::exit(1);
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [] {
                if (!ending.exchange(true))
                    std::exit(1);
            },
            Qt::QueuedConnection);
        // The reading thread waits for it, a little: a game thread that is
        // held must not keep the program from ending.
        std::this_thread::sleep_for(std::chrono::seconds(3));
    }
}

void OnQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    bool display_lost = false;
    if (type == QtWarningMsg || type == QtCriticalMsg) {
        const QByteArray warning = message.toUtf8().left(300);
        display_lost = SaysDisplayLost(warning);
        QMutexLocker lock(&warning_lock);
        last_warning = warning;
    } else if (type == QtFatalMsg) {
        SayFatal("Qt fatal error: " + message.section(QLatin1Char('\n'), 0, 0).toUtf8().left(300));
    }
    if (previous_message_handler)
        previous_message_handler(type, context, message);
    if (display_lost)
        EndForLostDisplay();
}

[[noreturn]] void OnTerminate()
{
    QByteArray reason = "an exception nobody caught";
    if (const std::exception_ptr exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            reason += QByteArray(": ") + e.what();
        } catch (...) {
        }
    }
    SayFatal(reason);
    if (previous_terminate)
        previous_terminate();
    std::abort();
}

void AtExit()
{
    if (said.load() != nothing)
        return;
    QByteArray warning;
    {
        QMutexLocker lock(&warning_lock);
        warning = last_warning;
    }
    if (SaysDisplayLost(warning))
        exit_log::Ended("the display went away (" + warning + ")");
    else
        exit_log::Ended("exit() was called inside a library" + (warning.isEmpty() ? QByteArray() : ", after: " + warning));
}

void InstallSignalHandlers()
{
    // The game's thread gets a stack of its own for the handler, so a stack
    // overflow is told too (unless a sanitizer has given it one already).
    static char alternate_stack[128 * 1024];
    stack_t current{};
    if (::sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = alternate_stack;
        ours.ss_size = sizeof(alternate_stack);
        ::sigaltstack(&ours, nullptr);
    }
    struct sigaction action {};
    action.sa_sigaction = OnEndingSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A crash handler already there (a sanitizer's) runs after ours; a signal
    // someone ignores or handles otherwise ends nothing and is left alone.
    auto install = [&action](int signal_number, bool over_a_handler) {
        struct sigaction before {};
        if (::sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            return;
        if (!over_a_handler && ((before.sa_flags & SA_SIGINFO) || before.sa_handler != SIG_DFL))
            return;
        previous_actions[signal_number] = before;
        ::sigaction(signal_number, &action, nullptr);
    };
    for (const int s : crash_signals)
        install(s, true);
    for (const int s : silent_ending_signals)
        install(s, false);
}

}  // namespace

namespace exit_log {

void Install(const char* name_and_version)
{
    std::snprintf(prefix, sizeof(prefix), "%s: ", name_and_version);
    // backtrace() loads the unwinder the first time it runs: here, not in a handler.
    void* warm_up[1];
    ::backtrace(warm_up, 1);
    InstallSignalHandlers();
    previous_message_handler = qInstallMessageHandler(OnQtMessage);
    previous_terminate = std::set_terminate(OnTerminate);
    std::atexit(AtExit);
}

void Ended(const QByteArray& reason)
{
    int expected = nothing;
    if (said.compare_exchange_strong(expected, ended))
        WriteReason("ended: ", reason);
}

bool Said()
{
    return said.load() != nothing;
}

QByteArray SignalName(int signal_number)
{
    const char* name = sigabbrev_np(signal_number);
    return name ? QByteArray("SIG") + name : "signal " + QByteArray::number(signal_number);
}

}  // namespace exit_log
