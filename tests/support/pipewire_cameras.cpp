// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pipewire_cameras.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <sys/prctl.h>
#include <csignal>

namespace {

// Builds a private PipeWire session in a temporary folder and publishes test cameras into it.
// Start brings up the session bus, the PipeWire daemon and WirePlumber in that order, waiting for
// each before the next; Plug then runs one publisher process per camera name, and Unplug ends it.
// The helpers find each other through the environment that Start puts in `env_`, so Start has to
// succeed before Plug. Failures are collected by Fail together with the helpers' logs. This bound,
// ten seconds, is the default for one wait.
constexpr int kStartMs = 10'000;

// Waits for `ready` a bounded time, looking every 50 ms; false if it never came.
template <typename Ready>
bool WaitFor(Ready ready, int ms = kStartMs)
{
    const QDeadlineTimer bound(ms);
    // `ready` is asked before the bound is checked, so it runs at least once, and once more after
    // a sleep that crossed the bound. A slow `ready`, such as one that runs pw-cli, can stretch
    // the wait past `ms`.
    while (!ready()) {
        if (bound.hasExpired())
            return false;
        QThread::msleep(50);  // the daemons come up in their own time
    }
    return true;
}

void Stop(QProcess* process)
{
    // Null and already ended processes are fine here, so callers can pass a helper that was never
    // launched.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->terminate();
    if (!process->waitForFinished(3000)) {
        // A helper that ignores the polite request for three seconds is killed; the second wait
        // collects it.
        process->kill();
        process->waitForFinished(3000);
    }
}

bool WriteFile(const QString& name, const QByteArray& text)
{
    QFile file(name);
    // The folder is made first because opening a file does not create it. A short write counts as
    // a failure.
    return QDir().mkpath(QFileInfo(name).path()) && file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

PipeWireCameras::PipeWireCameras() = default;

PipeWireCameras::~PipeWireCameras()
{
    // Ends the helpers in the reverse of the order they were started, so none loses the service it
    // is connected to while it still runs.
    for (auto& [name, publisher] : publishers_)
        Stop(publisher.get());
    Stop(session_manager_.get());
    Stop(daemon_.get());
    Stop(bus_.get());
}

// Returns an empty string when everything needed is installed, else a list fit for a skip message.
QString PipeWireCameras::MissingPieces()
{
    QStringList missing;
    const std::pair<const char*, const char*> programs[] = {{"dbus-daemon", "dbus-daemon"},
                                                            {"pipewire", "pipewire"},
                                                            {"pw-cli", "pipewire"},
                                                            {"wireplumber", "wireplumber"},
                                                            {"gst-launch-1.0", "gstreamer1.0-tools"},
                                                            {"gst-inspect-1.0", "gstreamer1.0-tools"}};
    for (const auto& [program, package] : programs)
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            missing << QStringLiteral("%1 (package %2)").arg(QLatin1String(program), QLatin1String(package));
    // The plugin is looked up with gst-inspect-1.0 itself, so this waits until all the programs
    // are known to be there. It exits with a non-zero code for an element it does not know.
    if (missing.isEmpty()) {
        QProcess inspect;
        inspect.start(QStringLiteral("gst-inspect-1.0"), {QStringLiteral("pipewiresink")});
        if (!inspect.waitForFinished(kStartMs) || inspect.exitCode() != 0)
            missing << QStringLiteral("GStreamer's pipewiresink (package gstreamer1.0-pipewire)");
    }
    return missing.join(QStringLiteral(", "));
}

QString PipeWireCameras::RuntimeFolder() const
{
    return dir_.filePath(QStringLiteral("run"));
}

void PipeWireCameras::PointThisProcessHere() const
{
    // Changes the environment of the test process itself, so call it before anything in this
    // process connects to PipeWire. PipeWire looks at this variable ahead of XDG_RUNTIME_DIR,
    // which stays as it was for everything else.
    qputenv("PIPEWIRE_RUNTIME_DIR", QFile::encodeName(RuntimeFolder()));
}

void PipeWireCameras::Fail(const QString& reason)
{
    // The first reason wins. When Launch has already reported that a program does not start, the
    // caller's broader "does not come up" leaves that text alone. The logs are read at this
    // moment, while they still show the failure.
    if (error_.isEmpty())
        error_ = reason + QStringLiteral("\n") + Logs();
}

std::unique_ptr<QProcess> PipeWireCameras::Launch(const QString& log_name, const QString& program,
                                                  const QStringList& arguments, const QProcessEnvironment& env)
{
    // The process is returned even when it did not start; callers learn of that from `error_`.
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    // Logs() picks the file up by its ending. It is truncated at each start, so after a retry it
    // holds the last attempt only.
    process->setStandardOutputFile(dir_.filePath(log_name + QStringLiteral(".log")));
    // A test that crashes or times out takes its helpers with it.
    process->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, arguments);
    if (!process->waitForStarted(kStartMs))
        Fail(QStringLiteral("%1 does not start: %2").arg(program, process->errorString()));
    return process;
}

bool PipeWireCameras::Start()
{
    if (!dir_.isValid()) {
        Fail(QStringLiteral("no temporary folder for the cameras"));
        return false;
    }
    const QString run = RuntimeFolder();
    const QString config = dir_.filePath(QStringLiteral("config"));
    QDir().mkpath(run);
    // The folder holds the sockets of the bus and the daemon, and a runtime folder is meant for
    // its owner alone.
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Read after WirePlumber's own files that switch the monitors on, before the one that loads them.
    const bool configured =
        WriteFile(config + QStringLiteral("/wireplumber/main.lua.d/60-cameras-only.lua"),
                  "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n")
        && WriteFile(config + QStringLiteral("/wireplumber/bluetooth.lua.d/60-cameras-only.lua"),
                     "bluez_monitor.enabled = false\n");
    if (!configured) {
        Fail(QStringLiteral("cannot write WirePlumber's configuration in %1").arg(config));
        return false;
    }

    // Nothing of the user's own session: its bus, its daemon, its configuration.
    env_ = QProcessEnvironment::systemEnvironment();
    // These would be inherited from the copied environment and lead the helpers to another daemon
    // or configuration in spite of the folders set below.
    for (const char* name : {"PIPEWIRE_REMOTE", "PIPEWIRE_CONFIG_DIR", "WIREPLUMBER_CONFIG_DIR"})
        env_.remove(QString::fromLatin1(name));
    const QString bus_socket = run + QStringLiteral("/bus");
    env_.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
    env_.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), run);
    env_.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    // WirePlumber remembers choices between runs in its state folder; here it begins with none and
    // leaves none behind.
    env_.insert(QStringLiteral("XDG_STATE_HOME"), dir_.filePath(QStringLiteral("state")));
    env_.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + bus_socket);

    // Without --nofork the daemon would move to the background, and the process held in `bus_`
    // would end at once, leaving Stop nothing to end.
    bus_ = Launch(QStringLiteral("dbus"), QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                   QStringLiteral("--address=unix:path=") + bus_socket},
                  env_);
    // `error_` is tested first, so a program that did not start fails at once instead of using up
    // the whole wait. The socket file appearing is the sign that the bus is listening.
    if (!error_.isEmpty() || !WaitFor([&] { return QFileInfo::exists(bus_socket); })) {
        Fail(QStringLiteral("the session bus does not come up"));
        return false;
    }
    // With PIPEWIRE_REMOTE removed, the daemon uses its default socket name, pipewire-0, in the
    // runtime folder.
    daemon_ = Launch(QStringLiteral("pipewire"), QStringLiteral("pipewire"), {}, env_);
    if (!error_.isEmpty() || !WaitFor([&] { return QFileInfo::exists(run + QStringLiteral("/pipewire-0")); })) {
        Fail(QStringLiteral("the PipeWire daemon does not come up"));
        return false;
    }
    session_manager_ = Launch(QStringLiteral("wireplumber"), QStringLiteral("wireplumber"), {}, env_);
    // WirePlumber opens no socket to wait for, so the daemon is asked whether it lists it as a
    // client.
    const auto session_manager_listed = [&] {
        // True here means "stop waiting", not "ready": a session manager that has ended will never
        // be listed. The state is tested again after the wait to tell the two apart.
        if (session_manager_->state() == QProcess::NotRunning)
            return true;
        QProcess clients;
        clients.setProcessEnvironment(env_);
        clients.start(QStringLiteral("pw-cli"), {QStringLiteral("ls"), QStringLiteral("Client")});
        return clients.waitForFinished(kStartMs) && clients.readAllStandardOutput().contains("WirePlumber");
    };
    if (!error_.isEmpty() || !WaitFor(session_manager_listed) || session_manager_->state() == QProcess::NotRunning) {
        Fail(QStringLiteral("WirePlumber does not come up"));
        return false;
    }
    return true;
}

