// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The session ending under the game (a kill, a logout, the display going
// away) saves the outfit as leaving does, instead of losing it. Runs the real
// program; waits are bounded, on the program's own signs of life.
#include "support/game_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

// Runs the real program in a temporary folder, ends its session from outside, waits for it to exit
// and reads the settings file it leaves there. One test sends a signal to an offscreen run, the
// other kills the X server under a windowed run. The game must show that it is up before it is
// struck: this line in its output for the signals, a visible window for the display. Both then
// expect the same outfit in the file, and a failure prints the file together with the game's
// output.
const char* const kWatching = "The outfit is saved on SIGTERM";

// A file that cannot be opened gives empty bytes, so a game that saved nothing fails the caller's
// contains() checks instead of stopping here.
QByteArray Saved(const QString& config)
{
    QFile file(QDir(config).filePath(QStringLiteral("Tavenkor/Curlywink.ini")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ShutdownSaveTest : public QObject {
    Q_OBJECT

private slots:
    void signalSavesTheOutfit_data()
    {
        QTest::addColumn<int>("signal_number");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalSavesTheOutfit()
    {
        QFETCH(int, signal_number);
        QTemporaryDir dir;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess game;
        StartGame(game, dir.path(), env);
        QByteArray output;
        // Until the program has taken over the signal, its default action would end the process
        // with nothing saved, so the kill waits for this output.
        QVERIFY2(WaitForOutput(game, kWatching, output), output.constData());
        // The signal is taken up by the event loop, so the engine has started by then.
        QCOMPARE(::kill(pid_t(game.processId()), signal_number), 0);
        QVERIFY(game.waitForFinished(20000));
        output += game.readAll();
        // A process ended by the signal itself counts as CrashExit, so NormalExit with code 0
        // shows that the game caught the signal and left by its own way out.
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), 0);
        const QByteArray saved = Saved(dir.path());
        // The line break belongs to the match: without it, selected_dress=2 would also be found in
        // selected_dress=20.
        QVERIFY2(saved.contains("selected_hairstyle=15\n") && saved.contains("selected_dress=2\n"),
                 (saved + "\n" + output).constData());
    }

    void lostDisplaySavesTheOutfit()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed (packages xvfb, xdotool)");
        QTemporaryDir dir;
        QProcess server;
        // With -displayfd 1 the server picks a free display number itself and writes it to
        // standard output, so it does not collide with a display already in use.
        server.start(xvfb, {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        QVERIFY(server.waitForStarted(5000));
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        // The number can arrive in pieces, so only the line break shows that it is complete.
        while (!number.contains('\n') && waited.elapsed() < 10000 && server.waitForReadyRead(500))
            number += server.readAllStandardOutput();
        QVERIFY2(number.contains('\n'), "Xvfb gave no display number");
        const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        QProcess game;
        StartGame(game, dir.path(), env);
        // The window is mapped after its show has started the engine.
        QProcess search;
        search.setProcessEnvironment(env);
        search.start(xdotool, {"search", "--sync", "--onlyvisible", "--name", "^Curlywink$"});
        QVERIFY(search.waitForFinished(20000));
        QCOMPARE(search.exitCode(), 0);

        server.kill();
        QVERIFY(server.waitForFinished(5000));
        QVERIFY(game.waitForFinished(20000));
        const QByteArray output = game.readAll();
        const QByteArray saved = Saved(dir.path());
        QVERIFY2(saved.contains("selected_hairstyle=15\n") && saved.contains("selected_dress=2\n"),
                 (saved + "\n" + output).constData());
    }
};

QTEST_GUILESS_MAIN(ShutdownSaveTest)
#include "test_shutdown_save.moc"
