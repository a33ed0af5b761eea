// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Two games on one settings file each write the outfit they hold over the
// other's save: a second start must bring the running game to the front and
// end, a crashed game's lock and socket must not stop the next start, and the
// lock never lives where another user could take its place. Starts the real
// program; waits are bounded, on the program's own signs of life.
#include "app/one_game.h"
#include "support/game_process.h"
#include "support/play_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <csignal>

namespace {

// Printed once the game is past its start checks and about to make its window.
const char* const kGameRuns = "The outfit is saved on SIGTERM";

QString PrivateFolder(QTemporaryDir& dir, const QString& name, mode_t mode = 0700)
{
    const QString path = dir.filePath(name);
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), mode) != 0)
        qFatal("cannot make %s", qPrintable(path));
    return path;
}

// The real program offscreen, with its settings in `config` and its lock in `runtime`.
void StartGame(QProcess& game, const QString& config, const QString& runtime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    StartGame(game, config, env);
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class OneGameTest : public QObject {
    Q_OBJECT

private slots:
    // Two starts, one window: the second ends by itself, the first comes to
    // the front, and the file holds the outfit of the only game that played.
    void secondStartBringsTheFirstForward()
    {
        QTemporaryDir dir;
        const QString runtime = PrivateFolder(dir, QStringLiteral("runtime"));
        PlayFixture first(QStringLiteral("[SavedSettings]\nselected_hairstyle=7\nselected_dress=5\n"));
        const QString settings = first.probe().folders().settings_file_name;
        OneGame guard(runtime, settings);
        QCOMPARE(guard.Claim(), OneGame::Start::first);
        guard.BringForwardOnAsk(first.form());
        QSignalSpy asked(&guard, &OneGame::AnotherStartAsked);
        first.form().showMinimized();
        QVERIFY(first.form().isMinimized());
        const QByteArray before = ReadAll(settings);

        QProcess second;
        StartGame(second, QFileInfo(first.probe().folders().settings_folder).path(), runtime);
        QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
        const QByteArray output = second.readAll();
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY2(!output.contains(kGameRuns), output.constData());  // it never made a window
        QVERIFY2(output.contains("ended: another game runs with these settings"), output.constData());
        QCOMPARE(asked.count(), 1);
        QVERIFY(!first.form().isMinimized());
        QCOMPARE(ReadAll(settings), before);

        first.EnterGame();
        first.Tap(5);  // ends the hint
        QVERIFY(first.FaceShows(6, "hair_014_small"));
        first.Tap(6);
        first.form().Form3DClose();
        const QByteArray saved = ReadAll(settings);
        QVERIFY2(saved.contains("selected_hairstyle=14\n") && saved.contains("selected_dress=5\n"), saved.constData());
    }

    // A game killed outright leaves its lock and socket; the next start plays all the same.
    void crashedGameLeavesNothingInTheWay()
    {
        QTemporaryDir dir;
        const QString runtime = PrivateFolder(dir, QStringLiteral("runtime"));
        const QString config = PrivateFolder(dir, QStringLiteral("config"));
        const QString settings = QDir(config).filePath(QStringLiteral("Tavenkor/Curlywink.ini"));
        QProcess crashed;
        StartGame(crashed, config, runtime);
        QByteArray output;
        QVERIFY2(WaitForOutput(crashed, kGameRuns, output), output.constData());
        QCOMPARE(::kill(pid_t(crashed.processId()), SIGKILL), 0);
        QVERIFY(crashed.waitForFinished(10000));
        {
            const OneGame left(runtime, settings);
            QVERIFY(QFileInfo::exists(left.lock_file()));
            QVERIFY(QFileInfo::exists(left.socket_file()));
        }

        QProcess next;
        StartGame(next, config, runtime);
        output.clear();
        QVERIFY2(WaitForOutput(next, kGameRuns, output), output.constData());
        // It holds the lock and listens again: a third start is turned away and heard.
        OneGame third(runtime, settings);
        QCOMPARE(third.Claim(), OneGame::Start::another_runs);
        QVERIFY(third.AskToComeForward());
        QVERIFY2(WaitForOutput(next, "this game comes to the front", output), output.constData());
        next.terminate();
        QVERIFY(next.waitForFinished(20000));
        QCOMPARE(next.exitCode(), 0);
    }

    // The lock and the socket only go where no other user can write.
    void lockOnlyInAPrivateFolder_data()
    {
        QTest::addColumn<int>("runtime_mode");  // -1: no runtime folder
        QTest::addColumn<QString>("where");
        QTest::newRow("private runtime folder") << 0700 << "runtime";
        QTest::newRow("runtime folder others may write in") << 0777 << "settings";
        QTest::newRow("runtime folder the group may write in") << 0770 << "settings";
        QTest::newRow("no runtime folder") << -1 << "settings";
    }
    void lockOnlyInAPrivateFolder()
    {
        QFETCH(int, runtime_mode);
        QFETCH(QString, where);
        QTemporaryDir dir;
        const QString runtime =
            runtime_mode < 0 ? QString() : PrivateFolder(dir, QStringLiteral("runtime"), mode_t(runtime_mode));
        const QString settings_folder = PrivateFolder(dir, QStringLiteral("config/Tavenkor"), 0755);
        OneGame guard(runtime, QDir(settings_folder).filePath(QStringLiteral("Curlywink.ini")));
        QCOMPARE(guard.Claim(), OneGame::Start::first);
        const QString expected = where == "runtime" ? runtime : settings_folder;
        QCOMPARE(QFileInfo(guard.lock_file()).path(), expected);
        QCOMPARE(QFileInfo(guard.socket_file()).path(), expected);
        // It listens there: a second claim is turned away, and its ask is heard.
        QSignalSpy asked(&guard, &OneGame::AnotherStartAsked);
        OneGame second(runtime, QDir(settings_folder).filePath(QStringLiteral("Curlywink.ini")));
        QCOMPARE(second.Claim(), OneGame::Start::another_runs);
        QVERIFY(second.AskToComeForward());
        QTRY_COMPARE_WITH_TIMEOUT(asked.count(), 1, 5000);
    }

    // Without a settings file nothing is saved, so nothing needs guarding.
    void noSettingsFileNoLock()
    {
        QTemporaryDir dir;
        OneGame guard(PrivateFolder(dir, QStringLiteral("runtime")), QString());
        QCOMPARE(guard.Claim(), OneGame::Start::unguarded);
        QVERIFY(QDir(dir.filePath(QStringLiteral("runtime"))).isEmpty());
    }
};

QTEST_MAIN(OneGameTest)
#include "test_one_game.moc"
