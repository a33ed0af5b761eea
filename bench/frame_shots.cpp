// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictures of the game at 1920 x 1080 with the real pack, as the screen shows
// them after each of a fixed row of taps (the window's own partial repaints),
// to compare two builds pixel for pixel. Run by hand:
//   build/bin/curlywink_frame_shots OUT_FOLDER
// Each shot is OUT_FOLDER/NN_what.png; beside it NN_what_full.png is the same
// window drawn whole, which a partial repaint must match.
#include "bench_game.h"
#include "app/curlywink_main_form.h"
#include "support/game_probe.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"
#include "doll/start_screen.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "curlywink_frame_shots OUT_FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    QTemporaryDir config;
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    form.resize(1920, 1080);
    form.show();
    const auto settle = [] {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 300) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    int shot = 0;
    const auto take = [&](const char* what) {
        settle();
        const QString name = QStringLiteral("%1_%2").arg(++shot, 2, 10, QLatin1Char('0')).arg(QLatin1String(what));
        form.screen()->grabWindow(form.winId()).save(out.filePath(name + QStringLiteral(".png")));
        form.viewport()->grab().save(out.filePath(name + QStringLiteral("_full.png")));
    };
    probe.start_screen().StartImageTimer.stop();
    take("start_screen");
    probe.start_screen().StartImageClick();
    probe.hint().End();
    std::fprintf(stderr, "pictures in place before the tap: %d\n", int(probe.deferred_pictures().Finished()));
    // The kiss runs to its end, so the lips show their last frame whatever the timing.
    QElapsedTimer kiss;
    kiss.start();
    while (kiss.elapsed() < 1200) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    take("dressed");

    CardStrip& strip = probe.strip();
    CardInteraction& cards = probe.card_interaction();
    const auto tap = [&](int slot) {
        PictureRectangle* face = strip.card_face(slot);
        cards.DoCardMouseDown(face, Qt::LeftButton, QPointF(10, 10));
        cards.DoCardMouseUp(face, Qt::LeftButton, QPointF(10, 10));
        // The kiss rests at its first frame: its frames follow the wall clock.
        probe.doll().lips_animation().stop();
    };
    const auto finish_transition = [&] {
        DollProbe d = probe.doll();
        d.transition_timer().stop();
        d.hair_transition_ms() = 0;
        QThread::msleep(2);
        if (d.transition_stopwatch().IsRunning())
            d.TransitionEffectTimerTimer();
    };
    // Pages by number: hairstyles, masks, ... as the strip numbers them.
    for (int page : {6, 7, 8, 9, 10, 13, 15, 18, 1, 2}) {
        strip.current_card_page = page;
        strip.LoadBitmapsIntoCards();
        settle();
        for (int slot : {1, 3, 5, 3}) {
            tap(slot);
            finish_transition();
            take(qPrintable(QStringLiteral("page%1_slot%2").arg(page).arg(slot)));
        }
    }
    return 0;
}
