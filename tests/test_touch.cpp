// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A finger on a touch screen does everything the mouse does. Each gesture is
// played once with the mouse and once with a finger (real touch events
// through the window system, as a touch screen sends them), each on a fresh
// game; what the child sees after every step must be the same both times.

#include "support/fake_camera.h"
#include "support/game_probe.h"
#include "support/play_fixture.h"
#include "ui/icon_button.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/value_controls.h"

#include <QPointingDevice>
#include <QTest>

#include <algorithm>
#include <functional>
#include <set>

namespace {

// GestureNamed turns a row's name into a set-up and a play function. Play runs both on a new
// PlayFixture, with a Mouse or a Finger behind the common Pointer interface, and stores the text
// Seen makes at every look. The first test compares the two lists of texts step by step and line
// by line, so both runs must look equally often and write their lines in the same order. The other
// two tests use Hand directly, one to put a second finger down during a gesture, the other to
// count presses and picks. Holds and drags are timed on the fixture's clock, not in real time.
const CameraCaptureSetting hd{1280, 720, 15, 30};
const CameraCaptureSetting vga{640, 480, 15, 30};

QPointingDevice* TouchScreen()
{
    // Made at the first call and shared from then on by every Hand, so the rows do not each
    // register another touch screen.
    static QPointingDevice* device = QTest::createTouchDevice(QInputDevice::DeviceType::TouchScreen);
    return device;
}

// A press, moves and a release, by mouse or by finger.
class Pointer {
public:
    // Keeps a reference, so the fixture must outlive the pointer.
    explicit Pointer(PlayFixture& f) : f_(f) {}
    virtual ~Pointer() = default;
    virtual void Down(QPoint at) = 0;
    virtual void Move(QPoint at) = 0;
    virtual void Up(QPoint at) = 0;
    // Events go to the viewport, which is the widget a scroll area takes its mouse and touch input
    // through. The points passed to Down, Move and Up are in its coordinates.
    QWidget* view() const { return f_.form().viewport(); }

protected:
    PlayFixture& f_;
};

class Mouse final : public Pointer {
public:
    using Pointer::Pointer;
    // Each followed by a run of the event loop, as every touch event is.
    void Down(QPoint at) override
    {
        QTest::mousePress(view(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
    // A move with the button held (QTest::mouseMove sends none).
    void Move(QPoint at) override
    {
        // A move is caused by no button, hence NoButton, while LeftButton in the held buttons is
        // what makes it a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view()->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &move);
        QCoreApplication::processEvents();
    }
    void Up(QPoint at) override
    {
        QTest::mouseRelease(view(), Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
    }
};

// The fingers on the screen: every touch event names each finger that is
// down, the ones that did not move as stationary, as a touch screen's driver does.
class Hand {
public:
    // Automatic commit is off because the sequence lives as long as the hand: an event goes out
    // when commit is called, after all its fingers have been named.
    explicit Hand(QWidget* view) : touches_(QTest::touchEvent(view, TouchScreen(), false)) {}
    void Down(int finger, QPoint at)
    {
        // The resting fingers are added before the commit, so they travel in the same event. With
        // finger 0 down, Down(1, at) sends finger 0 as stationary and finger 1 as pressed.
        Others(finger);
        touches_.press(finger, at);
        down_.insert(finger);
        touches_.commit();
    }
    void Move(int finger, QPoint at)
    {
        Others(finger);
        touches_.move(finger, at);
        touches_.commit();
    }
    void Up(int finger, QPoint at)
    {
        Others(finger);
        touches_.release(finger, at);
        // The lifted finger is in this event as released. It leaves the set here, or the next
        // event would still report it as resting on the screen.
        down_.erase(finger);
        touches_.commit();
    }

private:
    void Others(int finger)
    {
        // The acting finger is skipped, since its caller gives it a state of its own: pressed,
        // moved or released.
        for (int other : down_)
            if (other != finger)
                touches_.stationary(other);
    }
    QTest::QTouchEventWidgetSequence touches_;
    std::set<int> down_;
};

class Finger final : public Pointer {
public:
    // Binds one finger of a hand to the Pointer interface. The hand is shared, not owned, and must
    // outlive this object, as it knows which other fingers are down.
    Finger(PlayFixture& f, Hand& hand, int id = 0) : Pointer(f), hand_(hand), id_(id) {}
    void Down(QPoint at) override { hand_.Down(id_, at); }
    void Move(QPoint at) override { hand_.Move(id_, at); }
    void Up(QPoint at) override { hand_.Up(id_, at); }

private:
    Hand& hand_;
    int id_;
};

QString Point(QPointF p)
{
    // Rounded to two decimals, so differences too small to see do not count: 12.3456 becomes
    // 12.35.
    return QStringLiteral("%1,%2").arg(p.x(), 0, 'f', 2).arg(p.y(), 0, 'f', 2);
}

// What the child sees and hears that a gesture may change.
QString Seen(PlayFixture& f)
{
    GameProbe probe = f.probe();
    // The hint's hand moves at its timer's ticks, which come in real time: put it
    // where the game's clock says, so both runs are seen at the same moment.
    if (probe.strip().hand_layer())
        probe.hint().HandPointHelpTimerTimer();
    const ItemSelection& s = probe.selection();
    // One entry for each line of the final text. Their order is fixed, because the test compares
    // line n of one run with line n of the other.
    QStringList seen;
    seen << QStringLiteral("cards %1 %2 %3 %4 %5 %6 %7")
                .arg(s.selected_hairstyle_card).arg(s.selected_mask_card).arg(s.selected_makeup_card)
                .arg(s.selected_earrings_card).arg(s.selected_necklace_card).arg(s.selected_dress_card)
                .arg(s.selected_hat_card);
    seen << QStringLiteral("page %1 turning %2").arg(probe.strip().current_card_page).arg(probe.strip().PageTurnRunning());
    for (const CardStrip::CardLayer& card : probe.strip().layers())
        seen << QStringLiteral("card %1 at %2 x%3").arg(card.tag).arg(Point(card.layer->pos())).arg(card.layer->LayerScale());
    DollProbe doll = probe.doll();
    seen << QStringLiteral("lips %1,%2 kiss %3").arg(doll.lips_x()).arg(doll.lips_y()).arg(doll.lips_animation().isActive());
    const ColourState& colour = probe.colour();
    // Colours are written in base 16, hues as plain numbers.
    seen << QStringLiteral("colours %1 %2 %3 hues %4 %5")
                .arg(colour.eye_colour, 0, 16).arg(colour.hair_colour, 0, 16).arg(colour.skin_colour, 0, 16)
                .arg(colour.eye_hue).arg(colour.hair_hue);
    seen << QStringLiteral("skin %1 opacity %2").arg(doll.layer(DollLayerId::black_skin)->isVisible())
                .arg(doll.layer(DollLayerId::black_skin)->opacity());
    ToolsLayer& tools = probe.tools();
    for (TrackBar* bar : {tools.HueTrackBar(), tools.BlackSkinTrackBar(),
                          tools.SettingsTrackBar(ToolsControl::camera_resolutions_track_bar),
                          tools.SettingsTrackBar(ToolsControl::sound_effects_volume_track_bar),
                          tools.SettingsTrackBar(ToolsControl::background_music_volume_track_bar)})
        seen << QStringLiteral("%1 %2").arg(bar->objectName()).arg(bar->Value());
    for (IconId id : {IconId::tools, IconId::colored_eye, IconId::colored_hair, IconId::black_skin, IconId::settings})
        seen << QStringLiteral("icon %1 at %2 x%3 %4")
                    .arg(int(id)).arg(Point(probe.icon(id)->pos())).arg(probe.icon(id)->scale())
                    .arg(probe.icon(id)->isVisible());
    seen << QStringLiteral("screen %1 tools %2").arg(int(probe.screen())).arg(probe.state().screens.tools_open());
    const SoundRequest& sound = probe.state().sound_request;
    // The effect is read only while a request is pending, as it may hold no value otherwise; -1
    // stands for silence.
    seen << QStringLiteral("sound %1").arg(sound.Pending() ? int(*sound.effect) : -1);
    return seen.join(QLatin1Char('\n'));
}

void EndHint(PlayFixture& f)
{
    // Ended by a tap on slot 5, as a player would do it. Needed after EnterGame, not after
    // EnterGameWithoutHint.
    f.Tap(5);
}

QPoint LipsPoint(PlayFixture& f)
{
    // Worked out afresh on every call from where the lips layer is now, so a point taken before a
    // drag is out of date after it.
    const PictureRectangle* lips = f.probe().doll().layer(DollLayerId::lips);
    return f.ControlPoint(lips, lips->boundingRect().center());
}

QPoint BarPoint(PlayFixture& f, TrackBar* bar, double value)
{
    // The point where the thumb's centre lies for this value. A drag that starts at the bar's
    // current value therefore takes hold of the thumb itself.
    return f.ControlPoint(bar, bar->ThumbCentre(value));
}

QPoint PanelPoint(PlayFixture& f, double across, double down)
{
    ColorPanel* panel = f.probe().tools().ColorPanelControl();
    // The position is given as fractions of the square from its top left corner: 0.9 and 0.2 on a
    // square 100 wide and high is 90 to the right and 20 down.
    const QRectF square = panel->SquareRect();
    return f.ControlPoint(panel, square.topLeft() + QPointF(across * square.width(), down * square.height()));
}

void OpenSettings(PlayFixture& f)
{
    f.EnterGameWithoutHint();
    f.ToggleTools();
    f.TapIcon(IconId::settings);
}

// One gesture: how the game is set up by mouse, then the steps the pointer
// plays, each followed by a look at the game.
struct Gesture {
    std::function<void(PlayFixture&)> set_up;
    // Must call look equally often for mouse and finger, as the test requires lists of the same
    // length.
    std::function<void(PlayFixture&, Pointer&, const std::function<void()>& look)> play;
};

// A drag from `from` in `steps` equal moves to `to`, 40 ms apart, looking after each.
void DragAlong(PlayFixture& f, Pointer& p, QPoint from, QPoint to, int steps, const std::function<void()>& look)
{
    p.Down(from);
    look();
    for (int step = 1; step <= steps; ++step) {
        f.clock.Advance(40);
        // Multiplies before dividing, so rounding does not add up and the last move lands exactly
        // on the end point. A drag of 140 in 7 steps moves to 20, 40, 60 and so on up to 140, and
        // gives 9 looks with the press and the release.
        p.Move(from + (to - from) * step / steps);
        look();
    }
    // Released where the last move already went, so the release adds no movement of its own.
    p.Up(to);
    look();
}

void Tap(PlayFixture& f, Pointer& p, QPoint at, qint64 hold_ms, const std::function<void()>& look)
{
    p.Down(at);
    look();
    // The hold passes on the game's clock between press and release. This is the one thing that
    // separates the card tap (100 ms) from the card long press (1500 ms).
    f.clock.Advance(hold_ms);
    p.Up(at);
    look();
}

Gesture GestureNamed(const QString& name)
{
    // These set-ups capture nothing, so they can be copied into the returned Gesture and used
    // after this function has ended.
    const auto in_play = [](PlayFixture& f) {
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
    };
    const auto tools_open = [](PlayFixture& f) {
        f.EnterGameWithoutHint();
        f.ToggleTools();
    };
    const auto eye_colour_on = [](PlayFixture& f) {
        f.EnterGameWithoutHint();
        f.ToggleTools();
        f.TapIcon(IconId::colored_eye);
    };
    if (name == QLatin1String("start tap"))
        return {[](PlayFixture&) {}, [](PlayFixture& f, Pointer& p, auto look) {
                    const PictureRectangle* start = f.probe().control(QStringLiteral("StartImage"));
                    Tap(f, p, f.ControlPoint(start, start->boundingRect().center()), 100, look);
                    // The text includes whether the lips are moving. Stopping them here makes the
                    // last look find them at rest in both runs.
                    f.probe().doll().lips_animation().stop();
                    look();
                }};
    if (name == QLatin1String("card tap"))
        return {in_play, [](PlayFixture& f, Pointer& p, auto look) { Tap(f, p, f.CardPoint(3), 100, look); }};
    if (name == QLatin1String("card long press"))
        return {in_play, [](PlayFixture& f, Pointer& p, auto look) { Tap(f, p, f.CardPoint(3), 1500, look); }};
    if (name == QLatin1String("arrow tap"))
        return {in_play, [](PlayFixture& f, Pointer& p, auto look) {
                    // Layers count from 0, so the last slot is one less than the count; the arrow
                    // sits there.
                    Tap(f, p, f.CardPoint(f.probe().strip().slot_count() - 1), 50, look);
                    f.RunPageTurn();
                    look();
                }};
    if (name == QLatin1String("strip drag across"))
        return {in_play, [](PlayFixture& f, Pointer& p, auto look) {
                    DragAlong(f, p, f.CardPoint(3), f.CardPoint(3) + QPoint(140, 0), 7, look);
                }};
    if (name == QLatin1String("strip drag up"))
        return {in_play, [](PlayFixture& f, Pointer& p, auto look) {
                    DragAlong(f, p, f.CardPoint(4), f.CardPoint(4) + QPoint(0, -120), 6, look);
                }};
    if (name == QLatin1String("lips kiss"))
        return {[](PlayFixture& f) {
                    f.EnterGameWithoutHint();
                    // Cleared so that a sound pending after the tap comes from the kiss and not
                    // from entering the game.
                    f.probe().state().sound_request.Clear();
                },
                [](PlayFixture& f, Pointer& p, auto look) { Tap(f, p, LipsPoint(f), 80, look); }};
    if (name == QLatin1String("lips drag"))
        return {[](PlayFixture& f) { f.EnterGameWithoutHint(); },
                [](PlayFixture& f, Pointer& p, auto look) {
                    DragAlong(f, p, LipsPoint(f), LipsPoint(f) + QPoint(36, 0), 4, look);
                }};
    if (name == QLatin1String("colour panel square"))
        return {eye_colour_on, [](PlayFixture& f, Pointer& p, auto look) {
                    DragAlong(f, p, PanelPoint(f, 0.9, 0.2), PanelPoint(f, 0.3, 0.7), 5, look);
                }};
    if (name == QLatin1String("colour panel hues"))
        return {eye_colour_on, [](PlayFixture& f, Pointer& p, auto look) {
                    ColorPanel* panel = f.probe().tools().ColorPanelControl();
                    const QRectF strip = panel->HueStripRect();
                    // Starts at a tenth of the strip's height and ends at eight tenths, since the
                    // offsets -0.4 and +0.3 are taken from its centre. Both ends stay inside the
                    // strip.
                    DragAlong(f, p, f.ControlPoint(panel, strip.center() - QPointF(0, strip.height() * 0.4)),
                              f.ControlPoint(panel, strip.center() + QPointF(0, strip.height() * 0.3)), 5, look);
                }};
    if (name == QLatin1String("hue bar"))
        return {[](PlayFixture& f) {
                    f.EnterGameWithoutHint();
                    f.ToggleTools();
                    f.TapIcon(IconId::colored_hair);
                }, [](PlayFixture& f, Pointer& p, auto look) {
                    TrackBar* bar = f.probe().tools().HueTrackBar();
                    DragAlong(f, p, BarPoint(f, bar, bar->Value()), BarPoint(f, bar, 0.6), 5, look);
                }};
    if (name == QLatin1String("skin bar"))
        return {[](PlayFixture& f) {
                    f.EnterGameWithoutHint();
                    f.ToggleTools();
                    f.TapIcon(IconId::black_skin);
                },
                [](PlayFixture& f, Pointer& p, auto look) {
                    TrackBar* bar = f.probe().tools().BlackSkinTrackBar();
                    DragAlong(f, p, BarPoint(f, bar, bar->Value()), BarPoint(f, bar, 0.7), 5, look);
                }};
    for (const auto& [bar_name, control] :
         {std::pair{"effects volume bar", ToolsControl::sound_effects_volume_track_bar},
          std::pair{"music volume bar", ToolsControl::background_music_volume_track_bar},
          std::pair{"camera resolutions bar", ToolsControl::camera_resolutions_track_bar}})
        if (name == QLatin1String(bar_name))
            return {OpenSettings, [control](PlayFixture& f, Pointer& p, auto look) {
                        TrackBar* bar = f.probe().tools().SettingsTrackBar(control);
                        // Picks an end well away from the current value: 0.8 goes to 0.2, and 0.5
                        // goes to 0.9. The thumb has to travel more than 0.3, so the row cannot
                        // fail for want of a change.
                        const double to = bar->Value() > 0.5 ? 0.2 : 0.9;
                        DragAlong(f, p, BarPoint(f, bar, bar->Value()), BarPoint(f, bar, to), 5, look);
                    }};
    if (name == QLatin1String("tools icon tap"))
        return {[](PlayFixture& f) { f.EnterGameWithoutHint(); },
                [](PlayFixture& f, Pointer& p, auto look) {
                    Tap(f, p, f.IconPoint(IconId::tools), 120, look);
                    // The flights are run to their end before the last look, so it sees the icons
                    // at rest and not at some point on their way.
                    f.RunToolsFlights();
                    look();
                }};
    if (name == QLatin1String("colour switch tap"))
        return {tools_open, [](PlayFixture& f, Pointer& p, auto look) {
                    Tap(f, p, f.IconPoint(IconId::colored_hair), 120, look);
                }};
    if (name == QLatin1String("icon long press"))
        return {tools_open, [](PlayFixture& f, Pointer& p, auto look) {
                    Tap(f, p, f.IconPoint(IconId::colored_hair), 900, look);
                }};
    if (name == QLatin1String("icon drag"))
        return {tools_open, [](PlayFixture& f, Pointer& p, auto look) {
                    // Taken once, before the press: the icon moves with the pointer, so asking
                    // again during the drag would give another point.
                    const QPoint at = f.IconPoint(IconId::colored_eye);
                    DragAlong(f, p, at, at + QPoint(60, 40), 8, look);
                }};
    if (name == QLatin1String("exit question no"))
        return {[](PlayFixture& f) {
                    f.EnterGameWithoutHint();
                    QTest::keyClick(&f.form(), Qt::Key_Escape);
                    f.clock.Advance(600);
                },
                [](PlayFixture& f, Pointer& p, auto look) { Tap(f, p, f.IconPoint(IconId::no), 100, look); }};
    // Ends the program, so no value is returned for an unknown name. A row added to the test needs
    // a branch here with the same spelling.
    qFatal("no gesture %s", qPrintable(name));
}

// Plays a gesture on a fresh game and returns what was seen before and after each step.
QStringList Play(const QString& name, bool by_finger)
{
    // Declared before the fixture, which is given its address, so the camera is destroyed after
    // the game that uses it.
    FakeCamera camera;
    camera.Offer({hd, vga});
    camera.SetCurrentSetting(vga);
    PlayFixture f({}, &camera);
    const Gesture gesture = GestureNamed(name);
    gesture.set_up(f);
    // The first entry is the game before the gesture. The test measures the mouse's later looks
    // against it to see that something changed.
    QStringList seen{Seen(f)};
    Mouse mouse(f);
    Hand hand(f.form().viewport());
    Finger finger(f, hand);
    // The two pointers are unrelated types to the conditional operator, so one is cast to the base
    // they share. Both exist in either run, but the unused one sends nothing.
    gesture.play(f, by_finger ? static_cast<Pointer&>(finger) : mouse, [&] { seen << Seen(f); });
    return seen;
}

// Counts what a tap tells the rest of the game.
class TapCounter final : public PlayEvents {
public:
    // Presses and picks are counted apart, so a press taken twice shows even if it led to one
    // pick.
    void CardPressStarted() override { ++presses; }
    void ItemPicked() override { ++picks; }
    int presses = 0;
    int picks = 0;
};

}  // namespace

class TestTouch : public QObject {
    Q_OBJECT

private slots:
    void fingerDoesWhatTheMouseDoes_data()
    {
        QTest::addColumn<QString>("gesture");
        for (const char* name :
             {"start tap", "card tap", "card long press", "arrow tap", "strip drag across", "strip drag up", "lips kiss",
              "lips drag", "colour panel square", "colour panel hues", "hue bar", "skin bar", "effects volume bar",
              "music volume bar", "camera resolutions bar", "tools icon tap", "colour switch tap", "icon long press",
              "icon drag", "exit question no"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void fingerDoesWhatTheMouseDoes()
    {
        QFETCH(QString, gesture);
        const QStringList by_mouse = Play(gesture, false);
        const QStringList by_finger = Play(gesture, true);
        // The gesture does something the child can see, or it proves nothing.
        QVERIFY2(std::any_of(by_mouse.begin(), by_mouse.end(), [&](const QString& s) { return s != by_mouse.front(); }),
                 "the mouse changed nothing");
        // Checked before the loop, which reads both lists with the same index.
        QCOMPARE(by_finger.size(), by_mouse.size());
        for (qsizetype step = 0; step < by_mouse.size(); ++step) {
            const QStringList mouse = by_mouse[step].split(QLatin1Char('\n'));
            const QStringList finger = by_finger[step].split(QLatin1Char('\n'));
            // Collects every differing line of a step, so a failure shows them together. The test
            // stops at the first step that differs.
            QString differ;
            for (qsizetype line = 0; line < mouse.size(); ++line)
                if (mouse[line] != finger.value(line))
                    differ += QStringLiteral("\n  mouse:  %1\n  finger: %2").arg(mouse[line], finger.value(line));
            QVERIFY2(differ.isEmpty(), qPrintable(QStringLiteral("step %1:%2").arg(step).arg(differ)));
        }
    }

    // Guards a second finger: down while the first drags (the strip, an icon
    // or the lips) or holds a card, it picks nothing, turns no page and
    // presses no icon, the first finger's gesture ends as it would alone, and
    // a tap afterwards is taken as ever.
    void secondFingerPicksNothing_data()
    {
        QTest::addColumn<QString>("first");   // what the first finger does
        QTest::addColumn<QString>("second");  // where the second one taps
        // Four first gestures with four targets make 16 pairs. Lips with lips and icon with icon
        // are left out, which leaves 14 rows.
        for (const char* first : {"strip", "icon", "lips", "hold"})
            for (const char* second : {"card", "arrow", "lips", "icon"})
                if (QLatin1String(first) != QLatin1String(second))
                    QTest::newRow(qPrintable(QStringLiteral("%1, then %2").arg(first, second)))
                        << QString::fromLatin1(first) << QString::fromLatin1(second);
    }
    void secondFingerPicksNothing()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        if (first == QLatin1String("icon"))
            f.ToggleTools();
        f.clock.Advance(600);
        // A copy, not a reference, because it must still hold the old cards after the gesture has
        // changed the game's own selection.
        const ItemSelection before = f.probe().selection();
        const int page = f.probe().strip().current_card_page;
        IconButton* eye = f.probe().icon(IconId::colored_eye);
        IconButton* tools = f.probe().icon(IconId::tools);
        const QPointF eye_home = eye->pos();
        const int lips_x = f.probe().doll().lips_x();

        const QPoint start = first == QLatin1String("icon")   ? f.IconPoint(IconId::colored_eye)
                             : first == QLatin1String("lips") ? LipsPoint(f)
                             : first == QLatin1String("hold") ? f.CardPoint(2)
                                                              : f.CardPoint(3);
        // A hold does not travel: its moves below repeat the starting point, so the finger rests
        // on the card.
        const QPoint travel = first == QLatin1String("hold") ? QPoint() : QPoint(48, 0);
        const QPoint target = second == QLatin1String("card")    ? f.CardPoint(6)
                              : second == QLatin1String("arrow") ? f.CardPoint(f.probe().strip().slot_count() - 1)
                              : second == QLatin1String("lips")  ? LipsPoint(f)
                                                                 : f.IconPoint(IconId::tools);
        Hand hand(f.form().viewport());
        hand.Down(0, start);
        // The first half of the drag: three of six steps, 24 of the 48 pixels. The rest follows
        // once the second finger has come and gone, so the drag is under way when it lands.
        for (int step = 1; step <= 3; ++step) {
            f.clock.Advance(30);
            hand.Move(0, start + travel * step / 6);
        }
        const QPointF strip_mid = f.probe().strip().card_layer(0)->pos();
        // Cleared in mid-gesture, so a sound pending after the second finger's tap can only have
        // been asked for since that finger came down.
        f.probe().state().sound_request.Clear();
        hand.Down(1, target);
        f.clock.Advance(60);
        hand.Up(1, target);
        QVERIFY(!f.probe().state().sound_request.Pending());
        QCOMPARE(tools->scale(), 1.0);
        for (int step = 4; step <= 6; ++step) {
            f.clock.Advance(30);
            hand.Move(0, start + travel * step / 6);
        }
        hand.Up(0, start + travel);

        // The hold lasted 90 + 60 + 90 = 240 ms on the game's clock, which still counts as a tap.
        const ItemSelection& after = f.probe().selection();
        // A short hold is the first finger's own tap on mask 2.
        QCOMPARE(after.selected_mask_card, first == QLatin1String("hold") ? 42 : before.selected_mask_card);
        QCOMPARE(after.selected_hairstyle_card, before.selected_hairstyle_card);
        QCOMPARE(after.selected_makeup_card, before.selected_makeup_card);
        QCOMPARE(f.probe().strip().current_card_page, page);
        QVERIFY(!f.probe().strip().PageTurnRunning());
        // A drag of the lips ends over them: their kiss, as with the mouse.
        QCOMPARE(f.probe().doll().lips_animation().isActive(), first == QLatin1String("lips"));
        // The menu was opened above for the icon rows alone. Had the second finger's tap on the
        // Tools icon been taken, this state would be the other way round.
        QCOMPARE(f.probe().state().screens.tools_open(), first == QLatin1String("icon"));
        // The first finger's own gesture went on to its end.
        if (first == QLatin1String("strip"))
            QVERIFY(f.probe().strip().card_layer(0)->pos().x() > strip_mid.x() + 10);
        // Asks for more than 30 of the 48 pixels. The first half of the drag gives 24 at most, so
        // the icon must have gone on following after the second finger.
        if (first == QLatin1String("icon"))
            QVERIFY(eye->pos().x() > eye_home.x() + 30);
        if (first == QLatin1String("lips"))
            QCOMPARE(f.probe().doll().lips_x(), lips_x + 48);
        for (const CardStrip::CardLayer& card : f.probe().strip().layers())
            QCOMPARE(card.layer->LayerScale(), 1.0);
        QCOMPARE(eye->scale(), 1.0);

        // Nothing is left held: the next tap is a tap.
        if (first == QLatin1String("icon"))
            f.ToggleTools();
        f.clock.Advance(600);
        const QPoint card = f.CardPoint(3);
        hand.Down(0, card);
        f.clock.Advance(80);
        hand.Up(0, card);
        // Slot 3 on this page is mask 43, not the 42 of the hold rows, so this tap has to change
        // the selection in every row.
        QCOMPARE(f.probe().selection().selected_mask_card, 43);
    }

    // Guards the mouse Qt makes of a touch: one tap is one press and one pick.
    // Taken twice, a tap on an accessory would put it on and take it off again.
    void oneTouchIsOneTap_data()
    {
        QTest::addColumn<int>("hold_ms");
        QTest::newRow("quick") << 0;
        QTest::newRow("a tenth of a second") << 100;
    }
    void oneTouchIsOneTap()
    {
        QFETCH(int, hold_ms);
        PlayFixture f;
        f.EnterGame();
        EndHint(f);
        f.TurnTo(6);
        TapCounter counted;
        f.probe().state().events.Subscribe(&counted);
        Hand hand(f.form().viewport());
        for (int tap = 1; tap <= 3; ++tap) {
            const QPoint at = f.CardPoint(3);
            hand.Down(0, at);
            f.clock.Advance(hold_ms);
            hand.Up(0, at);
            // Delivers whatever the touch left in the queue before the counts are read, so a late
            // second press would be counted too.
            QCoreApplication::processEvents();
            QCOMPARE(counted.presses, tap);
            QCOMPARE(counted.picks, tap);
            // Taps 1, 2 and 3 must give 43, -1 and 43: on, off and on again. A tap taken twice
            // would already leave -1 after the first.
            QCOMPARE(f.probe().selection().selected_mask_card, tap % 2 == 1 ? 43 : -1);
            f.clock.Advance(300);
        }
        // The kiss: one tap, one kiss, one sound.
        f.clock.Advance(600);
        f.probe().state().sound_request.Clear();
        const QPoint lips = LipsPoint(f);
        hand.Down(0, lips);
        hand.Up(0, lips);
        QCoreApplication::processEvents();
        QVERIFY(f.probe().doll().lips_animation().isActive());
        // No time passes between this press and the check, so a stopwatch started by the press
        // reads 0. One last started at a mask tap would read at least 300 + 600 = 900.
        QCOMPARE(f.probe().state().press.press_debounce_stopwatch.ElapsedMilliseconds(), 0);
        // The counter is destroyed before the fixture, as it was declared later, so the game must
        // let go of its address first.
        f.probe().state().events.Unsubscribe(&counted);
    }
};

QTEST_MAIN(TestTouch)
#include "test_touch.moc"
