// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the tools take, at 1920 x 1080 with the real pack: a drag step on
// the colour panel with hair colour on to the next frame, an icon press to the
// next frame, and one tools-menu flight tick with its frame. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/curlywink_tools_bench
#include "bench_game.h"
#include "bench_figures.h"
#include "app/curlywink_main_form.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/colour_switches.h"
#include "doll/start_screen.h"
#include "support/game_probe.h"
#include "ui/icon_button.h"
#include "ui/tools_layer.h"
#include "ui/tools_menu.h"
#include "ui/value_controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A pointer event on the view, as the window system gives it.
void Send(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), viewport->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &event);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_POOL"))
        QThreadPool::globalInstance()->setMaxThreadCount(qEnvironmentVariableIntValue("BENCH_POOL"));
    QTemporaryDir config;
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    EnterPlayAt1080(form, probe);

    const auto view_point = [&](const QGraphicsItem* item, QPointF at) {
        return form.mapFromScene(item->mapToScene(at));
    };
    QWidget* viewport = form.viewport();
    // Past the press debounce, on the game's own clock.
    const auto past_debounce = [] { QThread::msleep(520); };

    // A tap on an icon, as the player gives it.
    const auto tap = [&](IconButton* icon) {
        past_debounce();
        const QPoint at = view_point(icon, QPointF(icon->Width() / 2, icon->Height() / 2));
        Send(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        Send(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    };

    // The tools menu opening and closing, tick by tick at the timer's pace.
    ToolsMenu& menu = probe.tools_menu();
    std::vector<double> flight_ticks;
    for (int round = 0; round < 6; ++round) {
        tap(probe.tools().ToolsIconRectangle());
        menu.ToolsFlightTimer.stop();
        while (menu.AnyFlying()) {
            QThread::msleep(ToolsMenu::flight_tick_ms);
            QElapsedTimer tick;
            tick.start();
            menu.ToolsFlightTimerTimer();
            NextFrame();
            flight_ticks.push_back(tick.nsecsElapsed() / 1e6);
        }
        NextFrame();
    }
    // Six flights leave the menu closed: open it for the rest.
    tap(probe.tools().ToolsIconRectangle());
    menu.ToolsFlightTimer.stop();
    while (menu.AnyFlying()) {
        QThread::msleep(ToolsMenu::flight_tick_ms);
        menu.ToolsFlightTimerTimer();
    }
    NextFrame();

    // Presses on the eye-colour icon: the icon swells and comes to the front.
    IconButton* eyes = probe.icon(IconId::colored_eye);
    std::vector<double> presses;
    int swollen = 0;
    for (int i = 0; i < 20; ++i) {
        past_debounce();
        const QPoint at = view_point(eyes, QPointF(eyes->Width() / 2, eyes->Height() / 2));
        QElapsedTimer timer;
        timer.start();
        Send(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        NextFrame();
        presses.push_back(timer.nsecsElapsed() / 1e6);
        swollen += eyes->scale() > 1.0;
        Send(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
        NextFrame();
    }
    // An even number of clicks leaves the eyes as they were.

    // Hair colour on, then drag steps across the colour panel's square.
    tap(probe.icon(IconId::colored_hair));
    NextFrame();
    ColorPanel* panel = probe.tools().ColorPanelControl();
    const QRectF square = panel->SquareRect();
    std::vector<double> drags;
    for (int stroke = 0; stroke < 4; ++stroke) {
        const auto point = [&](double t) {
            return view_point(panel,
                              square.topLeft() + QPointF(square.width() * t, square.height() * (0.2 + 0.15 * stroke)));
        };
        Send(viewport, QEvent::MouseButtonPress, point(0.05), Qt::LeftButton);
        NextFrame();
        for (int step = 1; step <= 30; ++step) {
            QElapsedTimer timer;
            timer.start();
            Send(viewport, QEvent::MouseMove, point(0.05 + 0.9 * step / 30.0), Qt::LeftButton);
            NextFrame();
            drags.push_back(timer.nsecsElapsed() / 1e6);
        }
        Send(viewport, QEvent::MouseButtonRelease, point(0.95), Qt::NoButton);
        NextFrame();
    }
    const bool hair_on = probe.colour().hair_colour_on;

    // BENCH_SHOTS=folder: pictures of the tools at work, for a person to judge.
    const QString shots = qEnvironmentVariable("BENCH_SHOTS");
    if (!shots.isEmpty()) {
        const auto shot = [&](const char* name) {
            NextFrame();
            form.grab().save(shots + "/" + name + ".png");
        };
        // The tiara: the princess outfit (page 3, its sixth card), faded in.
        tap(probe.tools().ToolsIconRectangle());  // the menu closes, the strip comes out
        menu.ToolsFlightTimer.stop();
        while (menu.AnyFlying()) {
            QThread::msleep(ToolsMenu::flight_tick_ms);
            menu.ToolsFlightTimerTimer();
        }
        CardStrip& strip = probe.strip();
        strip.current_card_page = 3;
        strip.LoadBitmapsIntoCards();
        NextFrame();
        past_debounce();
        PictureRectangle* face = strip.card_face(6);
        probe.card_interaction().DoCardMouseDown(face, Qt::LeftButton, QPointF(10, 10));
        probe.card_interaction().DoCardMouseUp(face, Qt::LeftButton, QPointF(10, 10));
        QThread::msleep(1600);
        probe.doll().TransitionEffectTimerTimer();
        shot("outfit_tiara_plain");
        // The menu mid-flight, then open.
        tap(probe.tools().ToolsIconRectangle());
        menu.ToolsFlightTimer.stop();
        QThread::msleep(ToolsMenu::flight_ms / 2);
        menu.ToolsFlightTimerTimer();
        shot("tools_menu_mid_flight");
        QThread::msleep(ToolsMenu::flight_ms);
        menu.ToolsFlightTimerTimer();
        shot("tools_menu_open");
        // Hair colour on (it was on: one tap takes it off, the next puts it on again).
        if (probe.colour().hair_colour_on)
            tap(probe.icon(IconId::colored_hair));
        tap(probe.icon(IconId::colored_hair));
        for (const auto& [colour, name] : {std::pair{QColor(0xE0, 0x40, 0x40), "hair_tiara_red"},
                                           std::pair{QColor(0x40, 0x80, 0xE0), "hair_tiara_blue"},
                                           std::pair{QColor(0x60, 0xC0, 0x60), "hair_tiara_green"}}) {
            panel->SetColor(colour);
            probe.colour_switches().ColorPanelChange();
            shot(name);
        }
        tap(probe.icon(IconId::colored_eye));
        panel->SetColor(QColor(0x30, 0xA0, 0x60));
        probe.colour_switches().ColorPanelChange();
        shot("eyes_coloured_green");
        tap(probe.icon(IconId::black_skin));
        for (const auto& [value, name] :
             {std::pair{0.0, "skin_dark_0"}, std::pair{0.5, "skin_dark_0.5"}, std::pair{1.0, "skin_dark_1"}}) {
            probe.tools().BlackSkinTrackBar()->SetValue(value);
            shot(name);
        }
        // A tool icon dragged down and to the left, then let go.
        IconButton* dragged = probe.icon(IconId::colored_hair);
        past_debounce();
        QPoint at = view_point(dragged, QPointF(dragged->Width() / 2, dragged->Height() / 2));
        Send(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
        for (int step = 0; step < 40; ++step) {
            at += QPoint(-6, 5);
            Send(viewport, QEvent::MouseMove, at, Qt::LeftButton);
            NextFrame();
        }
        shot("icon_dragged_held");
        Send(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
        shot("icon_dragged_let_go");
    }

    const auto report = [](const char* what, const std::vector<double>& ms) {
        const Figures f = Summarise(ms);
        std::printf("%-48s median %6.2f ms   worst %6.2f ms   (%zu runs)\n", what, f.median, f.worst, ms.size());
    };
    report("colour-panel drag step to next frame, hair on", drags);
    report("icon press to next frame", presses);
    report("tools-menu flight tick with its frame", flight_ticks);
    std::printf("(%d of %zu presses swelled the icon; colour panel %.0f x %.0f, hue bar %.0f x %.0f)\n", swollen,
                presses.size(), panel->Width(), panel->Height(), probe.tools().HueTrackBar()->Width(),
                probe.tools().HueTrackBar()->Height());
    if (!hair_on)
        std::printf("(hair colour was not on: the drag figures are not the ones asked for)\n");
    return 0;
}