// The closing quote is part of the search, so "cam" does not match a node called "cam2". False
// also covers a pw-cli that did not answer in time.
bool PipeWireCameras::NodeListed(const QString& name) const
{
    QProcess nodes;
    nodes.setProcessEnvironment(env_);
    nodes.start(QStringLiteral("pw-cli"), {QStringLiteral("ls"), QStringLiteral("Node")});
    return nodes.waitForFinished(kStartMs)
           && nodes.readAllStandardOutput().contains(QStringLiteral("node.name = \"%1\"").arg(name).toUtf8());
}

bool PipeWireCameras::Plug(const QString& name, const Stream& stream)
{
    // A camera is known by its name alone, so one already plugged under this name has to go before
    // its successor.
    Unplug(name);
    const bool jpeg = stream.pixel_format == QStringLiteral("MJPG");
    // Without a named pixel format Qt lists one it calls invalid, and no frame ever comes.
    const QString raw = QStringLiteral("video/x-raw,format=%1,pixel-aspect-ratio=1/1,width=%2,height=%3")
                            .arg(stream.pixel_format)
                            .arg(stream.size.width())
                            .arg(stream.size.height());
    // Each word is an argument of its own, handed over without a shell, so nothing here needs
    // shell quoting.
    QStringList pipeline;
    if (stream.picture.isEmpty())
        pipeline << QStringLiteral("videotestsrc") << QStringLiteral("is-live=true")
                 << QStringLiteral("pattern=") + stream.pattern
                 << QStringLiteral("foreground-color=%1").arg(stream.foreground)
                 << QStringLiteral("background-color=%1").arg(stream.background);
    else  // decoded and scaled once; imagefreeze repeats that frame live
        pipeline << QStringLiteral("filesrc") << QStringLiteral("location=") + stream.picture << QStringLiteral("!")
                 << QStringLiteral("decodebin") << QStringLiteral("!") << QStringLiteral("videoconvert")
                 << QStringLiteral("!") << QStringLiteral("videoscale") << QStringLiteral("add-borders=true")
                 << QStringLiteral("!") << QStringLiteral("videoconvert") << QStringLiteral("!") << raw
                 << QStringLiteral("!") << QStringLiteral("imagefreeze") << QStringLiteral("is-live=true");
    // The rate is added only at this point because a decoded still picture has none until
    // imagefreeze repeats it. An NV12 stream of 640x480 at 30 ends up as
    // video/x-raw,format=NV12,pixel-aspect-ratio=1/1,width=640,height=480,framerate=30/1.
    pipeline << QStringLiteral("!") << QStringLiteral("%1,framerate=%2/1").arg(raw).arg(stream.frame_rate);
    // Nothing upstream may write into the sink's own buffers (it crashes or stalls
    // the publisher): without the allocation query the sink copies instead.
    pipeline << QStringLiteral("!") << QStringLiteral("identity") << QStringLiteral("drop-allocation=true")
             << QStringLiteral("!") << QStringLiteral("pipewiresink") << QStringLiteral("mode=provide")
             << QStringLiteral("sync=true")
             << QStringLiteral(
                    "stream-properties=p,media.class=Video/Source,node.name=%1,node.description=%1,"
                    "media.role=Camera")
                    .arg(name);
    // pipewiresink sizes its buffers before the first frame and cuts any JPEG that
    // outgrows them (a moving picture stalls): a JPEG camera is the tests' own.
    QString program = QStringLiteral("gst-launch-1.0");
    // A publisher that crashes ends (gst-launch would wait for a debugger), so the next try comes at once.
    QStringList arguments = QStringList{QStringLiteral("-q"), QStringLiteral("--no-fault")} + pipeline;
    // For JPEG both the program and its arguments are replaced, so the pipeline built above serves
    // raw formats only.
    if (jpeg) {
#ifdef CURLYWINK_TEST_JPEG_CAMERA
        program = QStringLiteral(CURLYWINK_TEST_JPEG_CAMERA);
#else
        Fail(QStringLiteral("this program was built without the tests' JPEG camera"));
        return false;
#endif
        // Drops the alpha byte and pads to six digits: 0xff000010 becomes #000010.
        const auto colour = [](quint32 argb) {
            return QStringLiteral("#%1").arg(argb & 0xffffff, 6, 16, QLatin1Char('0'));
        };
        arguments = {name, QStringLiteral("%1x%2").arg(stream.size.width()).arg(stream.size.height()),
                     QString::number(stream.frame_rate), colour(stream.foreground), colour(stream.background)};
        // The picture comes last, so leaving it out does not shift the other arguments.
        if (!stream.picture.isEmpty())
            arguments << stream.picture;
    }
    // Starts empty rather than from `env_`: the publisher and the reader get the runtime folder
    // and the few variables named below, and no other setting of the user's.
    QProcessEnvironment env;
    env.insert(QStringLiteral("PIPEWIRE_RUNTIME_DIR"), RuntimeFolder());
    // The JPEG camera is built with the tests' sanitizers: its reports go where theirs go.
    for (const char* name : {"PATH", "HOME", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (env_.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), env_.value(QLatin1String(name)));
    // A publisher linked too early sometimes hands out empty buffers for good (its
    // consumer sees buffers of size 0 and no frame): a camera is plugged in only
    // once a first reader has had real frames from it, else it starts again.
    const QStringList reader{QStringLiteral("-q"),
                             QStringLiteral("pipewiresrc"),
                             QStringLiteral("target-object=") + name,
                             QStringLiteral("num-buffers=3"),
                             QStringLiteral("!"),
                             jpeg ? QStringLiteral("jpegdec") : QStringLiteral("videoconvert"),
                             QStringLiteral("!"),
                             QStringLiteral("fakesink")};
    // The entry is made before the launch, so a publisher that fails later on is still stopped by
    // Unplug or the destructor. On the first attempt it is empty, which Stop accepts.
    std::unique_ptr<QProcess>& publisher = publishers_[name];
    for (int attempt = 0; attempt < 3; ++attempt) {
        Stop(publisher.get());
        publisher = Launch(QStringLiteral("camera-") + name, program, arguments, env);
        const bool listed = WaitFor([&] { return publisher->state() == QProcess::NotRunning || NodeListed(name); });
        if (!listed || publisher->state() == QProcess::NotRunning)
            break;
        // The reader ends by itself after three buffers. It decodes JPEG or converts raw video, so
        // buffers that cannot be read as pictures do not pass for frames.
        QProcess read;
        read.setProcessEnvironment(env);
        read.setProcessChannelMode(QProcess::MergedChannels);
        read.start(QStringLiteral("gst-launch-1.0"), reader);
        // Three things must hold: it ended within five seconds, it did not crash, and it reported
        // success. The exit code means nothing after a crash, hence the separate check of the
        // status.
        const bool frames = read.waitForFinished(5000) && read.exitStatus() == QProcess::NormalExit
                            && read.exitCode() == 0;
        // A reader still waiting for frames is ended here, so it does not hang on to the camera
        // during the next attempt.
        if (read.state() != QProcess::NotRunning) {
            read.kill();
            read.waitForFinished(3000);
        }
        if (frames)
            return true;
    }
    Fail(QStringLiteral("the camera %1 does not appear with frames").arg(name));
    return false;
}

bool PipeWireCameras::Unplug(const QString& name)
{
    const auto it = publishers_.find(name);
    // An unknown name counts as success, which lets Plug call this for a camera that was never
    // there.
    if (it == publishers_.end())
        return true;
    // Stopping comes before the entry is erased: destroying a QProcess that still runs kills it
    // without a chance to leave the session in order.
    Stop(it->second.get());
    publishers_.erase(it);
    if (!WaitFor([&] { return !NodeListed(name); })) {
        Fail(QStringLiteral("the camera %1 stays listed after its publisher ended").arg(name));
        return false;
    }
    return true;
}

bool PipeWireCameras::UnplugAll()
{
    bool all = true;
    while (!publishers_.empty())
        all = Unplug(publishers_.begin()->first) && all;
    return all;
}

// Takes the logs of all the helpers, not just the one that failed, since the cause may lie in
// another one.
QString PipeWireCameras::Logs() const
{
    QString text;
    for (const QFileInfo& log : QDir(dir_.path()).entryInfoList({QStringLiteral("*.log")}, QDir::Files)) {
        QFile file(log.filePath());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // Only the end of each log is kept: of 4000 bytes the last 1500, while a shorter log is
        // given whole.
        const QByteArray bytes = file.readAll();
        text += QStringLiteral("---- %1\n%2\n").arg(log.fileName(), QString::fromLocal8Bit(bytes.right(1500)));
    }
    return text;
}
