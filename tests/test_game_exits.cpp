// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A game that ends without saying why, or that loses the outfit as it ends:
// every way the real program ends (a signal, the window closed, the display
// gone, a crash, a fatal error) must write one line naming the game, its
// version and the reason, and leave the outfit file whole: saved when the
// game could save it, untouched when it could not. Waits are bounded, on the
// program's own signs of life.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

const QByteArray kName = "Curlywink " CURLYWINK_TEST_VERSION ": ";
const char* const kWatching = "The outfit is saved on SIGTERM";
// What a crash may not touch: an outfit saved by an earlier game.
const QByteArray kEarlierOutfit = "[SavedSettings]\nselected_hairstyle=12\nselected_dress=5\n";

enum class Ending {
    signal,                 // sent from outside while the game runs
    signal_silent_sound,    // SIGTERM while the sound server takes calls and never answers
    escape_on_start,        // Escape on the start screen
    close_button_on_start,  // the window manager's close on the start screen
    yes_on_exit_question,   // the start picture tapped, Escape, Yes
    display_gone,           // the X server dies under the game
    compositor_gone,        // the Wayland compositor dies under the game
    no_display,             // a display nobody serves: Qt's fatal error
};

QString SettingsFile(const QString& config)
{
    return QDir(config).filePath(QStringLiteral("Tavenkor/Curlywink.ini"));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the program's output until `text` shows, for at most `ms`.
bool WaitForOutput(QProcess& process, const QByteArray& text, QByteArray& output, int ms = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (!output.contains(text) && waited.elapsed() < ms && process.state() != QProcess::NotRunning) {
        process.waitForReadyRead(200);
        output += process.readAll();
    }
    output += process.readAll();
    return output.contains(text);
}

// A private display server, X11 (Xvfb) or Wayland (a headless Weston); gone with this object.
class DisplayServer {
public:
    ~DisplayServer() { Stop(); }
    bool StartX()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return false;
        server_.start(xvfb, {"-displayfd", "1", "-screen", "0", "1600x900x24", "-nolisten", "tcp"});
        QByteArray number;
        QElapsedTimer waited;
        waited.start();
        while (!number.contains('\n') && waited.elapsed() < 10000 && server_.waitForReadyRead(500))
            number += server_.readAllStandardOutput();
        name_ = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
        return number.contains('\n');
    }
    // The compositor's socket goes in `runtime`, the game's XDG_RUNTIME_DIR.
    bool StartWayland(const QString& runtime)
    {
        const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (weston.isEmpty())
            return false;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        env.remove(QStringLiteral("DISPLAY"));
        server_.setProcessEnvironment(env);
        name_ = QStringLiteral("curlywink-exits");
        server_.start(weston, {"--backend=headless-backend.so", "--use-pixman", "--socket=" + name_, "--width=1600",
                               "--height=900"});
        QElapsedTimer waited;
        waited.start();
        while (!QFile::exists(runtime + QLatin1Char('/') + name_) && waited.elapsed() < 10000)
            QTest::qWait(100);
        return QFile::exists(runtime + QLatin1Char('/') + name_);
    }
    void Stop()
    {
        server_.kill();
        server_.waitForFinished(5000);
    }
    QString name() const { return name_; }

private:
    QProcess server_;
    QString name_;
};

// Runs a helper on the display and returns its standard output.
QByteArray RunOn(const QProcessEnvironment& env, const QString& program, const QStringList& arguments,
                 int ms = 60000)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(ms))
        p.kill();
    return p.readAllStandardOutput();
}

// "CENTRE_X CENTRE_Y" of a control on a screen, from the targets helper's lines.
// A game that does not end: where its threads wait, when gdb is here to say.
QByteArray WhereItWaits(qint64 pid)
{
    const QString gdb = QStandardPaths::findExecutable(QStringLiteral("gdb"));
    if (gdb.isEmpty())
        return {};
    QProcess probe;
    probe.setProcessChannelMode(QProcess::MergedChannels);
    probe.start(gdb, {"-p", QString::number(pid), "-batch", "-ex", "thread apply all bt 25"});
    if (!probe.waitForFinished(60000))
        probe.kill();
    QByteArray frames;
    for (const QByteArray& line : probe.readAll().split('\n'))
        if (line.startsWith('#') || line.startsWith("Thread "))
            frames += line + '\n';
    return "\n-- where the game waits --\n" + frames;
}

QPoint Target(const QByteArray& targets, const char* screen, const char* name)
{
    const QRegularExpression line(QStringLiteral("^\\S+ %1 %2 (\\d+) (\\d+) ").arg(screen, name),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(QString::fromLatin1(targets));
    return m.hasMatch() ? QPoint(m.captured(1).toInt(), m.captured(2).toInt()) : QPoint(-1, -1);
}

}  // namespace

class GameExitsTest : public QObject {
    Q_OBJECT

private slots:
    void everyEndingSaysWhyAndKeepsTheOutfit_data();
    void everyEndingSaysWhyAndKeepsTheOutfit();
};

