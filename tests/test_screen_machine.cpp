// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screen_machine.h"

#include <QTest>

namespace {

// One value for each machine call that Run can make, so a table row stays plain data. A new value
// needs its own case in Run.
enum class Event { start_picture, settings, about, tools, close, yes, no, camera_stopped };

// What the window knows when the event comes.
struct In {
    // Each event reads only its own part: close takes camera_running and panel_visible, yes and no
    // take strip_busy, camera_stopped takes was_active. Setting a field for another event has no
    // effect.
    bool camera_running = false;
    bool panel_visible = false;
    bool strip_busy = false;
    bool was_active = false;  // the exit-camera timer stopped a running camera
};

// Hands back only what the machine asks of the window. The move itself stays in the machine, so
// the caller reads machine.state() afterwards.
ScreenOutcome Run(ScreenMachine& machine, Event event, const In& in)
{
    switch (event) {
    case Event::start_picture: return machine.StartPictureClicked();
    case Event::settings: return machine.SettingsOpened();
    case Event::about: return machine.AboutOpened();
    case Event::tools: return machine.ToolsToggled();
    case Event::close: return machine.CloseRequested(in.camera_running, in.panel_visible);
    case Event::yes: return machine.YesAnswered(in.strip_busy);
    case Event::no: return machine.NoAnswered(in.strip_busy);
    case Event::camera_stopped: return machine.CameraStoppedForExit(in.was_active);
    }
    // Reached only by a value without a case. The empty outcome equals that of a "does nothing"
    // row, so a forgotten case could pass unnoticed there.
    return {};
}

// Screens as the game writes them.
constexpr Screen kStart = Screen::start;
constexpr Screen kPlay = Screen::playing;
constexpr Screen kSettings = Screen::settings;
constexpr Screen kAbout = Screen::about;
constexpr Screen kQuestion = Screen::exit_question;

}  // namespace

// QCOMPARE finds this overload through the argument's type and prints its text on a mismatch,
// which is why it stands outside the unnamed namespace. Qt Test frees the result with delete[], so
// it must come from qstrdup.
char* toString(const ScreenState& s)
{
    // The screen is printed as its enum number, not its name. The temporary UTF-8 bytes live until
    // the end of the full expression, long enough for qstrdup to copy them.
    return qstrdup(QStringLiteral("{screen %1 tools %2 confirmed %3 count %4 panel %5 camera %6}")
                       .arg(int(s.screen))
                       .arg(s.tools_open)
                       .arg(s.exit_confirmed)
                       .arg(s.exit_question_count)
                       .arg(s.panel_open_at_exit_question)
                       .arg(s.camera_was_active)
                       .toUtf8()
                       .constData());
}

// Lists only the requests that are set, so a failed comparison shows a short text such as
// {open_exit_question}, and an outcome that asks nothing shows {}. A field added to ScreenOutcome
// needs a line here, or two differing outcomes can print alike.
char* toString(const ScreenOutcome& o)
{
    QStringList parts;
    const auto add = [&](bool on, const char* name) {
        if (on)
            parts << QString::fromLatin1(name);
    };
    add(o.accept_close, "accept_close");
    add(o.stop_camera_first, "stop_camera_first");
    add(o.open_exit_question, "open_exit_question");
    // Each form is tested by itself, so a value that is neither yes_form nor no_form adds nothing
    // to the text. restore_camera is handled the same way below.
    add(o.close_dialog == DialogClose::yes_form, "close_dialog yes");
    add(o.close_dialog == DialogClose::no_form, "close_dialog no");
    add(o.undo_settings, "undo_settings");
    add(o.apply_camera_resolution, "apply_camera_resolution");
    add(o.reopen_settings, "reopen_settings");
    add(o.return_from_exit_question, "return_from_exit_question");
    add(o.restore_camera == CameraRestore::run, "restore_camera run");
    add(o.restore_camera == CameraRestore::stop, "restore_camera stop");
    add(o.close_window, "close_window");
    add(o.play_click_sound, "play_click_sound");
    add(o.play_about_sound, "play_about_sound");
    return qstrdup(("{" + parts.join(", ") + "}").toUtf8().constData());
}

