// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The blur transition's OpenCV is a module the game opens after its first
// frame. A module missing, broken or of another build must leave a game
// whose new hairstyles come in without their blur, with one line in the log;
// a transition that starts before the module is in must wait for it and
// blur; and the real program must start without OpenCV and open its module
// once it is drawn.
#include "app/blur_loader.h"
#include "support/game_process.h"
#include "support/log_lines.h"
#include "support/play_fixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <memory>
#include <thread>

namespace {

constexpr QImage::Format kPremultiplied = QImage::Format_ARGB32_Premultiplied;

// The log lines about the blur module, caught while one is alive.
struct ModuleLines : LogLinesSaying {
    ModuleLines() : LogLinesSaying(QStringLiteral("blur module")) {}
};

// The effects take their blur from `source` while one is alive, then from
// the module linked into the test again.
class BlurFrom {
public:
    explicit BlurFrom(BlurWorkSource* source) { SetBlurWorkSource(source); }
    ~BlurFrom()
    {
        static BlurLoader linked(&curlywink_blur_module);
        SetBlurWorkSource(&linked);
    }
};

BlurWork* RefusingEntry(int)
{
    return nullptr;
}

// An entry that takes its time, as a module being read from a slow disk.
BlurWork* SlowEntry(int version)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return curlywink_blur_module(version);
}

// Opaque squares on transparency, sharp edged: a blur softens their edges.
QImage Squares(QSize size, QColor colour)
{
    QImage picture(size, kPremultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    for (int y = 0; y < size.height(); y += 20)
        for (int x = (y / 20) % 2 * 10; x < size.width(); x += 20)
            painter.fillRect(x, y, 10, 10, colour);
    return picture;
}

// Pixels neither fully transparent nor fully opaque.
int SoftPixels(const QImage& picture)
{
    int soft = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const int alpha = qAlpha(picture.pixel(x, y));
            soft += alpha > 0 && alpha < 255;
        }
    return soft;
}

std::unique_ptr<BlurLoader> LoaderFor(const QString& what, QTemporaryDir& folder)
{
    if (what == QLatin1String("another build"))
        return std::make_unique<BlurLoader>(&RefusingEntry);
    const QString file = folder.filePath(QStringLiteral("libcurlywink_blur.so"));
    if (what == QLatin1String("not a library")) {
        QFile text(file);
        if (text.open(QIODevice::WriteOnly))
            text.write("not a library\n");
    }
    return std::make_unique<BlurLoader>(file);
}

}  // namespace

