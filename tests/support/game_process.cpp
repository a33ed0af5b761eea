// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/game_process.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <csignal>

// Runs the game as a child process and watches it from outside. StartGame and WaitForOutput work
// on a QProcess the caller owns, while RunUntil covers a whole run, from a fresh home folder to
// the end of the process. Standard error is merged into standard output, so one buffer holds all
// that the program printed.
void StartGame(QProcess& game, const QString& config, QProcessEnvironment env)
{
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("curlywink.*=true;qt.multimedia*=false"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QStringLiteral(CURLYWINK_TEST_BINARY), {});
}

// Searches all the output gathered so far, so a line split over two reads is still found, and one
// already in `output` returns at once.
bool WaitForOutput(QProcess& game, const char* line, QByteArray& output, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!output.contains(line) && waited.elapsed() < ms && game.state() != QProcess::NotRunning) {
        game.waitForReadyRead(200);
        output += game.readAll();
    }
    return output.contains(line);
}

ProgramCopy::ProgramCopy()
{
    QDir(root.path()).mkpath(QStringLiteral("bin"));
    QDir(root.path()).mkpath(QStringLiteral("share"));
    // A real copy: through a link, Linux would report the build's folder as the program's own.
    QFile::copy(QStringLiteral(CURLYWINK_TEST_BINARY), program);
    QFile::link(QStringLiteral(CURLYWINK_TEST_SHARE_DIR), root.filePath(QStringLiteral("share/curlywink")));
}

QString ProgramCopy::Folder() const
{
    return QFileInfo(program).absolutePath();
}

QByteArray RunUntil(const QString& program, const std::function<bool(qint64 pid, const QByteArray& output)>& done,
                    bool* reached)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("run"));
    // The XDG rules want the runtime folder open to its owner only.
    QFile::setPermissions(home.filePath(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("run")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(program, {});
    // Until it has started, the state is not Running and the loop below would end at once.
    game.waitForStarted();
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    *reached = false;
    while (waited.elapsed() < 20000 && game.state() == QProcess::Running) {
        game.waitForReadyRead(50);
        output += game.readAll();
        if (done(game.processId(), output)) {
            *reached = true;
            break;
        }
    }
    // Reached both when `done` was satisfied and when time ran out.
    if (game.state() == QProcess::Running)
        ::kill(pid_t(game.processId()), SIGTERM);
    game.waitForFinished(10000);
    // Adds what the program printed while shutting down.
    return output + game.readAll();
}

// Matches any part of a mapped path; false too when the process is gone.
bool Maps(qint64 pid, const QString& file)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(file.toUtf8());
}
