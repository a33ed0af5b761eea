// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/game_process.h"

#include <QElapsedTimer>

void StartGame(QProcess& game, const QString& config, QProcessEnvironment env)
{
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("curlywink.*=true;qt.multimedia*=false"));
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.start(QStringLiteral(CURLYWINK_TEST_BINARY), {});
}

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
