// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The camera is a module the game opens at its first look for a camera. A
// module missing, broken or of another build must leave the game as on a
// computer without a camera, with one line in the log, and never stop it;
// the real program must open the module it was built with; and camera mode,
// made late, must still hear play events in its own place.
#include "app/camera_loader.h"
#include "app/camera_slot.h"
#include "support/fake_camera.h"
#include "support/game_process.h"
#include "support/log_lines.h"
#include "support/play_fixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>
#include <memory>

namespace {

const CameraCaptureSetting vga{640, 480, 30, 30};

// The log lines about the camera module, caught while one is alive.
struct ModuleLines : LogLinesSaying {
    ModuleLines() : LogLinesSaying(QStringLiteral("camera module")) {}
};

CameraModule* RefusingEntry(int)
{
    return nullptr;
}

// Records the order in which listeners hear an event.
struct Heard : PlayEvents {
    Heard(QStringList& log, QString name) : log(log), name(std::move(name)) {}
    void GameStarted() override { log << name; }
    void HintEnded() override { log << name; }
    QStringList& log;
    QString name;
};

// Holds a place, and as play begins makes the listener that takes it.
struct Holder : PlayEvents {
    Holder(PlayEventList& list, Heard& late) : list(list), late(late) {}
    void GameStarted() override
    {
        list.Subscribe(&late);
        list.TakePlace(this, &late);
        late.GameStarted();
    }
    PlayEventList& list;
    Heard& late;
};

}  // namespace

class TestCameraModule : public QObject {
    Q_OBJECT

private slots:
    // Guards the listeners' order when camera mode comes late: it hears
    // play begin in the place kept for it, before those after it, and every
    // later event there too; the list is told by index, so a listener
    // subscribing while an event is told is safe.
    void lateListenerTakesTheKeptPlace()
    {
        QStringList log;
        PlayEventList list;
        Heard first(log, QStringLiteral("first")), late(log, QStringLiteral("camera")),
            last(log, QStringLiteral("window"));
        Holder holder(list, late);
        list.Subscribe(&first);
        list.Subscribe(&holder);
        list.Subscribe(&last);
        list.Tell(&PlayEvents::GameStarted);
        QCOMPARE(log, (QStringList{"first", "camera", "window"}));
        log.clear();
        list.Tell(&PlayEvents::HintEnded);
        QCOMPARE(log, (QStringList{"first", "camera", "window"}));
    }

    // Guards the game without its module, with a camera on the machine: one
    // line, no camera mode, the settings screen and the camera icon as
    // without a camera, and play goes on.
    void gameWithoutItsModuleHasNoCamera_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("not a library") << QStringLiteral("not a library");
        QTest::newRow("another build") << QStringLiteral("another build");
    }
    void gameWithoutItsModuleHasNoCamera()
    {
        QFETCH(QString, what);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("libcurlywink_camera.so"));
        if (what == QLatin1String("not a library")) {
            QFile text(file);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a library\n");
        }
        auto loader = what == QLatin1String("another build") ? std::make_unique<CameraLoader>(&RefusingEntry)
                                                             : std::make_unique<CameraLoader>(file);
        ModuleLines lines;
        FakeCamera camera;
        camera.Offer({vga});
        PlayFixture f(QString(), &camera, nullptr, QString(), loader.get());
        f.probe().camera_slot().LookForCamera();
        QTRY_COMPARE(ModuleLines::caught().size(), 1);
        f.EnterGameWithoutHint();
        QVERIFY(!f.probe().camera_slot().part());
        QVERIFY(!f.probe().camera_slot().HasCaptureSettings());
        QVERIFY(f.probe().camera_slot().ResolutionLabels().isEmpty());

        // As in a game whose module is in and whose computer has no camera.
        PlayFixture without_camera;
        without_camera.EnterGameWithoutHint();
        for (PlayFixture* game : {&f, &without_camera}) {
            game->ToggleTools();
            game->TapIcon(IconId::settings);
        }
        const bool icon_shown = without_camera.probe().icon(IconId::camera)->isVisible();
        QCOMPARE(f.probe().icon(IconId::camera)->isVisible(), icon_shown);
        f.probe().tools().IconClicked(IconId::camera);
        QVERIFY(!f.probe().camera_mode());
        QVERIFY(!camera.IsActive());
        QVERIFY(!camera.calls.contains(QStringLiteral("start")));
        f.TapIcon(IconId::yes);
        QCOMPARE(f.probe().screen(), Screen::playing);
        f.ToggleTools();

        // Play goes on, and nothing more is said.
        const int hairstyle = f.probe().selection().selected_hairstyle_card;
        f.Tap(3);
        f.FinishTransition();
        QVERIFY(f.probe().selection().selected_hairstyle_card != hairstyle);
        QCOMPARE(ModuleLines::caught().size(), 1);
    }

    // Guards the real program: it opens the module built beside it at its
    // first look for a camera, and says nothing about it.
    void programOpensItsModule()
    {
        const QString module =
            CameraLoader::ModuleFileBeside(QFileInfo(QStringLiteral(CURLYWINK_TEST_BINARY)).absolutePath());
        QVERIFY2(QFile::exists(module), qPrintable(module));
        bool opened = false;
        const QByteArray output = RunUntil(
            QStringLiteral(CURLYWINK_TEST_BINARY),
            [&module](qint64 pid, const QByteArray&) {
                return Maps(pid, module) && Maps(pid, QStringLiteral("libQt6Multimedia"));
            },
            &opened);
        QVERIFY2(opened, output.constData());
        QVERIFY2(!output.contains("camera module"), output.constData());
        QVERIFY2(output.contains("ended: signal SIGTERM"), output.constData());
    }

    // Guards the real program without a module it can open: one line, and
    // the game plays on until it is ended.
    void programWithoutItsModulePlaysOn_data()
    {
        QTest::addColumn<bool>("broken_file");
        QTest::newRow("missing") << false;
        QTest::newRow("not a library") << true;
    }
    void programWithoutItsModulePlaysOn()
    {
        QFETCH(bool, broken_file);
        ProgramCopy copy;
        QVERIFY(QFile::exists(copy.program));
        if (broken_file) {
            QVERIFY(QDir().mkpath(QFileInfo(CameraLoader::ModuleFileBeside(copy.Folder())).absolutePath()));
            QFile file(CameraLoader::ModuleFileBeside(copy.Folder()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a library\n");
        }
        bool said = false;
        QElapsedTimer since;
        const QByteArray output = RunUntil(
            copy.program,
            [&since](qint64, const QByteArray& out) {
                // Still running a second after it said so.
                if (out.contains("No camera module") && !since.isValid())
                    since.start();
                return since.isValid() && since.elapsed() > 1000;
            },
            &said);
        QVERIFY2(said, output.constData());
        QCOMPARE(output.count("camera module"), 1);
        QVERIFY2(output.contains("ended: signal SIGTERM"), output.constData());
    }
};

QTEST_MAIN(TestCameraModule)
#include "test_camera_module.moc"
