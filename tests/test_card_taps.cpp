// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "assets/card_catalogue.h"
#include "assets/item_categories.h"
#include "support/game_probe.h"
#include "cards/card_interaction.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"
#include "support/play_fixture.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyleHints>
#include <QTest>

#include <cmath>

Q_DECLARE_METATYPE(DragAxis)

namespace {

// The strip's middle card lies under the hint's hand; a press on it ends the hint.
void EndHint(PlayFixture& f)
{
    // The hint must still be running here. Once it has ended, the same tap is an ordinary one, and
    // slot 5 of the starting page 2 would put on hairstyle 13 (8 + 5).
    f.Tap(5);
}

// Looks the control up by its name in the scene, so a test can list layers as plain strings and
// use the same string as its failure message.
bool Shown(PlayFixture& f, const char* name)
{
    return f.probe().control(QString::fromLatin1(name))->isVisible();
}

// Lets `ms` of play pass on the game's clock: page-turn ticks every 40 ms and
// fade ticks every 20 ms, whatever starts meanwhile.
void Play(PlayFixture& f, qint64 ms)
{
    static int step = 0;
    for (qint64 t = 0; t < ms; t += 20) {
        f.clock.Advance(20);
        if (++step % 2 == 0 && f.probe().strip().PageTurnRunning())
            f.probe().strip().LoadBitmapsIntoCardsAnimationTimerTimer();
        if (f.probe().doll().TransitionRunning())
            f.probe().doll().TransitionEffectTimerTimer();
    }
}

// The category's selected card for a catalogue card's kind.
int SelectedFor(PlayFixture& f, int card)
{
    const ItemCategory* category = CategoryOfKind(f.probe().catalogue().card_kind[std::size_t(card)]);
    return f.probe().selection().*category->selected_card;
}

int ItemOf(PlayFixture& f, int card)
{
    return f.probe().catalogue().card_item_index[std::size_t(card)];
}

}  // namespace

class TestCardTaps : public QObject {
    Q_OBJECT

private slots:
    // A worn item's card shows the bare doll; a second tap takes the item off, a third puts it on again.
    void accessoryToggles_data()
    {
        // The values of a row must come in the order and with the types of these columns, because
        // Qt Test checks each type as the row is filled. Plain string literals are accepted for
        // the QString columns.
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("layer");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("number");
        // Play starts on page 2 and the direction takes the shorter way round the 18 pages: page
        // 10 is 8 turns forward, page 13 is 7 turns back.
        QTest::newRow("mask 3") << 6 << true << 3 << "MaskRectangle" << "mask" << 3;
        QTest::newRow("earrings 1") << 10 << true << 1 << "EarringsRectangle" << "earrings" << 1;
        QTest::newRow("necklace 2") << 13 << false << 2 << "NecklaceRectangle" << "necklace" << 2;
        QTest::newRow("hat 8") << 18 << false << 8 << "HatRectangle" << "hat" << 8;
    }

