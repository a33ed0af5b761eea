// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_names.h"
#include "support/game_probe.h"
#include "assets/asset_pack.h"
#include "cards/card_strip.h"
#include "cards/hand_point_hint.h"
#include "doll/doll_layers.h"
#include "support/play_fixture.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QTest>

#include <cmath>

namespace {

// Looks a control up by its scene name and dereferences it at once, so the name has to be one the
// fixture knows. Visibility in the graphics scene includes the parents: an item under a hidden
// parent counts as not shown.
bool Shown(PlayFixture& f, const char* name)
{
    return f.probe().control(QString::fromLatin1(name))->isVisible();
}

// One worn item seen from both sides: the layer and picture it must show on the doll, and the
// selection field that must hold its card. A single loop in savedOutfit can then check every
// family alike.
struct Accessory {
    const char* layer;
    const char* family;
    // Counted within the family, as the settings file saves it; the picture name is built from it.
    int number;
    // Counted across the whole catalogue: mask 3 is card 43 and make-up 7 is card 63, so masks are
    // offset by 40 and make-ups by 56.
    int card;
    // A pointer to member, read as s.*a.selected, which lets each row name a different field of
    // the selection.
    int ItemSelection::*selected;
};

// What the settings file below saves, and where each item lies in the catalogue.
const Accessory saved_accessories[] = {
    {"MaskRectangle", "mask", 3, 43, &ItemSelection::selected_mask_card},
    {"MakeUpRectangle", "makeup", 7, 63, &ItemSelection::selected_makeup_card},
    {"HatRectangle", "hat", 2, 138, &ItemSelection::selected_hat_card},
    {"EarringsRectangle", "earrings", 5, 77, &ItemSelection::selected_earrings_card},
    {"NecklaceRectangle", "necklace", 4, 100, &ItemSelection::selected_necklace_card},
};

}  // namespace

class TestGameStart : public QObject {
    Q_OBJECT

private slots:
    // The game reads the effect list at its start and the music plays on entering.
    void soundsReadyAtTheStart()
    {
        PlayFixture f;
        SoundEngine& sound = f.probe().sound_engine();
        for (int effect : {0, 1, 2, 5})
            QVERIFY2(sound.sound_effect_end[std::size_t(effect)] > sound.sound_effect_start[std::size_t(effect)],
                     qPrintable(QStringLiteral("effect %1 has no segment").arg(effect)));
        f.EnterGame();
        QVERIFY(f.probe().background_music_timer().isActive());
        // The entry asks for the pick sound; the next music tick hands it to the engine and plays it.
        f.probe().BackgroundMusicTimerTimer();
        QVERIFY(!f.probe().state().sound_request.Pending());
    }

    // Guards a music tick that runs while nothing can change, or that a request does not wake.
    void soundTickSleepsUntilAsked()
    {
        PlayFixture f;
        QTimer& tick = f.probe().background_music_timer();
        QVERIFY(!tick.isActive());  // nothing plays before the game
        f.EnterGameWithoutHint();
        // The pick sound of the entry plays, the music comes back, the files are decoded:
        // the tick then sleeps until the music's end.
        QTRY_VERIFY_WITH_TIMEOUT((f.clock.Advance(100), f.probe().BackgroundMusicTimerTimer(),
                                  tick.interval() > SoundEngine::kTimerIntervalMs),
                                 20000);
        QVERIFY(tick.isActive());
        QCOMPARE(tick.timerType(), Qt::PreciseTimer);
        const int asleep_for = tick.interval();
        QCOMPARE(qint64(asleep_for), f.probe().sound_engine().NextTickInMs());
        QTest::qWait(30);
        QCOMPARE(tick.interval(), asleep_for);  // nothing ticked it meanwhile

        // Two requests in one handler: the tick wakes once the handler is over and plays the last.
        f.probe().state().sound_request.Request(SoundEffect::about_panel);
        f.probe().state().sound_request.Request(SoundEffect::icon_click);
        QCOMPARE(tick.interval(), 0);
        QTRY_VERIFY(!f.probe().state().sound_request.Pending());
        SoundEngine& sound = f.probe().sound_engine();
        const auto click = std::size_t(SoundEffect::icon_click);
        QCOMPARE(sound.sound_effect_duration_ms,
                 (sound.sound_effect_end[click] - sound.sound_effect_start[click]) / SoundPlayer::kUnitsPerMs - 100);
        QCOMPARE(tick.interval(), SoundEngine::kTimerIntervalMs);  // the click plays: every tick again

        // A tap on an icon asks through the same slot.
        QTRY_VERIFY_WITH_TIMEOUT((f.clock.Advance(100), f.probe().BackgroundMusicTimerTimer(),
                                  tick.interval() > SoundEngine::kTimerIntervalMs),
                                 20000);
        f.TapIcon(IconId::tools);
        QTRY_COMPARE(tick.interval(), SoundEngine::kTimerIntervalMs);
    }

