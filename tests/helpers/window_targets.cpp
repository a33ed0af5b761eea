// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the game's controls lie in its window, for the scripts that tap the
// real game from outside (the exit test, the soak bench):
//   curlywink_window_targets WIDTHxHEIGHT...
// For each size, the game's own window is opened at that size on this
// display (give it a display of the same size as the game's, or the layout
// differs), walked through the screens a player sees with real clicks and
// real time, and every named control of each screen is printed, where it
// is laid out whether it shows or not (the camera's icons show only with a
// camera):
//   WIDTHxHEIGHT SCREEN NAME CENTRE_X CENTRE_Y WIDTH HEIGHT shown|hidden   (window pixels)
// Screens: start, play, exit_question, tools, hair_colour, eye_colour,
// skin_colour, settings. The game here is silent, without a camera, and
// keeps its settings in a folder of its own.
#include "app/curlywink_main_form.h"
#include "camera/face_detector.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsObject>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

QGraphicsObject* Find(CurlywinkMainForm& form, const QString& name)
{
    for (QGraphicsItem* item : form.scene()->items())
        if (QGraphicsObject* object = item->toGraphicsObject(); object && object->objectName() == name)
            return object;
    return nullptr;
}

bool Shown(CurlywinkMainForm& form, const QString& name)
{
    QGraphicsObject* object = Find(form, name);
    return object && object->isVisible();
}

QPoint Centre(CurlywinkMainForm& form, QGraphicsObject* object)
{
    return form.mapFromScene(object->sceneBoundingRect().center());
}

void Print(CurlywinkMainForm& form, const QSize& size, const char* screen)
{
    for (QGraphicsItem* item : form.scene()->items()) {
        QGraphicsObject* object = item->toGraphicsObject();
        if (!object || object->objectName().isEmpty())
            continue;
        const QRect rect = form.mapFromScene(object->sceneBoundingRect()).boundingRect();
        if (rect.isEmpty())
            continue;
        const QPoint c = Centre(form, object);
        std::printf("%dx%d %s %s %d %d %d %d %s\n", size.width(), size.height(), screen,
                    qPrintable(object->objectName()), c.x(), c.y(), rect.width(), rect.height(),
                    object->isVisible() ? "shown" : "hidden");
    }
    std::fflush(stdout);
}

// A tap as a child gives it, then time for what it starts (flights, fades).
void Tap(CurlywinkMainForm& form, const QString& name, int settle_ms = 900)
{
    if (QGraphicsObject* object = Find(form, name)) {
        QTest::mouseClick(form.viewport(), Qt::LeftButton, Qt::NoModifier, Centre(form, object));
    } else {
        std::fprintf(stderr, "no control %s\n", qPrintable(name));
    }
    QTest::qWait(settle_ms);
}

bool WaitFor(const std::function<bool()>& done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QTest::qWait(50);
    return done();
}

bool Walk(const QSize& size)
{
    QTemporaryDir config;
    MainFormServices services;
    services.use_sound_device = false;
    static NoFaceFinder no_faces;
    services.faces = &no_faces;
    services.folder_roots = FolderRoots{config.path(), QCoreApplication::applicationDirPath(), config.filePath("Pictures")};
    auto form = std::make_unique<CurlywinkMainForm>(services);
    form->resize(size);
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get()) || !WaitFor([&] { return Shown(*form, "StartImage"); }, 10000)) {
        std::fprintf(stderr, "the start screen did not come\n");
        return false;
    }
    QTest::qWait(300);
    Print(*form, size, "start");

    Tap(*form, QStringLiteral("StartImage"));
    // The cards rest once the hand's hint is over.
    WaitFor([&] { return !Shown(*form, "HandPointLayer") && Shown(*form, "ToolsIconRectangle"); }, 20000);
    QTest::qWait(500);
    Print(*form, size, "play");

    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);
    QTest::qWait(500);
    Print(*form, size, "exit_question");
    Tap(*form, QStringLiteral("NoIconRectangle"));

    Tap(*form, QStringLiteral("ToolsIconRectangle"));
    Print(*form, size, "tools");
    const struct {
        const char* icon;
        const char* screen;
    } colours[] = {{"ColoredHairIconRectangle", "hair_colour"},
                   {"ColoredEyeIconRectangle", "eye_colour"},
                   {"BlackSkinIconRectangle", "skin_colour"}};
    for (const auto& c : colours) {
        Tap(*form, QString::fromLatin1(c.icon));
        Print(*form, size, c.screen);
        Tap(*form, QString::fromLatin1(c.icon));
    }
    Tap(*form, QStringLiteral("SettingsIconRectangle"));
    Print(*form, size, "settings");
    Tap(*form, QStringLiteral("NoIconRectangle"));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    static const QRegularExpression size_pattern(QStringLiteral("^(\\d+)x(\\d+)$"));
    bool all = argc > 1;
    for (int i = 1; i < argc; ++i) {
        const QRegularExpressionMatch m = size_pattern.match(QString::fromLocal8Bit(argv[i]));
        if (!m.hasMatch()) {
            std::fprintf(stderr, "usage: %s WIDTHxHEIGHT...\n", argv[0]);
            return 2;
        }
        all = Walk(QSize(m.captured(1).toInt(), m.captured(2).toInt())) && all;
    }
    return all ? 0 : 1;
}
