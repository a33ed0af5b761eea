// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "state/game_state.h"
#include "cards/card_strip.h"
#include "support/manual_clock.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QTest>

#include <QVariantAnimation>

#include <map>
#include <vector>

namespace {

// Hands out a card-sized picture for any name and counts the reads.
class CountingPictures final : public PictureSource {
public:
    bool LoadBitmapFromResourceFile(QImage& bitmap, const std::string& name) override
    {
        ++reads[name];
        bitmap = QImage(110, 160, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(qRgba(int(name.size()) * 7 % 256, 100, 100, 255));
        return true;
    }
    std::map<std::string, int> reads;
};

struct Strip {
    explicit Strip(int page) : state(clock), layout(QStringLiteral("HairStylesLayout3D")), strip(state, pictures, layout)
    {
        state.catalogue = MakeCardCatalogue();
        state.selection.selected_dress_card = state.catalogue.dresses_start_index + 2;
        layout.SetSize(1280, 720);
        strip.current_card_page = page;
        strip.BuildCardStrip();
        strip.LoadBitmapsIntoCards();
        pictures.reads.clear();
    }
    ManualClock clock;
    CountingPictures pictures;
    GameState state;
    SceneLayer layout;
    CardStrip strip;
};

// The first tick k at which a card of turn `order` stands edge-on (90 degrees
// past its lag) when ticks come `step_ms` apart: the angle after k ticks is
// step x 360 / 12000 x k(k+1)/2, compared in whole numbers.
int EdgeOnTick(int order, int step_ms)
{
    int k = 1;
    while (3 * step_ms * k * (k + 1) < 200 * (90 + 36 * order))
        ++k;
    return k;
}

// The tick after which the last card (order 8) has passed 360 degrees on its way back.
int LastRestTick(int step_ms)
{
    int k = 1;
    while (!(3 * step_ms * k * (k + 1) > 200 * (360 + 36 * 8 - 180)))
        ++k;
    return k;
}

}  // namespace

class TestPageTurn : public QObject {
    Q_OBJECT

private slots:
    void turn_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("step_ms");
        QTest::newRow("forward, 40 ms ticks") << true << 40;
        QTest::newRow("back, 40 ms ticks") << false << 40;
        // The angle follows the stopwatch, not the number of ticks.
        QTest::newRow("forward, 80 ms ticks") << true << 80;
        QTest::newRow("back, 25 ms ticks") << false << 25;
    }

    void turn()
    {
        QFETCH(bool, forward);
        QFETCH(int, step_ms);
        if (step_ms == 40) {
            // The numbers the turn is known by.
            QCOMPARE(EdgeOnTick(1, 40), 14);
            QCOMPARE(EdgeOnTick(8, 40), 25);
            QCOMPARE(LastRestTick(40), 28);
        }

        // The arrow has already changed the page when the turn starts.
        Strip s(2);
        CardStrip& strip = s.strip;
        strip.current_card_page = forward ? 3 : 1;
        const int per_page = s.state.catalogue.cards_per_page;
        strip.StartPageTurn(forward);

        std::map<int, int> edge_on_tick;  // slot -> tick it swapped its picture
        const int last_rest = LastRestTick(step_ms);
        int tick = 0;
        while (strip.PageTurnRunning() && tick < 200) {
            ++tick;
            s.clock.Advance(step_ms);
            strip.LoadBitmapsIntoCardsAnimationTimerTimer();
            for (int slot = 1; slot <= per_page; ++slot)
                if (strip.card_flip_state[std::size_t(slot - 1)] == 1 && !edge_on_tick.count(slot))
                    edge_on_tick[slot] = tick;
            // The arrows never turn.
            QCOMPARE(strip.card_layer(0)->RotationY(), 0.0);
            QCOMPARE(strip.card_layer(per_page + 1)->RotationY(), 0.0);

            const int first_slot = forward ? per_page : 1;
            if (tick == EdgeOnTick(1, step_ms)) {
                const double lag = 36;
                QCOMPARE(strip.card_layer(first_slot)->RotationY(), strip.card_flip_angle - lag);
                QVERIFY(strip.card_layer(first_slot)->RotationY() >= 90);
                // Edge-on, the card is pulled towards the viewer.
                QVERIFY(strip.card_layer(first_slot)->Z() < card_strip::card_rest_z);
            }
            if (tick == last_rest) {
                const int last_slot = forward ? 1 : per_page;
                QCOMPARE(strip.card_layer(last_slot)->RotationY(), 0.0);
                QCOMPARE(strip.card_layer(last_slot)->Z(), card_strip::card_rest_z);
                QVERIFY2(strip.PageTurnRunning(), "the turn ends on the tick after the last card comes to rest");
            }
        }
        QCOMPARE(tick, last_rest + 1);
        QVERIFY(!strip.PageTurnRunning());
        // The finishing tick adds no angle.
        if (step_ms == 40)
            QCOMPARE(strip.card_flip_angle, 0.6 * last_rest * (last_rest + 1));

        // Forward turns right to left, back left to right, each card 36 degrees behind the one before.
        QCOMPARE(int(edge_on_tick.size()), per_page);
        for (int slot = 1; slot <= per_page; ++slot) {
            const int order = forward ? per_page + 1 - slot : slot;
            QCOMPARE(edge_on_tick[slot], EdgeOnTick(order, step_ms));
            QCOMPARE(strip.card_layer(slot)->RotationY(), 0.0);
            QCOMPARE(strip.card_layer(slot)->Z(), card_strip::card_rest_z);
        }

        // Each card's new picture was read once, at its edge-on moment; the arrows not at all.
        std::map<std::string, int> expected;
        for (int slot = 1; slot <= per_page; ++slot) {
            const SlotPicture picture = CardSlotPicture(s.state.catalogue, s.state.selection, strip.current_card_page, slot);
            QCOMPARE(strip.card_slot_item[std::size_t(slot)], picture.key);
            ++expected[picture.name];
        }
        QCOMPARE(s.pictures.reads, expected);
    }