// Table columns keep their values by meta type, so these four types must be declared, at global
// scope, before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(ScreenState)
Q_DECLARE_METATYPE(ScreenOutcome)
Q_DECLARE_METATYPE(Event)
Q_DECLARE_METATYPE(In)

class TestScreenMachine : public QObject {
    Q_OBJECT

private slots:
    // Guards every move between screens: the state each event leaves and what it asks the window to do.
    void transitions_data()
    {
        // Each row must stream its values in this column order and with exactly these types.
        // transitions() fetches them by the same names.
        QTest::addColumn<ScreenState>("from");
        QTest::addColumn<Event>("event");
        QTest::addColumn<In>("in");
        QTest::addColumn<ScreenState>("to");
        QTest::addColumn<ScreenOutcome>("outcome");

        using S = ScreenState;
        using O = ScreenOutcome;
        // The state a first close request leaves when it comes from play with no camera and no
        // panel. Rows use it both as a start and as an expected end.
        const S question{.screen = kQuestion, .exit_question_count = 1};
        // The count is left at its default, so the row that goes from question to confirmed also
        // checks that Yes resets the 1.
        const S confirmed{.screen = kQuestion, .exit_confirmed = true};

        // Start screen and play.
        QTest::newRow("start picture starts play") << S{} << Event::start_picture << In{} << S{.screen = kPlay} << O{};
        QTest::newRow("start picture again does nothing")
            << S{.screen = kPlay} << Event::start_picture << In{} << S{.screen = kPlay} << O{};
        QTest::newRow("tools open") << S{.screen = kPlay} << Event::tools << In{}
                                    << S{.screen = kPlay, .tools_open = true} << O{.play_click_sound = true};
        QTest::newRow("tools close") << S{.screen = kPlay, .tools_open = true} << Event::tools << In{}
                                     << S{.screen = kPlay} << O{.play_click_sound = true};
        // With the two rows above, this shows that the tools toggle only in play. Elsewhere the
        // click must leave the state alone and make no sound.
        QTest::newRow("tools icon hidden on the start screen") << S{} << Event::tools << In{} << S{} << O{};
        QTest::newRow("tools icon behind the question") << question << Event::tools << In{} << question << O{};

        // Opening the settings screen and the about panel.
        QTest::newRow("settings from the open tools")
            << S{.screen = kPlay, .tools_open = true} << Event::settings << In{}
            << S{.screen = kSettings, .tools_open = true} << O{.play_click_sound = true};
        // Settings can be entered from play only with tools_open set, and that flag stays set on
        // the settings screen, as the row above expects.
        QTest::newRow("no settings while the tools are closed")
            << S{.screen = kPlay} << Event::settings << In{} << S{.screen = kPlay} << O{};
        QTest::newRow("about from settings") << S{.screen = kSettings, .tools_open = true} << Event::about << In{}
                                             << S{.screen = kAbout, .tools_open = true} << O{.play_about_sound = true};
        QTest::newRow("no about during play")
            << S{.screen = kPlay} << Event::about << In{} << S{.screen = kPlay} << O{};

        // Close requests (the close button and Escape).
        QTest::newRow("start screen closes at once") << S{} << Event::close << In{} << S{} << O{.accept_close = true};
        // The close is not accepted yet: the outcome asks only for the camera to stop, and the
        // screen stays at start because no question is asked there.
        QTest::newRow("start screen waits for a running camera")
            << S{} << Event::close << In{.camera_running = true} << S{.camera_was_active = true}
            << O{.stop_camera_first = true};
        QTest::newRow("play: the question opens")
            << S{.screen = kPlay} << Event::close << In{} << question << O{.open_exit_question = true};
        // Both requests come in one outcome: the question opens without waiting for the camera to
        // stop.
        QTest::newRow("play, camera running: question and camera stop")
            << S{.screen = kPlay} << Event::close << In{.camera_running = true}
            << S{.screen = kQuestion, .exit_question_count = 1, .camera_was_active = true}
            << O{.stop_camera_first = true, .open_exit_question = true};
        // camera_was_active must be overwritten by the new reading, not merged with it. If the old
        // true survived, a later No would run a camera that was off at this close.
        QTest::newRow("a camera that ran at an earlier close is not running now")
            << S{.screen = kPlay, .camera_was_active = true} << Event::close << In{} << question
            << O{.open_exit_question = true};
        QTest::newRow("over settings: the panel is remembered")
            << S{.screen = kSettings, .tools_open = true} << Event::close << In{.panel_visible = true}
            << S{.screen = kQuestion, .tools_open = true, .exit_question_count = 1, .panel_open_at_exit_question = true}
            << O{.open_exit_question = true};
        // The end state equals that of the settings row above, so the machine no longer knows
        // which panel was open. That is why No later leads to settings in both cases.
        QTest::newRow("over about: the panel is remembered")
            << S{.screen = kAbout, .tools_open = true} << Event::close << In{.panel_visible = true}
            << S{.screen = kQuestion, .tools_open = true, .exit_question_count = 1, .panel_open_at_exit_question = true}
            << O{.open_exit_question = true};
        // panel_visible is true here, yet panel_open_at_exit_question must stay false. Recording
        // it again would make No reopen settings instead of returning to play.
        QTest::newRow("second Escape while the question is up")
            << question << Event::close << In{.panel_visible = true} << question << O{};
        // By now the camera reads as stopped. Storing that reading would lose the true from the
        // first close, and No would then ask for CameraRestore::stop.
        QTest::newRow("the camera timer's repeat while the question is up")
            << S{.screen = kQuestion, .exit_question_count = 1, .camera_was_active = true} << Event::close << In{}
            << S{.screen = kQuestion, .exit_question_count = 1, .camera_was_active = true} << O{};
        // The screen is still the question, so exit_confirmed has to outweigh the rule that a
        // close under the question is ignored.
        QTest::newRow("close after Yes closes")
            << confirmed << Event::close << In{} << confirmed << O{.accept_close = true};
        // Yes does not skip the camera stop. The close is accepted only by a later request that
        // reports the camera as not running.
        QTest::newRow("close after Yes waits for a running camera")
            << confirmed << Event::close << In{.camera_running = true}
            << S{.screen = kQuestion, .exit_confirmed = true, .camera_was_active = true}
            << O{.stop_camera_first = true};

        // Yes.
        QTest::newRow("yes on settings applies and plays")
            << S{.screen = kSettings, .tools_open = true} << Event::yes << In{}
            << S{.screen = kPlay, .tools_open = true}
            << O{.close_dialog = DialogClose::yes_form, .apply_camera_resolution = true, .play_click_sound = true};
        // Unlike Yes on settings, no camera resolution is applied, since only the settings screen
        // has one to confirm.
        QTest::newRow("yes on about returns to play, not settings")
            << S{.screen = kAbout, .tools_open = true} << Event::yes << In{} << S{.screen = kPlay, .tools_open = true}
            << O{.close_dialog = DialogClose::yes_form, .play_click_sound = true};
        // Yes does not close the window itself. It sets exit_confirmed and asks for close_window,
        // and the close request that follows is the one accepted.
        QTest::newRow("yes on the question confirms and asks to close")
            << question << Event::yes << In{} << confirmed << O{.close_window = true};
        // A refused answer changes nothing at all: exit_confirmed stays false, so a later close
        // request is not accepted on the strength of it.
        QTest::newRow("yes refused while the strip is busy")
            << question << Event::yes << In{.strip_busy = true} << question << O{};
        QTest::newRow("yes on settings refused while busy")
            << S{.screen = kSettings, .tools_open = true} << Event::yes << In{.strip_busy = true}
            << S{.screen = kSettings, .tools_open = true} << O{};
        QTest::newRow("no yes icon in play") << S{.screen = kPlay} << Event::yes << In{} << S{.screen = kPlay} << O{};

        // No.
        QTest::newRow("no on settings undoes")
            << S{.screen = kSettings, .tools_open = true} << Event::no << In{} << S{.screen = kPlay, .tools_open = true}
            << O{.close_dialog = DialogClose::no_form, .undo_settings = true, .play_click_sound = true};
        QTest::newRow("no on the question returns to play") << question << Event::no << In{} << S{.screen = kPlay}
                                                            << O{.close_dialog = DialogClose::no_form,
                                                                 .return_from_exit_question = true,
                                                                 .restore_camera = CameraRestore::stop,
                                                                 .play_click_sound = true};
        // camera_was_active picks run over stop and stays set after No, so the next close may
        // start with an old true, as in the earlier-close row above.
        QTest::newRow("no on the question runs the camera that ran")
            << S{.screen = kQuestion, .exit_question_count = 1, .camera_was_active = true} << Event::no << In{}
            << S{.screen = kPlay, .camera_was_active = true}
            << O{.close_dialog = DialogClose::no_form,
                 .return_from_exit_question = true,
                 .restore_camera = CameraRestore::run,
                 .play_click_sound = true};
        // The remembered panel sends No to settings instead of play. The count is reset but the
        // panel flag stays, and neither close_dialog nor a click sound is asked for.
        QTest::newRow("no over a panel reopens settings")
            << S{.screen = kQuestion, .tools_open = true, .exit_question_count = 1, .panel_open_at_exit_question = true}
            << Event::no << In{} << S{.screen = kSettings, .tools_open = true, .panel_open_at_exit_question = true}
            << O{.reopen_settings = true, .return_from_exit_question = true, .restore_camera = CameraRestore::stop};
        QTest::newRow("no refused while the strip is busy")
            << question << Event::no << In{.strip_busy = true} << question << O{};
        QTest::newRow("no on settings refused while busy")
            << S{.screen = kSettings, .tools_open = true} << Event::no << In{.strip_busy = true}
            << S{.screen = kSettings, .tools_open = true} << O{};
        QTest::newRow("no icon on the start screen") << S{} << Event::no << In{} << S{} << O{};

        // The exit-camera timer, once the camera has stopped.
        QTest::newRow("camera stopped under the question: ask again")
            << S{.screen = kQuestion, .exit_question_count = 1} << Event::camera_stopped << In{.was_active = true}
            << S{.screen = kQuestion, .exit_question_count = 1, .camera_was_active = true} << O{.close_window = true};
        // was_active is false here, and exit_confirmed on the question still leads to another
        // close request.
        QTest::newRow("camera stopped after Yes: ask again")
            << confirmed << Event::camera_stopped << In{} << confirmed << O{.close_window = true};
        // The timer can finish after the player has answered No. Asking for close_window now would
        // raise the question again over a game they chose to continue.
        QTest::newRow("camera stopped after No: the player stays")
            << S{.screen = kPlay} << Event::camera_stopped << In{} << S{.screen = kPlay} << O{};
    }
    void transitions()
    {
        QFETCH(ScreenState, from);
        QFETCH(Event, event);
        QFETCH(In, in);
        QFETCH(ScreenState, to);
        QFETCH(ScreenOutcome, outcome);
        // The machine starts directly in the row's state, so a row needs no earlier events to
        // reach it.
        ScreenMachine machine(from);
        // Run must come before the state check because it makes the move. QCOMPARE leaves the
        // function on a mismatch, so a wrong outcome hides any wrong state.
        QCOMPARE(Run(machine, event, in), outcome);
        QCOMPARE(machine.state(), to);
    }

    // Guards the close with the camera running end to end: a quick Yes must not
    // close the window before the exit-camera timer has stopped the camera.
    void quickYesWaitsForTheCamera()
    {
        ScreenMachine machine;
        // Moves to play first, because a close on the start screen would not open the question.
        machine.StartPictureClicked();
        QVERIFY(machine.CloseRequested(true, false).stop_camera_first);
        QCOMPARE(machine.screen(), Screen::exit_question);

        QVERIFY(machine.YesAnswered(false).close_window);
        // The close that Yes asked for arrives while the camera still runs, so it must ask for the
        // stop again rather than be accepted.
        const ScreenOutcome early = machine.CloseRequested(true, true);
        QVERIFY(!early.accept_close);
        QVERIFY(early.stop_camera_first);

        // Once the camera has stopped, the machine asks for one more close, and with the camera
        // reported off that one goes through.
        QVERIFY(machine.CameraStoppedForExit(true).close_window);
        QVERIFY(machine.CloseRequested(false, true).accept_close);
    }
};

// The class is defined in a .cpp file, so its generated moc code has to be included after it for
// Q_OBJECT to link.
QTEST_MAIN(TestScreenMachine)
#include "test_screen_machine.moc"