    // The page's doll pictures are decoded ahead, on worker threads, so a tap finds them ready.
    void dollPicturesDecodedAhead()
    {
        PlayFixture f;
        f.EnterGame();
        f.probe().pictures().PrepareBitmaps({"hair_010_big", "no_such_picture"});
        // The wait keeps running the event loop while it polls, and gives up after 20 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(f.probe().pictures().decoded_pictures().Contains("hair_010_big"), 20000);
        QVERIFY(!f.probe().pictures().decoded_pictures().Contains("no_such_picture"));
        QImage loaded;
        f.probe().pictures().LoadBitmapFromResourceFile(loaded, "hair_010_big");
        // The same pixels as the pack's own entry, decoded here.
        AssetPack pack;
        QString error;
        QByteArray bytes;
        // The directory macro must be a string literal, since it is joined to the slash at compile
        // time. The index is read before Find is asked for the entry.
        QVERIFY(pack.Open(QStringLiteral(CURLYWINK_TEST_SHARE_DIR "/") + QString::fromLatin1(asset_name::pack_file_name)));
        QVERIFY(pack.ReadIndex(&error));
        QVERIFY(pack.ReadEntry(pack.Find("hair_010_big"), &bytes, &error));
        QVERIFY(SamePicture(loaded, QImage::fromData(bytes)));
    }