void GameExitsTest::everyEndingSaysWhyAndKeepsTheOutfit_data()
{
    QTest::addColumn<int>("ending");
    QTest::addColumn<int>("signal_number");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("crash_signal");  // 0: an ordinary exit
    QTest::addColumn<int>("exit_code");
    QTest::addColumn<bool>("saves");  // false: the earlier outfit must stay byte for byte

    const auto add = [](const char* row, Ending ending, int signal_number, const char* line, int crash_signal,
                        int exit_code, bool saves) {
        QTest::newRow(row) << int(ending) << signal_number << QByteArray(line) << crash_signal << exit_code << saves;
    };
    add("SIGTERM", Ending::signal, SIGTERM, "ended: signal SIGTERM", 0, 0, true);
    add("SIGHUP", Ending::signal, SIGHUP, "ended: signal SIGHUP", 0, 0, true);
    add("SIGINT", Ending::signal, SIGINT, "ended: signal SIGINT", 0, 0, true);
    add("SIGTERM, the sound server silent", Ending::signal_silent_sound, SIGTERM, "ended: signal SIGTERM", 0, 0,
        true);
    add("SIGSEGV", Ending::signal, SIGSEGV, "crashed: SIGSEGV (Segmentation fault)", SIGSEGV, 0, false);
    add("SIGABRT", Ending::signal, SIGABRT, "crashed: SIGABRT (Aborted)", SIGABRT, 0, false);
    add("SIGBUS", Ending::signal, SIGBUS, "crashed: SIGBUS (Bus error)", SIGBUS, 0, false);
    add("SIGFPE", Ending::signal, SIGFPE, "crashed: SIGFPE (Floating point exception)", SIGFPE, 0, false);
    add("Escape on the start screen", Ending::escape_on_start, 0,
        "ended: the window was closed on the start screen (Escape)", 0, 0, true);
    add("close button on the start screen", Ending::close_button_on_start, 0,
        "ended: the window was closed on the start screen (its close button)", 0, 0, true);
    add("Yes on the exit question", Ending::yes_on_exit_question, 0,
        "ended: the window was closed (Yes on the exit question)", 0, 0, true);
    add("display gone", Ending::display_gone, 0, "ended: the display went away", 0, 1, true);
    add("Wayland compositor gone", Ending::compositor_gone, 0, "ended: the display went away", 0, 1, true);
    add("Qt fatal error", Ending::no_display, 0, "ended: Qt fatal error: ", SIGABRT, 0, false);
}