    // A worn item's card keeps showing the bare doll through a turn and is not read again.
    void wornCardNotReread()
    {
        Strip s(2);
        s.state.selection.selected_hairstyle_card = 15;
        s.strip.LoadBitmapsIntoCards();
        s.strip.current_card_page = 1;
        s.state.selection.selected_hairstyle_card = 7;
        s.pictures.reads.clear();
        s.strip.StartPageTurn(false);
        for (int tick = 0; tick < 100 && s.strip.PageTurnRunning(); ++tick) {
            s.clock.Advance(40);
            s.strip.LoadBitmapsIntoCardsAnimationTimerTimer();
        }
        QCOMPARE(s.strip.card_slot_item[7], -1);
        QCOMPARE(s.pictures.reads.count("doll_001_small"), std::size_t(0));
        QCOMPARE(s.pictures.reads["hair_001_small"], 1);
        QCOMPARE(int(s.pictures.reads.size()), 7);
    }

    // The cards fly into the tools icon and back home on the game's clock; the
    // first flight to finish lands every card at once, and a second finish changes nothing.
    void flyOutAndIn()
    {
        Strip s(2);
        s.state.metrics.layout_height = 720;
        s.strip.ResizeCards();
        const QPointF icon(900, 300);
        PictureRectangle anchor(QStringLiteral("ToolsIconRectangle"));
        anchor.setPos(icon);
        s.strip.SetFlyAnchor(&anchor);
        std::vector<QPointF> home;
        for (int slot = 0; slot < s.strip.slot_count(); ++slot)
            home.emplace_back(s.strip.card_layer(slot)->X(), s.strip.card_layer(slot)->Y());

        s.strip.ShowCardsWithAnimation(false);
        QVERIFY(!s.strip.card_face(4)->HitTest());
        QCOMPARE(s.strip.saved_card_x[4], home[4].x());
        // Half way on the game's clock the cards are half way to the icon.
        s.clock.Advance(card_strip::card_move_duration_ms / 2);
        s.strip.CardFlyTimerTimer();
        QVERIFY(!s.strip.card_move_finished);
        QCOMPARE(s.strip.card_layer(4)->X(), (home[4].x() + icon.x()) / 2);
        // The flight ends; every card lands on the icon.
        s.clock.Advance(card_strip::card_move_duration_ms / 2);
        s.strip.CardFlyTimerTimer();
        QVERIFY(s.strip.card_move_finished);
        QVERIFY(!s.strip.CardFlyTimer.isActive());
        for (int slot = 0; slot < s.strip.slot_count(); ++slot) {
            QVERIFY(!s.strip.card_layer(slot)->isVisible());
            QCOMPARE(QPointF(s.strip.card_layer(slot)->X(), s.strip.card_layer(slot)->Y()), icon);
        }
        s.strip.cards_shown = true;
        s.strip.CardXFloatAnimationOnFinish();
        QVERIFY(!s.strip.card_layer(4)->isVisible());

        s.strip.ShowCardsWithAnimation(true);
        QVERIFY(s.strip.card_face(4)->HitTest());
        QVERIFY(s.strip.card_layer(4)->isVisible());
        s.clock.Advance(card_strip::card_move_duration_ms);
        s.strip.CardFlyTimerTimer();
        for (int slot = 0; slot < s.strip.slot_count(); ++slot) {
            QVERIFY(s.strip.card_layer(slot)->isVisible());
            QCOMPARE(QPointF(s.strip.card_layer(slot)->X(), s.strip.card_layer(slot)->Y()), home[std::size_t(slot)]);
        }
    }
};

QTEST_MAIN(TestPageTurn)
#include "test_page_turn.moc"
