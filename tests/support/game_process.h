// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <functional>

// The real program, run as a child: its settings in `config`, its own log
// lines on, everything else from `env` (the platform, the runtime folder).
void StartGame(QProcess& game, const QString& config, QProcessEnvironment env);
// Reads the game's output into `output` until `line` shows, for at most `ms`.
bool WaitForOutput(QProcess& game, const char* line, QByteArray& output, int ms = 20000);

// A copy of the real program with the build's data and no modules beside it.
struct ProgramCopy {
    QTemporaryDir root;
    QString program = root.filePath(QStringLiteral("bin/curlywink"));

    ProgramCopy();
    QString Folder() const;
};

// Runs a program offscreen in a home of its own, until `done` says so or 20 s pass; then SIGTERM.
QByteArray RunUntil(const QString& program, const std::function<bool(qint64 pid, const QByteArray& output)>& done,
                    bool* reached);
// Whether the process has `file` mapped.
bool Maps(qint64 pid, const QString& file);
