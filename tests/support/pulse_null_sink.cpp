// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pulse_null_sink.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>

// Runs a private sound server with a null sink called test_null and records whatever is played
// into it. Start() finds the programs, points this process at a temporary runtime folder and
// brings up PulseAudio or PipeWire; an empty pipewire_ marks the first case throughout. The
// recorder's output reaches samples_ and blocks_ only through Poll(), so the methods that search
// for sound or date a frame see nothing newer than the last Poll().
PulseNullSink::PulseNullSink()
{
    // Arrival times count from here and the clock is not restarted with the server, so times
    // before and after a restart can be compared.
    clock_.start();
}

PulseNullSink::~PulseNullSink()
{
    StopHelpers();
    // PulseAudio was started as a detached daemon, so there is no QProcess to end and it has to be
    // asked through its own command.
    if (server_started_ && pipewire_.isEmpty())
        Run(pulseaudio_, {"--kill"});
    // The pulse server first, the bus last: each stands on the one after it.
    for (auto* p : {pipewire_pulse_server_.get(), session_manager_.get(), pipewire_daemon_.get(), bus_.get()})
        if (p) {
            p->terminate();
            // Three seconds to leave in good order, then it is killed.
            if (!p->waitForFinished(3000)) {
                p->kill();
                p->waitForFinished(3000);
            }
        }
}

// Both are killed outright, as neither has anything to save. Recorded sound that Poll() has not
// yet fetched goes with the recorder.
void PulseNullSink::StopHelpers()
{
    for (auto* p : {recorder_.get(), keep_alive_.get()})
        if (p) {
            p->kill();
            p->waitForFinished(3000);
        }
    recorder_.reset();
    keep_alive_.reset();
}