class TestBlurModule : public QObject {
    Q_OBJECT

private slots:
    // Guards the effects without a module: the transition still runs from
    // one picture to the other, a cut at its middle, the new picture fitted
    // as the blur fits it; one line in the log, however often it is asked.
    void transitionsCutWithoutAModule_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("not a library") << QStringLiteral("not a library");
        QTest::newRow("another build") << QStringLiteral("another build");
    }
    void transitionsCutWithoutAModule()
    {
        QFETCH(QString, what);
        QTemporaryDir folder;
        ModuleLines lines;
        const auto loader = LoaderFor(what, folder);
        loader->BeginOpening();
        const BlurFrom from_loader(loader.get());
        QVERIFY(!loader->Work());
        const QImage from = Squares(QSize(120, 80), Qt::red);
        const QImage to = Squares(QSize(60, 20), Qt::blue);
        const BlurTransitionPictures prepared = PrepareBlurTransition(from, to);
        QCOMPARE(prepared.to.size(), from.size());
        // Fitted whole and centred: 120 x 40 across the middle, transparent above and below.
        QCOMPARE(qAlpha(prepared.to.pixel(60, 10)), 0);
        QCOMPARE(qAlpha(prepared.to.pixel(60, 70)), 0);
        QVERIFY(qAlpha(prepared.to.pixel(5, 25)) > 0);
        for (double progress : {0.0, 10.0, 49.0})
            QCOMPARE(BlurTransitionEffect(prepared, progress), prepared.from);
        for (double progress : {50.0, 90.0, 100.0})
            QCOMPARE(BlurTransitionEffect(prepared, progress), prepared.to);
        QCOMPARE(BlurPremultiplied(from, 6.0), from);
        QCOMPARE(ModuleLines::caught().size(), 1);
    }

    // Guards a transition begun before the module is in (a tap right after
    // the first frame): it waits for the opening and is blurred, whether the
    // opening had begun or not.
    void earlyTransitionWaitsForTheModule_data()
    {
        QTest::addColumn<bool>("begun");
        QTest::newRow("opening under way") << true;
        QTest::newRow("never begun") << false;
    }
    void earlyTransitionWaitsForTheModule()
    {
        QFETCH(bool, begun);
        ModuleLines lines;
        BlurLoader loader(&SlowEntry);
        if (begun)
            loader.BeginOpening();
        const BlurFrom from_loader(&loader);
        const QImage from = Squares(QSize(200, 160), Qt::red);
        const QImage to = Squares(QSize(200, 160), Qt::blue);
        const QImage middle = BlurTransitionEffect(from, to, 50.0);
        QVERIFY(loader.Work());
        QVERIFY2(SoftPixels(middle) > 4 * SoftPixels(from) + 1000, "the middle of the transition is not blurred");
        QVERIFY(ModuleLines::caught().isEmpty());
    }

    // Guards the game without its module: a new hairstyle still comes in,
    // the play goes on, and nothing more is said.
    void gameWithoutItsModulePlaysOn()
    {
        QTemporaryDir folder;
        ModuleLines lines;
        BlurLoader loader(folder.filePath(QStringLiteral("libcurlywink_blur.so")));
        const BlurFrom from_loader(&loader);
        PlayFixture f;
        f.EnterGameWithoutHint();
        for (int slot : {3, 4}) {
            const int hairstyle = f.probe().selection().selected_hairstyle_card;
            f.Tap(slot);
            // Every step drawn, as the window draws it.
            DollProbe doll = f.probe().doll();
            int steps = 0;
            for (; steps < 100 && doll.TransitionRunning(); ++steps) {
                f.clock.Advance(20);
                doll.TransitionEffectTimerTimer();
                QVERIFY(!f.form().grab().isNull());
            }
            QVERIFY(steps > 2);
            QVERIFY(f.probe().selection().selected_hairstyle_card != hairstyle);
        }
        QCOMPARE(ModuleLines::caught().size(), 1);
    }

    // Guards the real program: OpenCV is not among the libraries it needs,
    // and it opens the blur module built beside it once it is drawn, saying
    // nothing about it.
    void programOpensItsModuleAfterItsFirstFrame()
    {
        const QString program = QStringLiteral(CURLYWINK_TEST_BINARY);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        QVERIFY(ldd.waitForFinished(20000));
        const QByteArray needed = ldd.readAllStandardOutput();
        QVERIFY2(needed.contains("libQt6Widgets") && !needed.contains("libopencv"), needed.constData());
        const QString module = BlurLoader::ModuleFileBeside(QFileInfo(program).absolutePath());
        QVERIFY2(QFile::exists(module), qPrintable(module));
        bool opened = false;
        const QByteArray output = RunUntil(
            program,
            [&module](qint64 pid, const QByteArray&) {
                return Maps(pid, module) && Maps(pid, QStringLiteral("libopencv_imgproc"));
            },
            &opened);
        QVERIFY2(opened, output.constData());
        QVERIFY2(!output.contains("blur module"), output.constData());
        QVERIFY2(output.contains("ended: signal SIGTERM"), output.constData());
    }

    // Guards the real program without its module: one line, and the game
    // plays on until it is ended.
    void programWithoutItsModulePlaysOn()
    {
        ProgramCopy copy;
        QVERIFY(QFile::exists(copy.program));
        bool said = false;
        QElapsedTimer since;
        const QByteArray output = RunUntil(
            copy.program,
            [&since](qint64, const QByteArray& out) {
                if (out.contains("No blur module") && !since.isValid())
                    since.start();
                return since.isValid() && since.elapsed() > 1000;
            },
            &said);
        QVERIFY2(said, output.constData());
        QCOMPARE(output.count("blur module"), 1);
        QVERIFY2(output.contains("ended: signal SIGTERM"), output.constData());
    }
};

QTEST_MAIN(TestBlurModule)
#include "test_blur_module.moc"
