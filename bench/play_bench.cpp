// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// How long the game takes, at 1920 x 1080 with the real pack, from a card tap
// to the next frame, and for one page-turn tick with its frame. Run by hand:
//   QT_QPA_PLATFORM=offscreen build/bin/curlywink_play_bench
#include "bench_game.h"
#include "bench_figures.h"
#include "app/curlywink_main_form.h"
#include "support/game_probe.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // BENCH_POOL=N caps Qt's global thread pool at N threads: the raster
    // engine spreads each frame's blending over that pool, so this measures
    // what the frame costs with fewer (or no) helper threads.
    if (qEnvironmentVariableIsSet("BENCH_POOL"))
        QThreadPool::globalInstance()->setMaxThreadCount(qEnvironmentVariableIntValue("BENCH_POOL"));
    QTemporaryDir config;
    MainFormServices services;
    services.folder_roots = BenchFolders(config);
    CurlywinkMainForm form(services);
    GameProbe probe(form);
    EnterPlayAt1080(form, probe);

    // A child's tap comes a moment after the page shows: the pictures decoded
    // ahead for it land in the meantime.
    const auto moment_after_the_page_shows = [] {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 400) {
            QCoreApplication::processEvents();
            QThread::msleep(5);
        }
    };
    CardStrip& strip = probe.strip();
    CardInteraction& cards = probe.card_interaction();
    const auto tap = [&](int slot) {
        PictureRectangle* face = strip.card_face(slot);
        cards.DoCardMouseDown(face, Qt::LeftButton, QPointF(10, 10));
        cards.DoCardMouseUp(face, Qt::LeftButton, QPointF(10, 10));
    };

    // The whole window drawn again, nothing changed.
    std::vector<double> still_frames;
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer timer;
        timer.start();
        form.viewport()->grab();
        still_frames.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Taps on the masks' page: each tap puts a mask on or takes it off.
    strip.current_card_page = 6;
    strip.LoadBitmapsIntoCards();
    form.viewport()->grab();
    moment_after_the_page_shows();
    std::vector<double> taps;
    for (int i = 0; i < 40; ++i) {
        QElapsedTimer timer;
        timer.start();
        tap(1 + i % 8);
        NextFrame();
        taps.push_back(timer.nsecsElapsed() / 1e6);
    }

    // What a hairstyle tap costs in parts: reading and decoding a doll picture.
    std::vector<double> decodes;
    for (int n = 20; n <= 40; ++n) {
        QImage picture;
        QElapsedTimer timer;
        timer.start();
        probe.pictures().LoadBitmapFromResourceFile(picture, ItemPictureName("hair", n, "_big_black"));
        decodes.push_back(timer.nsecsElapsed() / 1e6);
    }

    // Hairstyle taps start the blur transition: its ticks with their frames.
    strip.current_card_page = 1;
    strip.LoadBitmapsIntoCards();
    moment_after_the_page_shows();
    std::vector<double> hair_taps;
    std::vector<double> transition_ticks;
    for (int i = 0; i < 6; ++i) {
        probe.state().selection.previous_hairstyle_card = -1;
        QElapsedTimer timer;
        timer.start();
        tap(1 + i);
        NextFrame();
        hair_taps.push_back(timer.nsecsElapsed() / 1e6);
        probe.doll().transition_timer().stop();
        while (probe.doll().transition_stopwatch().IsRunning()) {
            QThread::msleep(20);  // the transition's own pace
            QElapsedTimer tick;
            tick.start();
            probe.doll().TransitionEffectTimerTimer();
            NextFrame();
            transition_ticks.push_back(tick.nsecsElapsed() / 1e6);
        }
    }

    // Page turns, tick by tick, each with its frame; the cards that show the
    // doll in her light skin, in her dark skin, and blended half way.
    const auto page_turns = [&] {
        std::vector<double> ticks;
        for (int turn = 0; turn < 6; ++turn) {
            strip.StartPageTurn(turn % 2 == 0);
            strip.LoadBitmapsIntoCardsAnimationTimer.stop();
            while (strip.card_flip_stopwatch.IsRunning()) {
                QThread::msleep(40);  // the page turn's own pace
                QElapsedTimer tick;
                tick.start();
                strip.LoadBitmapsIntoCardsAnimationTimerTimer();
                NextFrame();
                ticks.push_back(tick.nsecsElapsed() / 1e6);
            }
        }
        return ticks;
    };
    const std::vector<double> turn_ticks = page_turns();
    probe.colour_switches().BlackSkinIconRectangleClick();
    // The first turns decode her dark cards, as the first turns to a page do its cards.
    const std::vector<double> dark_first_ticks = page_turns();
    const std::vector<double> dark_turn_ticks = page_turns();
    probe.tools().BlackSkinTrackBar()->SetValue(0.5);
    const std::vector<double> blended_turn_ticks = page_turns();

    const auto report = [](const char* what, const std::vector<double>& ms) {
        const Figures f = Summarise(ms);
        std::printf("%-44s median %6.2f ms   90th %6.2f ms   worst %6.2f ms   (%zu runs)\n", what, f.median, f.p90,
                    f.worst, ms.size());
    };
    report("whole window drawn, nothing changed", still_frames);
    report("accessory tap to next frame", taps);
    report("hairstyle tap to next frame", hair_taps);
    report("a doll picture read and decoded", decodes);
    report("hairstyle transition tick with its frame", transition_ticks);
    report("page-turn tick with its frame", turn_ticks);
    report("the same, her skin dark, first turns", dark_first_ticks);
    report("the same, her skin dark", dark_turn_ticks);
    report("the same, the skin bar half way", blended_turn_ticks);
    return 0;
}
