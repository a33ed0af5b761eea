// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

// The real program, run as a child: its settings in `config`, its own log
// lines on, everything else from `env` (the platform, the runtime folder).
void StartGame(QProcess& game, const QString& config, QProcessEnvironment env);
// Reads the game's output into `output` until `line` shows, for at most `ms`.
bool WaitForOutput(QProcess& game, const char* line, QByteArray& output, int ms = 20000);