bool PulseNullSink::Run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess p;
    p.start(program, arguments);
    // Also false when the program could not be started at all. `output` is left untouched on this
    // path.
    if (!p.waitForFinished(10'000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // Errors follow the normal output, so a failure message built from this includes the program's
    // own reason.
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Returns false so that a caller can record the reason and leave in one statement.
bool PulseNullSink::Fail(const QString& why)
{
    error_ = why;
    return false;
}

// What the program prints goes to NAME.log in the runtime folder, unless it
// is read from (the bus's address).
std::unique_ptr<QProcess> PulseNullSink::Spawn(const QString& program, const QStringList& arguments,
                                               const QString& log_name)
{
    auto p = std::make_unique<QProcess>();
    // Uses the environment as it stands at this moment: the bus starts without a bus address, the
    // programs after it with the private one.
    p->setProcessEnvironment(server_environment_);
    if (log_name.isEmpty()) {
        // Standard output stays a pipe for the caller to read, and only the errors are dropped.
        p->setStandardErrorFile(QProcess::nullDevice());
    } else {
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->setStandardOutputFile(runtime_.filePath(log_name + ".log"));
    }
    p->start(program, arguments);
    if (!p->waitForStarted(5000)) {
        Fail(program + " does not start");
        return nullptr;
    }
    return p;
}

bool PulseNullSink::Start()
{
    pactl_ = QStandardPaths::findExecutable("pactl");
    pacat_ = QStandardPaths::findExecutable("pacat");
    parec_ = QStandardPaths::findExecutable("parec");
    if (pactl_.isEmpty() || pacat_.isEmpty() || parec_.isEmpty())
        return Fail("the sound server's tools are not installed (package pulseaudio-utils)");
    // Where pipewire-pulse is installed, PipeWire is the desktop's sound
    // server, and pulseaudio is left uninstalled beside it.
    pipewire_pulse_ = QStandardPaths::findExecutable("pipewire-pulse");
    // pipewire_ is filled in on this branch alone, which is what later tells the two servers
    // apart.
    if (!pipewire_pulse_.isEmpty()) {
        pipewire_ = QStandardPaths::findExecutable("pipewire");
        wireplumber_ = QStandardPaths::findExecutable("wireplumber");
        dbus_daemon_ = QStandardPaths::findExecutable("dbus-daemon");
        if (pipewire_.isEmpty() || wireplumber_.isEmpty() || dbus_daemon_.isEmpty())
            return Fail(
                "PipeWire's pulse server is here without pipewire, wireplumber or dbus-daemon "
                "(packages pipewire, wireplumber, dbus)");
    } else {
        pulseaudio_ = QStandardPaths::findExecutable("pulseaudio");
        if (pulseaudio_.isEmpty())
            return Fail("no sound server is installed (package pulseaudio, or PipeWire's pipewire-pulse)");
    }
    if (!runtime_.isValid())
        return Fail("no temporary folder for the sound server's runtime");
    // Only the owner may enter the folder that will hold the servers' sockets.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only our own server: nothing of the user's session.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    // Either variable would override what is set up here: PULSE_SERVER the server found through
    // the runtime folder, PULSE_SINK the default sink. The change holds for the whole process and
    // for the programs it starts later.
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_SINK");
    return StartServer();
}

bool PulseNullSink::StopServer()
{
    // The helpers are clients of the server, so they go before it, and they go even if no server
    // is running.
    StopHelpers();
    if (!server_started_)
        return false;
    server_started_ = false;
    if (pipewire_.isEmpty()) {
        if (!Run(pulseaudio_, {"--kill"}))
            return false;
    } else {
        pipewire_pulse_server_->terminate();
        if (!pipewire_pulse_server_->waitForFinished(5000))
            return false;
        pipewire_pulse_server_.reset();
    }
    // Success here is pactl failing, which shows that nothing answers any more. The pauses add up
    // to 5 seconds at most.
    for (int i = 0; i < 50; ++i) {
        if (!Run(pactl_, {"info"}))
            return true;
        QThread::msleep(100);  // the daemon goes in its own time
    }
    return false;
}

// A stopped process keeps its sockets open but answers nothing, so clients see a server that hangs
// rather than one that has gone. SIGSTOP cannot be caught or ignored.
bool PulseNullSink::Freeze(bool frozen)
{
    if (!server_started_)
        return false;
    pid_t pid = 0;
    if (pipewire_pulse_server_) {
        pid = pid_t(pipewire_pulse_server_->processId());
    } else {
        // The detached PulseAudio daemon is no child of ours, so its process number comes from the
        // file it keeps in the runtime folder.
        QFile pid_file(runtime_.filePath(QStringLiteral("pulse/pid")));
        if (pid_file.open(QIODevice::ReadOnly))
            pid = pid_t(pid_file.readAll().trimmed().toLong());
    }
    // The check for a positive number matters: kill() with 0 would signal the test's own process
    // group.
    return pid > 0 && ::kill(pid, frozen ? SIGSTOP : SIGCONT) == 0;
}

// Relies on Start() having found the programs and set the environment, and on StopServer() having
// ended the old server. Earlier samples are kept, so frame numbers run on.
bool PulseNullSink::RestartServer()
{
    return StartServer();
}

bool PulseNullSink::WaitUntilServerAnswers()
{
    for (int i = 0; i < 50; ++i) {
        if (Run(pactl_, {"info"}))
            return true;
        QThread::msleep(100);  // the daemon comes up in its own time
    }
    return false;
}

// A bus of its own (the session manager needs one), PipeWire with a session
// manager that opens no device, camera or Bluetooth link, then the pulse
// server. The bus, PipeWire and the session manager stay when the pulse
// server is stopped and started again.
bool PulseNullSink::StartPipeWire()
{
    const QString root = runtime_.path();
    if (!bus_) {
        QFile config(root + "/bus.conf");
        if (!config.open(QIODevice::WriteOnly))
            return Fail("cannot write the private bus's configuration");
        config.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                         .arg(root)
                         .toUtf8());
        // Closed at once so that the text is on disk before the bus reads it.
        config.close();
        // The folders have to exist before the two files below can be opened in them.
        for (const char* folder : {"/config/wireplumber/main.lua.d", "/config/wireplumber/bluetooth.lua.d", "/state"})
            QDir().mkpath(root + folder);
        QFile devices(root + "/config/wireplumber/main.lua.d/51-no-devices.lua");
        QFile bluetooth(root + "/config/wireplumber/bluetooth.lua.d/51-no-devices.lua");
        if (!devices.open(QIODevice::WriteOnly) || !bluetooth.open(QIODevice::WriteOnly))
            return Fail("cannot write the session manager's configuration");
        devices.write(
            "alsa_monitor.enabled = false\nv4l2_monitor.enabled = false\nlibcamera_monitor.enabled = false\n");
        bluetooth.write("bluez_monitor.enabled = false\n");

        // Copied after Start() has set XDG_RUNTIME_DIR, so the servers put their sockets in the
        // private folder too.
        server_environment_ = QProcessEnvironment::systemEnvironment();
        server_environment_.insert("XDG_CONFIG_HOME", root + "/config");
        server_environment_.insert("XDG_STATE_HOME", root + "/state");
        // Without this the helpers could reach the user's own session bus. The private address
        // takes its place once it is known.
        server_environment_.remove("DBUS_SESSION_BUS_ADDRESS");
        // The address is printed on standard output, and the empty log name keeps that readable.
        // With --nofork the bus stays our child, so the destructor can end it.
        bus_ = Spawn(dbus_daemon_, {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"}, {});
        if (!bus_)
            return false;
        // Output may come in parts, so this waits for a whole line. It gives up when 5 seconds
        // bring nothing or the bus exits.
        while (!bus_->canReadLine() && bus_->waitForReadyRead(5000)) {
        }
        const QString address = QString::fromUtf8(bus_->readLine()).trimmed();
        if (address.isEmpty())
            return Fail("the private bus gives no address");
        server_environment_.insert("DBUS_SESSION_BUS_ADDRESS", address);
    }
    if (!pipewire_daemon_) {
        pipewire_daemon_ = Spawn(pipewire_, {}, "pipewire");
        if (!pipewire_daemon_)
            return false;
        bool ready = false;
        for (int i = 0; i < 50 && !ready; ++i) {
            // The socket's appearance is the sign that clients can connect; the session manager
            // and the pulse server both need it.
            ready = QFile::exists(root + "/pipewire-0");
            if (!ready)
                QThread::msleep(100);  // the daemon comes up in its own time
        }
        if (!ready)
            return Fail("PipeWire does not start");
        session_manager_ = Spawn(wireplumber_, {}, "wireplumber");
        if (!session_manager_)
            return false;
    }
    pipewire_pulse_server_ = Spawn(pipewire_pulse_, {}, "pipewire-pulse");
    return pipewire_pulse_server_ != nullptr;
}

bool PulseNullSink::StartServer()
{
    QString output;
    if (pipewire_.isEmpty()) {
        // With -n no default script is loaded, so only the two modules named here exist and no
        // sound card is opened. The idle time of -1 keeps the daemon alive without clients, and -D
        // lets this call return.
        if (!Run(pulseaudio_,
                 {"-D", "-n", "--exit-idle-time=-1", "--load=module-native-protocol-unix",
                  "--load=module-null-sink sink_name=test_null rate=44100"},
                 &output))
            return Fail("the PulseAudio server does not start: " + output.trimmed());
        // Set before the wait, so a server that started but does not answer is still shut down
        // later.
        server_started_ = true;
        if (!WaitUntilServerAnswers())
            return Fail("the PulseAudio server does not answer");
    } else {
        if (!StartPipeWire())
            return false;
        server_started_ = true;
        if (!WaitUntilServerAnswers())
            return Fail("PipeWire's pulse server does not answer; its logs are pipewire*.log and wireplumber.log in "
                        + runtime_.path());
        // The sink belongs to the pulse server, so it is loaded again at each start, even though
        // PipeWire itself stays up.
        if (!Run(pactl_, {"load-module", "module-null-sink", "sink_name=test_null", "rate=44100"}, &output))
            return Fail("PipeWire's pulse server makes no null sink: " + output.trimmed());
    }
    // PipeWire's sink shows a moment after it is made.
    bool made_default = false;
    // Up to 50 tries, 100 ms apart. `output` keeps the last reply for the failure message.
    for (int i = 0; i < 50 && !made_default; ++i) {
        made_default = Run(pactl_, {"set-default-sink", "test_null"}, &output);
        if (!made_default)
            QThread::msleep(100);
    }
    if (!made_default)
        return Fail("the sound server does not take the null sink: " + output.trimmed());
    // A fresh null sink can hold a new stream back for seconds unless
    // something already plays into it.
    if (keep_alive_wanted_) {
        keep_alive_ = std::make_unique<QProcess>();
        // Endless zero bytes are silence, so they add nothing to the recording. No sink is named,
        // so this counts on test_null already being the default.
        keep_alive_->start(pacat_, {"--raw", "--latency-msec=10", "/dev/zero"});
    }
    recorder_ = std::make_unique<QProcess>();
    // The monitor source carries what is played into the sink. Poll() and ArrivalMs() count on
    // this exact format: two 16-bit channels, 4 bytes a frame, 44100 frames a second.
    recorder_->start(parec_, {"--latency-msec=20", "-d", "test_null.monitor", "--format=s16le", "--rate=44100",
                              "--channels=2", "--raw"});
    if ((keep_alive_ && !keep_alive_->waitForStarted(5000)) || !recorder_->waitForStarted(5000))
        return Fail("pacat or parec does not start");
    return true;
}

QStringList PulseNullSink::PlaybackStreams()
{
    QString output;
    // A failure gives one made-up name instead of an empty list, so it cannot be taken for
    // silence.
    if (!Run(pactl_, {"list", "sink-inputs"}, &output))
        return {QStringLiteral("(pactl fails)")};
    QStringList names;
    static const QRegularExpression name(QStringLiteral("media\\.name = \"([^\"]*)\""));
    for (auto it = name.globalMatch(output); it.hasNext();)
        names << it.next().captured(1);
    return names;
}

void PulseNullSink::Poll()
{
    if (!recorder_)
        return;
    // With a zero timeout this only collects what has already arrived, without needing an event
    // loop or holding up the test.
    recorder_->waitForReadyRead(0);
    const QByteArray data = recorder_->readAllStandardOutput();
    if (data.isEmpty())
        return;
    const qint64 now = clock_.elapsed();
    pending_ += data;
    // Data can break off inside a frame. Of 1003 bytes, 1000 are used, which is 250 frames or 500
    // samples, and 3 wait in pending_ for the next call.
    const qsizetype whole = pending_.size() / 4 * 4;
    const auto* s = reinterpret_cast<const qint16*>(pending_.constData());
    samples_.insert(samples_.end(), s, s + whole / 2);
    pending_.remove(0, whole);
    // Stored after the samples are added, so end_frame is one past the block's last frame.
    blocks_.push_back({Frames(), now});
}

qint64 PulseNullSink::ArrivalMs(qint64 frame) const
{
    // Blocks are in order of growing end_frame, so the first that ends beyond the frame is the one
    // holding it.
    const auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.end_frame > frame; });
    if (it == blocks_.end())
        return -1;
    // The block's last frame is taken to have arrived at arrived_ms, and earlier ones are dated
    // back at the sample rate. In a block ending at 44100 that arrived at 2000 ms, frame 22049
    // lies 22050 frames earlier, so it gets 1500 ms.
    return it->arrived_ms - (it->end_frame - 1 - frame) * 1000 / 44100;
}

// One channel above the threshold is enough; a sample equal to it does not count. A negative
// `from` starts at 0, and -1 means nothing loud has been fetched yet. The result can go straight
// to ArrivalMs().
qint64 PulseNullSink::FirstLoudFrame(qint64 from, int threshold) const
{
    for (qint64 f = std::max<qint64>(from, 0); f < Frames(); ++f)
        if (std::abs(samples_[size_t(f * 2)]) > threshold || std::abs(samples_[size_t(f * 2 + 1)]) > threshold)
            return f;
    return -1;
}