    // The start picture's tap dresses the doll with the saved outfit.
    void savedOutfit_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("hairstyle");
        QTest::addColumn<int>("dress");
        QTest::addColumn<bool>("accessories");
        QTest::addColumn<bool>("lips");
        // There is no section header here: the rows below put these lines after their own
        // [SavedSettings] header.
        const QString accessories = QStringLiteral(
            "selected_mask=3\nselected_makeup=7\nselected_hat=2\nselected_earrings=5\nselected_necklace=4\n");
        // With no settings the game falls back to hairstyle 15 and dress 2, which the later rows
        // also expect whenever nothing usable is saved for them.
        QTest::newRow("nothing saved") << QString() << 15 << 2 << false << true;
        QTest::newRow("hairstyle 7, dress 9") << "[SavedSettings]\nselected_hairstyle=7\nselected_dress=9\n" << 7 << 9
                                              << false << true;
        // The special outfit and the costume are never where a game starts.
        QTest::newRow("hairstyle 22, dress 24") << "[SavedSettings]\nselected_hairstyle=22\nselected_dress=24\n"
                                                << 15 << 2 << false << true;
        // The + binds tighter than <<, so header and accessory lines become one string before it
        // goes into the column.
        QTest::newRow("accessories, load all") << "[SavedSettings]\nload_all_saved_settings=1\n" + accessories << 15
                                               << 2 << true << false;
        // The same accessory lines as above, with only the switch turned to 0: none of them may
        // reach the doll.
        QTest::newRow("accessories, hairstyle and dress only")
            << "[SavedSettings]\nload_all_saved_settings=0\n" + accessories << 15 << 2 << false << true;
    }

    void savedOutfit()
    {
        QFETCH(QString, ini);
        QFETCH(int, hairstyle);
        QFETCH(int, dress);
        QFETCH(bool, accessories);
        QFETCH(bool, lips);
        PlayFixture f(ini);
        QVERIFY(f.form().game_engine_initialized());
        f.EnterGame();
        const ItemSelection& s = f.probe().selection();
        const CardCatalogue& c = f.probe().catalogue();
        QCOMPARE(f.probe().screen(), Screen::playing);
        QVERIFY(!Shown(f, "StartImage"));

        QCOMPARE(s.selected_hairstyle_card, c.hairstyles_start_index + hairstyle);
        QCOMPARE(s.hairstyle_number, hairstyle);
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(),
                            f.PackPicture(ItemPictureName("hair", hairstyle, "_big"))));
        QCOMPARE(s.selected_dress_card, c.dresses_start_index + dress);
        QCOMPARE(s.previous_dress_card, s.selected_dress_card);
        QVERIFY(SamePicture(f.probe().control("DressRectangle")->bitmap(),
                            f.PackPicture(ItemPictureName("dress", dress, "_big"))));
        for (const char* layer : {"HairImageViewer", "FaceRectangle", "DressRectangle", "EyesRectangle"})
            QVERIFY2(Shown(f, layer), layer);
        QCOMPARE(Shown(f, "LipsRectangle"), lips);

        for (const Accessory& a : saved_accessories) {
            QCOMPARE(s.*a.selected, accessories ? a.card : -1);
            QCOMPARE(Shown(f, a.layer), accessories);
            if (accessories)
                QVERIFY2(SamePicture(f.probe().control(a.layer)->bitmap(),
                                     f.PackPicture(ItemPictureName(a.family, a.number, "_big"))),
                         a.layer);
        }

        // The strip comes up on page 2 with the worn hairstyle's card showing the bare doll.
        CardStrip& strip = f.probe().strip();
        QVERIFY(strip.cards_created);
        QCOMPARE(strip.current_card_page, 2);
        for (int slot = 1; slot <= c.cards_per_page; ++slot) {
            const int card = 8 + slot;
            QVERIFY(f.FaceShows(slot, card == s.selected_hairstyle_card ? "doll_001_small"
                                                                        : ItemPictureName("hair", card, "_small")));
        }
        QVERIFY(f.FaceShows(0, "arrow_001_small"));
        QVERIFY(f.FaceShows(9, "arrow_002_small"));
        QCOMPARE(f.probe().state().sound_request.effect, std::optional(SoundEffect::pick));
    }

    // A new hairstyle fades in over 1.5 s; the strip refuses taps meanwhile.
    void hairstyleTransition()
    {
        PlayFixture f;
        f.EnterGame();
        f.Tap(5);  // ends the hint
        f.TurnTo(1, false);
        DollProbe doll = f.probe().doll();
        ImageViewer* viewer = doll.hair_viewer();
        const qint64 start = f.clock.NowMs();
        f.Tap(3);
        QCOMPARE(f.probe().selection().selected_hairstyle_card, 3);
        QVERIFY(doll.TransitionRunning());
        QVERIFY(viewer->TransitionEnabled());
        QCOMPARE(viewer->TransitionProgress(), 0.0);
        QVERIFY(SamePicture(viewer->bitmap(), f.PackPicture("hair_015_big")));

        struct Step {
            qint64 at;
            double progress;
            bool running;
        };
        for (const Step& step : {Step{20, 100.0 * 20 / 1500, true}, Step{750, 50, true}, Step{1500, 100, true},
                                 Step{1520, 100.0 * 1520 / 1500, false}}) {
            f.clock.Set(start + step.at);
            doll.TransitionEffectTimerTimer();
            QCOMPARE(viewer->TransitionProgress(), step.progress);
            QCOMPARE(doll.TransitionRunning(), step.running);
            QCOMPARE(Shown(f, "ColoredHairRectangle"), !step.running);
        }
        QVERIFY(!viewer->TransitionEnabled());
        QCOMPARE(viewer->bitmap(), doll.coloured_hair_bitmap());
        QVERIFY(SamePicture(viewer->bitmap(), f.PackPicture("hair_003_big")));
        QVERIFY(Shown(f, "HairImageViewer"));
    }

    // The hand flies onto the middle card, the strip bobs once, the hand fades and goes.
    void handHint()
    {
        PlayFixture f;
        // Read before the entry, since the hint's times count from there.
        const qint64 start = f.clock.NowMs();
        f.EnterGame();
        CardStrip& strip = f.probe().strip();
        HandPointHint& hint = f.probe().hint();
        QVERIFY(hint.Running());
        // Already set while the hint is running, not only once it has ended.
        QVERIFY(hint.hand_hint_done);
        SceneLayer* middle = strip.card_layer(5);
        // A copy of the resting place, so it stays a fixed reference while the strip moves.
        const QPointF card = middle->pos();
        const double w = middle->Width();
        const double h = middle->Height();
        PictureRectangle* tools = f.probe().control("ToolsIconRectangle");
        QVERIFY(!tools->HitTest());
        QVERIFY(strip.card_face(5)->HitTest());

        const auto tick = [&](qint64 t) {
            f.clock.Set(start + t);
            hint.HandPointHelpTimerTimer();
        };
        tick(500);  // halfway from (card + 2 x size) to (card + (0.2, 0.5) x size)
        QVERIFY(strip.hand_layer());
        // Valid only as long as the hint has its hand layer; it must not be used after the last
        // tick.
        SceneLayer* hand = strip.hand_layer()->layer;
        // Halfway between 2 and 0.2 card widths is 1.1; the height below likewise gives (2 + 0.5)
        // / 2 = 1.25.
        QVERIFY(std::abs(hand->X() - (card.x() + 1.1 * w)) < 1e-6);
        QVERIFY(std::abs(hand->Y() - (card.y() + 1.25 * h)) < 1e-6);
        QVERIFY(hand->zValue() >= middle->zValue());

        // 4641 - 1500 = 3141 ms, a whole number close to 1000 pi, so the heights are compared
        // within a thousandth of a card.
        tick(4641);  // a quarter swing after 1500 ms: the strip one card height up
        for (int slot = 0; slot < strip.slot_count(); ++slot)
            QVERIFY2(std::abs(strip.card_layer(slot)->Y() - (card.y() - h)) < 1e-3 * h, qPrintable(QString::number(slot)));
        // The hand rises with the strip and also shifts on the card, from 0.5 to 0.3 of its
        // height. For a card 100 high resting at 400, the strip is at 300 and the hand at 330.
        QVERIFY(std::abs(hand->Y() - (card.y() - h + 0.3 * h)) < 1e-3 * h);
        QCOMPARE(hand->opacity(), 1.0);

        tick(9000);
        QCOMPARE(hand->opacity(), 0.5);
        QVERIFY(hint.Running());
        QVERIFY(!tools->HitTest());

        tick(10000);
        QVERIFY(!hint.Running());
        QVERIFY(!strip.hand_layer());
        // The hand was an extra entry among the strip's layers; only the slots may remain.
        QCOMPARE(int(strip.layers().size()), strip.slot_count());
        QVERIFY(tools->HitTest());
        for (int slot = 0; slot < strip.slot_count(); ++slot)
            QVERIFY(strip.card_face(slot)->HitTest());
    }
};

// Supplies main with the application object that the widgets need, and runs the private slots,
// each one with its _data rows where it has them.
QTEST_MAIN(TestGameStart)
#include "test_game_start.moc"