    void accessoryToggles()
    {
        QFETCH(int, page);
        QFETCH(bool, forward);
        QFETCH(int, slot);
        QFETCH(QString, layer);
        QFETCH(QString, family);
        QFETCH(int, number);
        PlayFixture f;
        f.EnterGame();
        // Page 2 holds the default hairstyle 15, worn: its card shows the bare doll.
        QVERIFY(f.FaceShows(7, "doll_001_small"));
        QVERIFY(f.FaceShows(6, "hair_014_small"));
        EndHint(f);
        f.TurnTo(page, forward);
        QCOMPARE(f.probe().strip().current_card_page, page);

        const std::string fam = family.toStdString();
        const std::string card_picture = ItemPictureName(fam, number, "_small");
        PictureRectangle* item_layer = f.probe().control(layer);
        QVERIFY(f.FaceShows(slot, card_picture));
        QVERIFY(!item_layer->isVisible());
        for (const bool worn : {true, false, true}) {
            f.Tap(slot);
            QCOMPARE(item_layer->isVisible(), worn);
            QVERIFY(f.FaceShows(slot, worn ? "doll_001_small" : card_picture));
        }
        QVERIFY(SamePicture(item_layer->bitmap(), f.PackPicture(ItemPictureName(fam, number, "_big"))));
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::pick));
    }

    // Follows one layer through three taps: a make-up that leaves the lips alone, one that
    // replaces them, and the removal of the second. The lips must be visible at the start, or
    // their return at the end would prove nothing.
    void makeupAndLips()
    {
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(8);
        // Held by reference, so each comparison below reads the selection as it stands after the
        // latest tap.
        const auto& s = f.probe().selection();
        QVERIFY(Shown(f, "LipsRectangle"));
        f.Tap(5);  // make-up 5 leaves the doll's lips
        // Page 8 starts after 7 * 8 = 56 cards, so slot 5 is card 61 and slot 7 is card 63.
        QCOMPARE(s.selected_makeup_card, 61);
        QVERIFY(Shown(f, "MakeUpRectangle"));
        QVERIFY(Shown(f, "LipsRectangle"));
        f.Tap(7);  // make-up 7 brings its own
        // One tap is enough to change from make-up 5 to make-up 7; the first one need not be taken
        // off before.
        QCOMPARE(s.selected_makeup_card, 63);
        QVERIFY(SamePicture(f.probe().control("MakeUpRectangle")->bitmap(), f.PackPicture("makeup_007_big")));
        QVERIFY(!Shown(f, "LipsRectangle"));
        f.Tap(7);  // taken off: the lips come back
        QCOMPARE(s.selected_makeup_card, -1);
        QVERIFY(!Shown(f, "MakeUpRectangle"));
        QVERIFY(Shown(f, "LipsRectangle"));
    }

    // Dress 24 covers hair, ears, neck and lips; the outfit card does nothing under it;
    // a hairstyle takes it off and brings back the dress worn before.
    void costume()
    {
        PlayFixture f(QStringLiteral("[SavedSettings]\nload_all_saved_settings=1\nselected_earrings=3\n"
                                     "selected_necklace=2\n"));
        f.EnterGame();
        EndHint(f);
        const auto& s = f.probe().selection();
        QCOMPARE(s.selected_dress_card, 114);
        for (const char* layer : {"EarringsRectangle", "NecklaceRectangle", "LipsRectangle", "HairImageViewer"})
            QVERIFY2(Shown(f, layer), layer);

        f.TurnTo(17, false);  // 2, 1, 18, 17
        f.Tap(8);
        QCOMPARE(s.selected_dress_card, 136);
        QVERIFY(SamePicture(f.probe().control("DressRectangle")->bitmap(), f.PackPicture("dress_024_big")));
        for (const char* layer :
             {"EarringsRectangle", "NecklaceRectangle", "LipsRectangle", "HairImageViewer", "ColoredHairRectangle"})
            QVERIFY2(!Shown(f, layer), layer);
        QVERIFY(!f.probe().doll().colour().hair_colour_on);

        f.TurnTo(3);  // 17, 18, 1, 2, 3
        const QImage dress = f.probe().control("DressRectangle")->bitmap();
        f.Tap(6);  // the outfit card, refused
        QCOMPARE(s.selected_hairstyle_card, 15);
        QCOMPARE(s.special_hairstyle_card, -1);
        QCOMPARE(f.probe().control("DressRectangle")->bitmap(), dress);
        QVERIFY(!f.probe().doll().TransitionRunning());
        QVERIFY(!Shown(f, "HairImageViewer"));

        f.Tap(7);  // hairstyle 23
        QCOMPARE(s.selected_hairstyle_card, 23);
        QCOMPARE(s.selected_dress_card, 114);
        QVERIFY(SamePicture(f.probe().control("DressRectangle")->bitmap(), f.PackPicture("dress_002_big")));
        f.FinishTransition();
        for (const char* layer : {"EarringsRectangle", "NecklaceRectangle", "LipsRectangle", "HairImageViewer",
                                  "ColoredHairRectangle", "DressRectangle"})
            QVERIFY2(Shown(f, layer), layer);
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(), f.PackPicture("hair_023_big")));
    }

    // Without the costume the same card puts on the outfit: its dress and its hairstyle.
    void outfitCard()
    {
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(3);
        f.Tap(6);
        QCOMPARE(f.probe().selection().selected_hairstyle_card, 22);
        QVERIFY(SamePicture(f.probe().control("DressRectangle")->bitmap(), f.PackPicture("dress_025_big")));
        QVERIFY(f.probe().doll().TransitionRunning());
        f.FinishTransition();
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(), f.PackPicture("hair_022_big")));
    }

    // Only a short press released on the card it started on is a tap.
    void pressRules_data()
    {
        QTest::addColumn<qint64>("hold_ms");
        QTest::addColumn<int>("leave");  // 0 stay, 1 leave and release on the next card, 2 leave and come back
        QTest::addColumn<bool>("picked");
        // The limit lies between 499 and 500 ms: a hold of exactly 500 ms no longer counts. The
        // cast is needed because a plain int would not match the qint64 column.
        QTest::newRow("tap of 499 ms") << qint64(499) << 0 << true;
        QTest::newRow("held 500 ms") << qint64(500) << 0 << false;
        QTest::newRow("held 2 s") << qint64(2000) << 0 << false;
        // The two rows that leave the card hold for 0 ms, so only the leaving can be the reason
        // that nothing is picked.
        QTest::newRow("left, released on the next card") << qint64(0) << 1 << false;
        QTest::newRow("left and came back") << qint64(0) << 2 << false;
    }

    // Sends the press, move and release separately, where Tap would join them, so the state in
    // between can be checked. Time comes from the fixture's clock, so a hold of two seconds costs
    // no waiting.
    void pressRules()
    {
        QFETCH(qint64, hold_ms);
        QFETCH(int, leave);
        QFETCH(bool, picked);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        const QPoint at = f.CardPoint(3);
        QWidget* view = f.form().viewport();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        // A pressed card grows to 1.3 times its size. The return to 1.0 further down shows that
        // the press is over, whether by leaving or by release.
        QCOMPARE(f.probe().strip().card_layer(3)->LayerScale(), 1.3);
        QPoint release_at = at;
        if (leave) {
            // Out of the card diagonally: no drag starts, the pointer simply leaves.
            const int d = int(f.probe().strip().card_layer(3)->Width());
            // Equal steps across and down give neither axis a lead, so this move cannot start a
            // drag however long it is.
            QTest::mouseMove(view, at + QPoint(d, d));
            // Leaving drops the press for good. Coming back to the card does not renew it, which
            // is why the row that returns expects no pick either.
            QCOMPARE(f.probe().card_interaction().pressed_card_tag, -1);
            QCOMPARE(f.probe().strip().card_layer(3)->LayerScale(), 1.0);
            release_at = leave == 1 ? f.CardPoint(4) : at;
            QTest::mouseMove(view, release_at);
        }
        // The clock has to move on before the release, because the length of the press is judged
        // when the button comes up.
        f.clock.Advance(hold_ms);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, release_at);
        QCOMPARE(f.probe().strip().card_layer(3)->LayerScale(), 1.0);
        // Mask 3 is card 43 (5 * 8 + 3); -1 means that no mask is worn.
        QCOMPARE(f.probe().selection().selected_mask_card, picked ? 43 : -1);
        QCOMPARE(Shown(f, "MaskRectangle"), picked);
    }

    // The arrows wrap round the catalogue; a page turn forgets the last hairstyle.
    void pageWrap_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        QTest::newRow("back from 1") << 1 << false << 18;
        QTest::newRow("forward from 18") << 18 << true << 1;
        QTest::newRow("forward from 2") << 2 << true << 3;
        QTest::newRow("back from 2") << 2 << false << 1;
    }

    void pageWrap()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(int, to);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        strip.current_card_page = from;
        strip.LoadBitmapsIntoCards();
        f.probe().state().selection.previous_hairstyle_card = 15;
        PictureRectangle* tools = f.probe().control("ToolsIconRectangle");
        const int arrow = forward ? strip.slot_count() - 1 : 0;
        f.Tap(arrow);
        QCOMPARE(strip.current_card_page, to);
        QVERIFY(strip.PageTurnRunning());
        QVERIFY(!tools->isVisible());
        QCOMPARE(f.probe().selection().previous_hairstyle_card, -1);
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::page_turn));
        QVERIFY(f.FaceShows(arrow, forward ? "arrow_004_small" : "arrow_003_small"));
        f.RunPageTurn();
        QCOMPARE(strip.current_card_page, to);
        QVERIFY(!strip.PageTurnRunning());
        QVERIFY(tools->isVisible());
        const CardCatalogue& c = f.probe().catalogue();
        for (int slot = 1; slot <= c.cards_per_page; ++slot)
            QVERIFY(f.FaceShows(slot, CardSlotPicture(c, f.probe().selection(), to, slot).name));
    }

    // Guards taps lost while the strip is busy: three arrow taps 0.3 s apart
    // turn three pages, one after another, each with its sound.
    void arrowTapsAreCounted_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        QTest::newRow("forward") << true << 5;
        QTest::newRow("back, round the end") << false << 17;
    }
    void arrowTapsAreCounted()
    {
        QFETCH(bool, forward);
        QFETCH(int, to);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        const int arrow = forward ? strip.slot_count() - 1 : 0;
        for (int tap = 0; tap < 3; ++tap) {
            f.Tap(arrow);
            Play(f, 300);
        }
        int turns = 1;
        for (int ms = 0; ms < 10000 && strip.PageTurnRunning(); ms += 20) {
            const int page = strip.current_card_page;
            f.probe().state().sound_request.Clear();
            Play(f, 20);
            if (strip.current_card_page != page) {
                ++turns;
                QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::page_turn));
                QVERIFY(f.FaceShows(arrow, forward ? "arrow_004_small" : "arrow_003_small"));
            }
        }
        QCOMPARE(turns, 3);
        QCOMPARE(strip.current_card_page, to);
        const CardCatalogue& c = f.probe().catalogue();
        for (int slot = 1; slot <= c.cards_per_page; ++slot)
            QVERIFY(f.FaceShows(slot, CardSlotPicture(c, f.probe().selection(), to, slot).name));
    }

    // Guards a hairstyle tap lost under the fade of the one before: it is put on once the fade is over.
    void hairstyleTapDuringTheFade()
    {
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        const auto& s = f.probe().selection();
        f.Tap(3);  // hairstyle 11
        QVERIFY(f.probe().doll().TransitionRunning());
        Play(f, 500);
        f.Tap(4);  // hairstyle 12, kept
        QCOMPARE(s.selected_hairstyle_card, 11);
        f.probe().state().sound_request.Clear();
        Play(f, 1100);
        QCOMPARE(s.selected_hairstyle_card, 12);
        QVERIFY(f.probe().doll().TransitionRunning());
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::pick));
        f.FinishTransition();
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(), f.PackPicture("hair_012_big")));
    }

    // Guards a card tapped mid-turn: it counts for the item its slot showed
    // when touched, once the turn is over; a worn one still comes off.
    void cardTapDuringATurn_data()
    {
        QTest::addColumn<int>("ticks");  // page-turn ticks before the tap
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("card");  // the catalogue card it counts for
        QTest::addColumn<bool>("worn_before");
        QTest::newRow("still showing page 6") << 5 << 3 << 43 << false;
        QTest::newRow("already showing page 7") << 20 << 8 << 56 << false;
        QTest::newRow("worn mask, still showing page 6") << 5 << 3 << 43 << true;
    }
    void cardTapDuringATurn()
    {
        QFETCH(int, ticks);
        QFETCH(int, slot);
        QFETCH(int, card);
        QFETCH(bool, worn_before);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        if (worn_before) {
            f.Tap(3);
            QCOMPARE(SelectedFor(f, 43), ItemOf(f, 43));
        }
        CardStrip& strip = f.probe().strip();
        f.Tap(strip.slot_count() - 1);
        for (int tick = 0; tick < ticks; ++tick) {
            f.clock.Advance(40);
            strip.LoadBitmapsIntoCardsAnimationTimerTimer();
        }
        const int before = SelectedFor(f, card);
        f.Tap(slot);
        QCOMPARE(SelectedFor(f, card), before);
        f.RunPageTurn();
        QCOMPARE(strip.current_card_page, 7);
        QCOMPARE(f.probe().card_interaction().picked_card, card);
        QCOMPARE(SelectedFor(f, card), worn_before ? -1 : ItemOf(f, card));
    }

    // Only a tap is kept: a long press, a release on another card, and a card
    // tap followed by an arrow tap leave the items as they are.
    void onlyTheLastTapIsKept_data()
    {
        QTest::addColumn<int>("what");  // 0 long press, 1 released elsewhere, 2 card then arrow, 3 arrow then card
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("mask_on");
        QTest::newRow("long press") << 0 << 7 << false;
        QTest::newRow("released on the next card") << 1 << 7 << false;
        QTest::newRow("card, then an arrow") << 2 << 8 << false;
        QTest::newRow("arrow, then the card") << 3 << 8 << true;
    }
    void onlyTheLastTapIsKept()
    {
        QFETCH(int, what);
        QFETCH(int, page);
        QFETCH(bool, mask_on);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        CardStrip& strip = f.probe().strip();
        QWidget* view = f.form().viewport();
        const int forward = strip.slot_count() - 1;
        f.Tap(forward);
        Play(f, 100);
        switch (what) {
        case 0: f.Tap(3, 600); break;
        case 1:
            QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, f.CardPoint(3));
            QTest::mouseMove(view, f.CardPoint(4));
            QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, f.CardPoint(4));
            break;
        case 2: f.Tap(3); f.Tap(forward); break;
        case 3: f.Tap(forward); f.Tap(3); break;
        }
        for (int ms = 0; ms < 10000 && f.probe().card_interaction().StripBusy(); ms += 20)
            Play(f, 20);
        QCOMPARE(strip.current_card_page, page);
        QCOMPARE(f.probe().selection().selected_mask_card == ItemOf(f, 43), mask_on);
        QCOMPARE(Shown(f, "MaskRectangle"), mask_on);
    }

    // A long press the busy strip took is not completed as a tap by its release once the strip is free.
    void pressWhileTurning()
    {
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        // The arrow's position is taken while the strip is at rest and used for both the press
        // during the turn and the release after it.
        const QPoint arrow = f.CardPoint(strip.slot_count() - 1);
        f.Tap(strip.slot_count() - 1);
        QCOMPARE(strip.current_card_page, 3);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, arrow);
        f.RunPageTurn();
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, arrow);
        // The first tap went from page 2 to page 3. If the late release counted as a tap, the page
        // would be 4 and a second turn would be running.
        QCOMPARE(strip.current_card_page, 3);
        QVERIFY(!strip.PageTurnRunning());
    }

    // Guards a drag taken for a tap: a press that moved the strip, or wandered
    // further than the slop, picks nothing however short it was.
    void dragIsNoTap_data()
    {
        QTest::addColumn<int>("how");  // 0 strip dragged 140 px, 1 diagonal past the slop, 2 within the slop
        QTest::addColumn<bool>("picked");
        QTest::newRow("strip dragged 140 px in 0.3 s") << 0 << false;
        QTest::newRow("wandered past the slop, strip still") << 1 << false;
        QTest::newRow("within the slop") << 2 << true;
    }
    void dragIsNoTap()
    {
        QFETCH(int, how);
        QFETCH(bool, picked);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        QWidget* view = f.form().viewport();
        const double slop = TapSlop(QGuiApplication::styleHints()->startDragDistance(),
                                    f.form().screen()->logicalDotsPerInch());
        const QPoint at = f.CardPoint(3);
        const QPointF strip_before = f.probe().strip().card_layer(0)->pos();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at);
        QPoint end = at;
        if (how == 0) {
            for (int step = 1; step <= 7; ++step) {
                f.clock.Advance(40);
                end = at + QPoint(20 * step, 0);
                QTest::mouseMove(view, end);
            }
        } else {
            const int k = how == 1 ? int(std::ceil(slop / std::sqrt(2.0))) + 1 : int(slop / 2);
            end = at + QPoint(k, k);
            QTest::mouseMove(view, end);
            end = at;  // and back onto the press point
            QTest::mouseMove(view, end);
        }
        QCOMPARE(f.probe().strip().card_layer(0)->pos() != strip_before, how == 0);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, end);
        QCOMPARE(f.probe().selection().selected_mask_card == 43, picked);
        QCOMPARE(Shown(f, "MaskRectangle"), picked);
    }

    // A drag starts once one axis leads the other by more than 5 pixels (in the card's own units).
    void dragStart_data()
    {
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<DragAxis>("axis");
        QTest::newRow("5 px across") << QPoint(6, 0) << DragAxis::none;   // 4.6 card units
        QTest::newRow("7 px across") << QPoint(9, 0) << DragAxis::horizontal;   // 6.9
        QTest::newRow("7 px down") << QPoint(0, 9) << DragAxis::vertical;
        QTest::newRow("7 px up") << QPoint(0, -9) << DragAxis::vertical;
        QTest::newRow("diagonal, 3 px lead") << QPoint(30, 26) << DragAxis::none;
        QTest::newRow("diagonal, 8 px lead") << QPoint(30, 20) << DragAxis::horizontal;
    }

    void dragStart()
    {
        QFETCH(QPoint, move);
        QFETCH(DragAxis, axis);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        std::vector<QPointF> before;
        for (const auto& card : strip.layers())
            before.push_back(card.layer->pos());
        const QPoint at = f.CardPoint(4);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + move);
        QCOMPARE(f.probe().card_interaction().drag_axis, axis);
        const double scale = strip.card_layer(4)->LayerScale();
        const QPointF expected = axis == DragAxis::horizontal ? QPointF(move.x() / scale, 0)
                                 : axis == DragAxis::vertical ? QPointF(0, move.y() / scale)
                                             : QPointF();
        for (std::size_t i = 0; i < before.size(); ++i) {
            const QPointF moved = strip.layers()[i].layer->pos() - before[i];
            QVERIFY2(std::abs(moved.x() - expected.x()) < 0.3 && std::abs(moved.y() - expected.y()) < 0.3,
                     qPrintable(QStringLiteral("card %1 moved by %2, %3").arg(i).arg(moved.x()).arg(moved.y())));
        }
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + move);
    }

    // A drag started near a card's edge follows the pointer like one started in its middle.
    void dragFromNearAnEdge_data()
    {
        QTest::addColumn<QPointF>("where");  // on the card face, 0 .. 1 across and down
        QTest::addColumn<QPoint>("move");
        QTest::addColumn<DragAxis>("axis");
        QTest::newRow("near the left edge, down") << QPointF(0.06, 0.5) << QPoint(0, 9) << DragAxis::vertical;
        QTest::newRow("near the right edge, to the right") << QPointF(0.94, 0.5) << QPoint(9, 0) << DragAxis::horizontal;
        QTest::newRow("near the left edge, to the right") << QPointF(0.06, 0.5) << QPoint(9, 0) << DragAxis::horizontal;
        QTest::newRow("near the top edge, across") << QPointF(0.5, 0.05) << QPoint(-9, 0) << DragAxis::horizontal;
        QTest::newRow("near the bottom edge, up") << QPointF(0.5, 0.95) << QPoint(0, -9) << DragAxis::vertical;
        QTest::newRow("near a corner, diagonal") << QPointF(0.06, 0.05) << QPoint(12, 12) << DragAxis::none;
    }

    void dragFromNearAnEdge()
    {
        // Guards a press point taken before the card grew: the offset then
        // pushed the strip, or decided the axis, before the pointer moved.
        QFETCH(QPointF, where);
        QFETCH(QPoint, move);
        QFETCH(DragAxis, axis);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        const PictureRectangle* face = strip.card_face(4);
        const QPointF on_face(face->Width() * where.x(), face->Height() * where.y());
        const QPoint at = f.form().mapFromScene(face->mapToScene(on_face));
        const QPointF before = strip.card_layer(0)->pos();
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + move);
        QCOMPARE(f.probe().card_interaction().drag_axis, axis);
        const double scale = strip.card_layer(4)->LayerScale();
        const QPointF expected = axis == DragAxis::horizontal ? QPointF(move.x() / scale, 0)
                                 : axis == DragAxis::vertical ? QPointF(0, move.y() / scale)
                                             : QPointF();
        const QPointF moved = strip.card_layer(0)->pos() - before;
        QVERIFY2(std::abs(moved.x() - expected.x()) < 0.8 && std::abs(moved.y() - expected.y()) < 0.8,
                 qPrintable(QStringLiteral("the strip moved by %1, %2").arg(moved.x()).arg(moved.y())));
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + move);
    }

    // The strip keeps 40 px on the screen: the first card's X at most layout_width - 40,
    // the last card's X at least 40, and the same for Y.
    void dragBounds_data()
    {
        QTest::addColumn<int>("direction");  // 0 right, 1 left, 2 down, 3 up
        QTest::addColumn<double>("beyond");  // card units past the limit (negative: short of it)
        QTest::newRow("right, 2 short") << 0 << -2.0;
        QTest::newRow("right, 2 beyond") << 0 << 2.0;
        QTest::newRow("left, 2 short") << 1 << -2.0;
        QTest::newRow("left, 2 beyond") << 1 << 2.0;
        QTest::newRow("down, 2 short") << 2 << -2.0;
        QTest::newRow("down, 2 beyond") << 2 << 2.0;
        QTest::newRow("up, 2 short") << 3 << -2.0;
        QTest::newRow("up, 2 beyond") << 3 << 2.0;
    }

    // Works out the drag that would bring the strip to a given distance from its limit, makes it
    // in a single pointer move, and expects it to be either followed or refused.
    void dragBounds()
    {
        QFETCH(int, direction);
        QFETCH(double, beyond);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        CardStrip& strip = f.probe().strip();
        const ScreenMetrics& m = f.probe().metrics();
        SceneLayer* first = strip.card_layer(0);
        SceneLayer* last = strip.card_layer(strip.slot_count() - 1);
        const QPointF first_before = first->pos();
        // Written as a constant because the drag's length is needed before the press, when the
        // card has not grown yet.
        const double scale = 1.3;
        double d = 0;
        // d is the signed shift of the strip in card units. Going right or down, the first card
        // meets the limit, so beyond is added; going left or up, it is the last card and d is
        // negative, so beyond is subtracted to go further.
        switch (direction) {
        case 0: d = m.layout_width - 40 - first->X() + beyond; break;
        case 1: d = 40 - last->X() - beyond; break;
        case 2: d = m.layout_height - 40 - first->Y() + beyond; break;
        case 3: d = 40 - last->Y() - beyond; break;
        }
        // The strip moves by the pointer's path divided by the scale, so the path is d times the
        // scale. Rounding to whole pixels shifts the result by at most 0.5 / 1.3 = 0.38 units,
        // which stays within the 0.6 allowed below and well inside the margin of 2.
        const QPoint move = direction < 2 ? QPoint(qRound(d * scale), 0) : QPoint(0, qRound(d * scale));
        const QPoint at = f.CardPoint(4);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseMove(f.form().viewport(), at + move);
        const QPointF moved = first->pos() - first_before;
        if (beyond > 0) {
            // A move past the limit is refused as a whole: the strip stays where it was and is not
            // pushed up to the edge.
            QCOMPARE(moved, QPointF());
        } else {
            // A drag moves along one axis and the other part is 0, so the sum is the signed shift,
            // whichever direction is tested.
            QVERIFY2(std::abs(moved.x() + moved.y() - d) < 0.6, qPrintable(QString::number(moved.x() + moved.y())));
            QVERIFY(first->X() + 40 <= m.layout_width && last->X() >= 40);
            QVERIFY(first->Y() + 40 <= m.layout_height && last->Y() >= 40);
        }
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at + move);
    }

    // Guards the tapped arrow's pressed picture: it stays until the page-turn
    // sound has ended, then the arrow rests again.
    void arrowRestsAfterThePageTurnSound_data()
    {
        QTest::addColumn<bool>("forward");
        QTest::newRow("forward") << true;
        QTest::newRow("back") << false;
    }
    void arrowRestsAfterThePageTurnSound()
    {
        QFETCH(bool, forward);
        PlayFixture f;
        f.EnterGameWithoutHint();
        const int slot = forward ? f.probe().strip().slot_count() - 1 : 0;
        f.Tap(slot);
        QVERIFY(f.FaceShows(slot, forward ? asset_name::arrow_forward_pressed : asset_name::arrow_back_pressed));
        f.probe().BackgroundMusicTimerTimer();  // the page-turn sound starts
        f.clock.Advance(100);
        f.probe().BackgroundMusicTimerTimer();
        QVERIFY(f.FaceShows(slot, forward ? asset_name::arrow_forward_pressed : asset_name::arrow_back_pressed));
        f.clock.Advance(5000);
        f.probe().BackgroundMusicTimerTimer();
        QVERIFY(f.FaceShows(slot, forward ? asset_name::arrow_forward : asset_name::arrow_back));
    }

    // A press during the hint ends it at once and does nothing else, whatever card it is on.
    void tapDuringHint_data()
    {
        QTest::addColumn<int>("slot");
        // Each slot would do something visible on an ordinary tap: the arrows would turn to page 1
        // or 3 and slot 3 would put on hairstyle 11. This lets the unchanged state below prove
        // that the press was used up.
        QTest::newRow("middle card, under the hand") << 5;
        QTest::newRow("hairstyle 11") << 3;
        QTest::newRow("back arrow") << 0;
        QTest::newRow("forward arrow") << 9;
    }

    void tapDuringHint()
    {
        QFETCH(int, slot);
        PlayFixture f;
        f.EnterGame();
        PictureRectangle* tools = f.probe().control("ToolsIconRectangle");
        HandPointHint& hint = f.probe().hint();
        QVERIFY(hint.Running());
        QVERIFY(f.probe().strip().hand_layer());
        QVERIFY(!tools->HitTest());
        const ItemSelection before = f.probe().selection();
        f.probe().state().sound_request.Clear();

        const QPoint at = f.CardPoint(slot);
        QTest::mousePress(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QVERIFY(!hint.Running());
        QVERIFY(!f.probe().strip().hand_layer());
        QVERIFY(tools->HitTest());
        QTest::mouseRelease(f.form().viewport(), Qt::LeftButton, Qt::NoModifier, at);

        QCOMPARE(f.probe().strip().current_card_page, 2);
        QVERIFY(!f.probe().strip().PageTurnRunning());
        QVERIFY(!f.probe().doll().TransitionRunning());
        QCOMPARE(f.probe().selection().selected_hairstyle_card, before.selected_hairstyle_card);
        QVERIFY(!f.probe().state().sound_request.Pending());
        QVERIFY(tools->HitTest());
        QVERIFY(hint.hand_hint_done);

        // The next tap is an ordinary one.
        f.Tap(3);
        QCOMPARE(f.probe().selection().selected_hairstyle_card, 11);
    }
};

QTEST_MAIN(TestCardTaps)
#include "test_card_taps.moc"
