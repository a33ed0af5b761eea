// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/pulse_null_sink.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>

// Runs a private PulseAudio daemon through its command line tools and records what is played into
// its null sink. Start finds the tools, points the environment at the private folder and launches
// the daemon, the keep-alive player and the recorder. Nothing is collected in the background: the
// test calls Poll, which appends samples and notes when they were read. ArrivalMs and
// FirstLoudFrame work on those notes. The clock, samples and blocks carry on across a server
// restart, so frame numbers keep counting up.
PulseNullSink::PulseNullSink()
{
    clock_.start();
}

PulseNullSink::~PulseNullSink()
{
    for (auto* p : {recorder_.get(), keep_alive_.get()})
        if (p) {
            p->kill();
            p->waitForFinished(3000);
        }
    // Only for a server started here: before Start the environment may still lead to the user's
    // own daemon.
    if (server_started_)
        Run(pulseaudio_, {"--kill"});
}

bool PulseNullSink::Run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess p;
    p.start(program, arguments);
    // Also false when the program cannot be started. In both cases `output` is left as it was.
    if (!p.waitForFinished(10'000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // Filled before the exit code is judged, so a failing command can still be quoted in error_.
    if (output)
        *output = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PulseNullSink::Start()
{
    pulseaudio_ = QStandardPaths::findExecutable("pulseaudio");
    pactl_ = QStandardPaths::findExecutable("pactl");
    pacat_ = QStandardPaths::findExecutable("pacat");
    parec_ = QStandardPaths::findExecutable("parec");
    if (pulseaudio_.isEmpty() || pactl_.isEmpty() || pacat_.isEmpty() || parec_.isEmpty()) {
        error_ = "PulseAudio is not installed (packages pulseaudio, pulseaudio-utils)";
        return false;
    }
    if (!runtime_.isValid()) {
        error_ = "no temporary folder for the PulseAudio runtime";
        return false;
    }
    // Owner only (mode 0700), as the rules for XDG_RUNTIME_DIR require.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only our own server: nothing of the user's session.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    // This variable would take precedence over the runtime folder, and PULSE_SINK over the default
    // sink set later.
    qunsetenv("PULSE_SERVER");
    qunsetenv("PULSE_SINK");
    return StartServer();
}

bool PulseNullSink::StopServer()
{
    for (auto* p : {recorder_.get(), keep_alive_.get()})
        if (p) {
            p->kill();
            p->waitForFinished(3000);
        }
    // Recorder output not yet polled is lost here, so call Poll first if the last sound matters.
    recorder_.reset();
    keep_alive_.reset();
    if (!server_started_)
        return false;
    // Cleared first, so neither a second call nor the destructor sends another kill.
    server_started_ = false;
    if (!Run(pulseaudio_, {"--kill"}))
        return false;
    // A failing `pactl info` is the sign that the server has gone; the pauses add up to about 5
    // seconds.
    for (int i = 0; i < 50; ++i) {
        if (!Run(pactl_, {"info"}))
            return true;
        QThread::msleep(100);  // the daemon goes in its own time
    }
    return false;
}

bool PulseNullSink::RestartServer()
{
    // Uses the tool paths and environment that Start set, so Start has to come first.
    return StartServer();
}

bool PulseNullSink::StartServer()
{
    QString output;
    // With -n the default configuration is skipped and only the two modules named here are loaded.
    // The idle time of -1 keeps the daemon up without clients.
    if (!Run(pulseaudio_,
             {"-D", "-n", "--exit-idle-time=-1", "--load=module-native-protocol-unix",
              "--load=module-null-sink sink_name=test_null rate=44100"},
             &output)) {
        error_ = "the PulseAudio server does not start: " + output.trimmed();
        return false;
    }
    // Set before the readiness checks, so the destructor also ends a daemon that failed them.
    server_started_ = true;
    bool ready = false;
    for (int i = 0; i < 50 && !ready; ++i) {
        ready = Run(pactl_, {"info"});
        if (!ready)
            QThread::msleep(100);  // the daemon comes up in its own time
    }
    if (!ready || !Run(pactl_, {"set-default-sink", "test_null"}, &output)) {
        error_ = "the PulseAudio server does not answer: " + output.trimmed();
        return false;
    }
    // A fresh null sink can hold a new stream back for seconds unless
    // something already plays into it.
    if (keep_alive_wanted_) {
        keep_alive_ = std::make_unique<QProcess>();
        // Zero bytes are silence, so this stream does not show up as a loud frame.
        keep_alive_->start(pacat_, {"--raw", "--latency-msec=10", "/dev/zero"});
    }
    recorder_ = std::make_unique<QProcess>();
    // Format, rate and channels must match the 4-byte frames in Poll and the 44100 in ArrivalMs.
    recorder_->start(parec_, {"--latency-msec=20", "-d", "test_null.monitor", "--format=s16le", "--rate=44100",
                              "--channels=2", "--raw"});
    if ((keep_alive_ && !keep_alive_->waitForStarted(5000)) || !recorder_->waitForStarted(5000)) {
        error_ = "pacat or parec does not start";
        return false;
    }
    return true;
}

QStringList PulseNullSink::PlaybackStreams()
{
    QString output;
    // A made-up name, so that a failed query is not taken for an empty list.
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
    // Fetches waiting pipe data without blocking and without an event loop.
    recorder_->waitForReadyRead(0);
    const QByteArray data = recorder_->readAllStandardOutput();
    if (data.isEmpty())
        return;
    // The time of reading, not of recording: the more often Poll runs, the closer the times.
    const qint64 now = clock_.elapsed();
    pending_ += data;
    // A read may end inside a frame: of 10 bytes, 8 are taken as 4 samples (2 frames) and 2 wait
    // in pending_.
    const qsizetype whole = pending_.size() / 4 * 4;
    const auto* s = reinterpret_cast<const qint16*>(pending_.constData());
    samples_.insert(samples_.end(), s, s + whole / 2);
    pending_.remove(0, whole);
    blocks_.push_back({Frames(), now});
}

qint64 PulseNullSink::ArrivalMs(qint64 frame) const
{
    // Blocks are in rising order and end_frame is exclusive, so the first one ending past `frame`
    // holds it.
    const auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.end_frame > frame; });
    if (it == blocks_.end())
        return -1;
    // For a block ending at frame 4410 that arrived at 1000 ms, frame 0 gives 1000 - 4409 * 1000 /
    // 44100 = 901.
    return it->arrived_ms - (it->end_frame - 1 - frame) * 1000 / 44100;
}

qint64 PulseNullSink::FirstLoudFrame(qint64 from, int threshold) const
{
    // A negative `from` starts at 0. Either channel is enough, and a level equal to the threshold
    // does not count.
    for (qint64 f = std::max<qint64>(from, 0); f < Frames(); ++f)
        if (std::abs(samples_[size_t(f * 2)]) > threshold || std::abs(samples_[size_t(f * 2 + 1)]) > threshold)
            return f;
    return -1;
}