void GameExitsTest::everyEndingSaysWhyAndKeepsTheOutfit()
{
    QFETCH(int, ending);
    QFETCH(int, signal_number);
    QFETCH(QByteArray, line);
    QFETCH(int, crash_signal);
    QFETCH(int, exit_code);
    QFETCH(bool, saves);
    const auto how = Ending(ending);

    QTemporaryDir config;
    if (!saves) {
        QDir(config.path()).mkpath(QStringLiteral("Tavenkor"));
        QFile file(SettingsFile(config.path()));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(kEarlierOutfit) == kEarlierOutfit.size());
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("curlywink.*=true;qt.multimedia*=false"));
    // A crash here is on purpose: no sanitizer report of it, no core file.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) +
                   QStringLiteral(":handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_abort=0"));
    // The helpers' game is silent; the game under test needs no sound server either.
    env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:/nonexistent"));
    // A hung sound server: it takes the connection and never says a word. Qt's
    // first look for cameras waits on it for ever; the game must not.
    QTemporaryDir silent_folder;
    QLocalServer silent;
    if (how == Ending::signal_silent_sound) {
        QVERIFY(silent.listen(silent_folder.filePath(QStringLiteral("native"))));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + silent.fullServerName());
    }

    DisplayServer display;
    QTemporaryDir runtime;
    const bool on_x11 = how != Ending::signal && how != Ending::signal_silent_sound && how != Ending::compositor_gone;
    if (how == Ending::compositor_gone) {
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!display.StartWayland(runtime.path()))
            QSKIP("Weston is needed (package weston)");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), display.name());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.remove(QStringLiteral("DISPLAY"));
    } else if (on_x11) {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty() || !display.StartX())
            QSKIP("Xvfb and xdotool are needed (packages xvfb, xdotool)");
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display.name());
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    QByteArray targets;
    if (how == Ending::yes_on_exit_question) {
        targets = RunOn(env, QStringLiteral(CURLYWINK_TEST_TARGETS_TOOL), {QStringLiteral("1280x720")});
        QVERIFY2(Target(targets, "exit_question", "YesIconRectangle").x() >= 0, targets.constData());
    }
    if (how == Ending::no_display) {
        display.Stop();  // its number is then served by nobody
    }

    QProcess game;
    game.setProcessEnvironment(env);
    game.setProcessChannelMode(QProcess::MergedChannels);
    game.setChildProcessModifier([] {
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
    });
    game.start(QStringLiteral(CURLYWINK_TEST_BINARY), {});
    QByteArray output;
    QString window;
    if (how != Ending::no_display)
        QVERIFY2(WaitForOutput(game, kWatching, output), output.constData());
    if (on_x11 && how != Ending::no_display) {
        // The window is mapped after its show has started the engine.
        // Found by the game's own process: a shared machine's other windows never answer for it.
        window = QString::fromLatin1(RunOn(env, QStringLiteral("xdotool"),
                                           {"search", "--sync", "--onlyvisible", "--pid",
                                            QString::number(game.processId())},
                                           20000)
                                         .split('\n')
                                         .value(0));
        QVERIFY2(!window.isEmpty(), output.constData());
    }
    const auto click = [&](QPoint at) {
        const QByteArray geometry = RunOn(env, QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
        const QRegularExpression position(QStringLiteral("X=(\\d+)\\nY=(\\d+)"));
        const QRegularExpressionMatch m = position.match(QString::fromLatin1(geometry));
        QVERIFY2(m.hasMatch(), geometry.constData());
        const QPoint screen = at + QPoint(m.captured(1).toInt(), m.captured(2).toInt());
        RunOn(env, QStringLiteral("xdotool"),
              {"mousemove", QString::number(screen.x()), QString::number(screen.y()), "click", "1"});
    };
    const auto escape = [&] {
        RunOn(env, QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
        RunOn(env, QStringLiteral("xdotool"), {"key", "--window", window, "Escape"});
    };

    switch (how) {
    case Ending::signal: QCOMPARE(::kill(pid_t(game.processId()), signal_number), 0); break;
    case Ending::signal_silent_sound:
        // Long enough for the first look for cameras to have begun and stuck.
        WaitForOutput(game, "never printed", output, 3000);
        QCOMPARE(::kill(pid_t(game.processId()), signal_number), 0);
        break;
    case Ending::escape_on_start: escape(); break;
    case Ending::close_button_on_start:
        // A close that comes while the game is still taking its window up can go unheard; a child clicks again.
        for (int click_number = 0; click_number < 10 && game.state() != QProcess::NotRunning; ++click_number) {
            RunOn(env, QStringLiteral(CURLYWINK_TEST_X11_PROBE), {QStringLiteral("close"), window});
            game.waitForFinished(2000);
        }
        break;
    case Ending::yes_on_exit_question:
        click(Target(targets, "start", "StartImage"));
        QTest::qWait(2000);
        // A loaded machine may show the question after the click on Yes: ask again, as a child would.
        for (int attempt = 0; attempt < 5 && game.state() == QProcess::Running; ++attempt) {
            escape();
            QTest::qWait(1000 * (attempt + 1));
            if (attempt == 0)
                QVERIFY2(game.state() == QProcess::Running, "Escape during play must ask first");
            click(Target(targets, "exit_question", "YesIconRectangle"));
            game.waitForFinished(3000);
        }
        break;
    case Ending::display_gone: display.Stop(); break;
    case Ending::compositor_gone:
        // Weston's headless output shows no window to look for: the game is in its event loop by now.
        QTest::qWait(2000);
        display.Stop();
        break;
    case Ending::no_display: break;
    }

    const bool finished = game.state() == QProcess::NotRunning || game.waitForFinished(20000);
    output += game.readAll();
    if (!finished) {
        std::fputs(WhereItWaits(game.processId()).constData(), stderr);  // whole: a failure's message is cut short
        if (on_x11)
            std::fprintf(stderr, "-- the game's windows now (closed: %s) --\n%s\n", qPrintable(window),
                         RunOn(env, QStringLiteral("xdotool"), {"search", "--pid", QString::number(game.processId())})
                             .constData());
    }
    QVERIFY2(finished, output.constData());
    const QByteArray said = kName + line;
    QVERIFY2(output.contains(said), output.constData());
    QCOMPARE(output.count(kName + "ended: ") + output.count(kName + "crashed: "), qsizetype(1));
    if (how == Ending::signal_silent_sound)
        QVERIFY2(output.contains("camera list never came"), output.constData());
    if (crash_signal != 0) {
        QCOMPARE(game.exitStatus(), QProcess::CrashExit);
        QCOMPARE(game.exitCode(), crash_signal);
        // The trace after the line: at least the frames of the game's own handler.
        QVERIFY2(output.mid(output.indexOf(said)).contains("curlywink("), output.constData());
    } else {
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), exit_code);
    }
    const QByteArray outfit = ReadAll(SettingsFile(config.path()));
    if (saves)
        QVERIFY2(outfit.contains("selected_hairstyle=15\n") && outfit.contains("selected_dress=2\n"),
                 (outfit + "\n" + output).constData());
    else
        QCOMPARE(outfit, kEarlierOutfit);
}

QTEST_GUILESS_MAIN(GameExitsTest)
#include "test_game_exits.moc"
