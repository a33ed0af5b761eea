// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A private sound server with one null sink, in a runtime folder of its own,
// and a recorder on the sink's monitor that notes when each block of sound
// arrived. Start it before anything in the process touches audio. Where
// PipeWire serves the desktop's sound (pipewire-pulse), the server is a
// private PipeWire with its pulse server, on a private bus, that leaves the
// machine's devices alone; elsewhere it is PulseAudio's own.
class PulseNullSink {
public:
    PulseNullSink();
    ~PulseNullSink();

    // Without it the sink holds only what the program plays, as on a quiet
    // desktop (a fresh sink may then hold a first stream back for a while).
    void SetKeepAlive(bool keep_alive) { keep_alive_wanted_ = keep_alive; }
    // False (with a reason in Error()) when there is no server to be had.
    bool Start();
    QString Error() const { return error_; }
    // The server goes away (with the recorder) and comes back in the same runtime folder.
    bool StopServer();
    bool RestartServer();
    // The server hangs (SIGSTOP) with every client's connection open, or goes on again (SIGCONT).
    bool Freeze(bool frozen);

    // The names of the streams playing into the server now, ours and the
    // helpers' (the keep-alive and the recorder's are not playback streams).
    QStringList PlaybackStreams();
    // Collects what the recorder has sent so far.
    void Poll();
    const std::vector<qint16>& Samples() const { return samples_; }
    qint64 Frames() const { return qint64(samples_.size() / 2); }
    // Milliseconds on Clock() when the block holding `frame` arrived, less the
    // frames after it in that block: when that frame reached the monitor at the latest.
    qint64 ArrivalMs(qint64 frame) const;
    const QElapsedTimer& Clock() const { return clock_; }
    // The first frame from `from` on whose level exceeds `threshold`, or -1.
    qint64 FirstLoudFrame(qint64 from, int threshold) const;

private:
    bool StartServer();
    bool StartPipeWire();
    bool WaitUntilServerAnswers();
    void StopHelpers();
    bool Run(const QString& program, const QStringList& arguments, QString* output = nullptr);
    std::unique_ptr<QProcess> Spawn(const QString& program, const QStringList& arguments, const QString& log_name);
    bool Fail(const QString& why);

    QTemporaryDir runtime_;
    QString error_;
    QString pulseaudio_, pactl_, pacat_, parec_;
    // Empty when PulseAudio's server is used.
    QString pipewire_, pipewire_pulse_, wireplumber_, dbus_daemon_;
    std::unique_ptr<QProcess> bus_, pipewire_daemon_, session_manager_, pipewire_pulse_server_;
    QProcessEnvironment server_environment_;
    bool server_started_ = false;
    bool keep_alive_wanted_ = true;
    std::unique_ptr<QProcess> keep_alive_;
    std::unique_ptr<QProcess> recorder_;
    QByteArray pending_;
    std::vector<qint16> samples_;
    struct Block {
        qint64 end_frame;
        qint64 arrived_ms;
    };
    std::vector<Block> blocks_;
    QElapsedTimer clock_;
};
