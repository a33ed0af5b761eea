// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The window's keys: Escape, F11 and Ctrl+S and nothing else, held keys
// acting once, and F11 switching the real window in and out of full screen.
#include "state/game_state.h"
#include "support/play_fixture.h"
#include "ui/window_keys.h"

#include <QScreen>
#include <QtTest>

// Lets the enum be stored in a test column and read back by QFETCH. It has to stand outside the
// class, at namespace scope.
Q_DECLARE_METATYPE(WindowKeyCommand)

class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    // Guards the key table: one command per key, modifiers and repeats included.
    void CommandForKey_data()
    {
        // Keys are held as int, so every row casts its Qt::Key: a streamed value must have exactly
        // its column's type.
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<WindowKeyCommand>("command");
        const Qt::KeyboardModifiers none = Qt::NoModifier, ctrl = Qt::ControlModifier;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << none << false << WindowKeyCommand::close;
        // Auto-repeat does not block Escape, unlike F11 and Ctrl+S, whose repeats give none.
        QTest::newRow("Escape held") << int(Qt::Key_Escape) << none << true << WindowKeyCommand::close;
        QTest::newRow("F11") << int(Qt::Key_F11) << none << false << WindowKeyCommand::full_screen;
        // F11 is a toggle, so acting on repeats would flip the window back and forth while the key
        // is down.
        QTest::newRow("F11 held") << int(Qt::Key_F11) << none << true << WindowKeyCommand::none;
        // The explicit Qt::KeyboardModifiers turns the single enum value into the flags type of
        // the column.
        QTest::newRow("Alt+F11") << int(Qt::Key_F11) << Qt::KeyboardModifiers(Qt::AltModifier) << false
                                 << WindowKeyCommand::none;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << false << WindowKeyCommand::save_picture;
        // The keypad flag is ignored when modifiers are matched, while Shift in the row further
        // down makes the same key give none.
        QTest::newRow("Ctrl+S, keypad flag")
            << int(Qt::Key_S) << (ctrl | Qt::KeypadModifier) << false << WindowKeyCommand::save_picture;
        QTest::newRow("Ctrl+S held") << int(Qt::Key_S) << ctrl << true << WindowKeyCommand::none;
        QTest::newRow("Ctrl+Shift+S") << int(Qt::Key_S) << (ctrl | Qt::ShiftModifier) << false
                                      << WindowKeyCommand::none;
        QTest::newRow("S") << int(Qt::Key_S) << none << false << WindowKeyCommand::none;
        QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << false << WindowKeyCommand::none;
        QTest::newRow("F") << int(Qt::Key_F) << none << false << WindowKeyCommand::none;
        QTest::newRow("Return") << int(Qt::Key_Return) << none << false << WindowKeyCommand::none;
    }
    void CommandForKey()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, repeat);
        QFETCH(WindowKeyCommand, command);
        // The leading :: is required: inside the class the plain name means this test slot, which
        // hides the function under test.
        QCOMPARE(::CommandForKey(key, modifiers, repeat), command);
    }

    // Guards leaving full screen: a maximized window goes back to maximized, a minimized flag never sticks.
    void ToggledFullScreen_data()
    {
        QTest::addColumn<Qt::WindowStates>("before");
        QTest::addColumn<Qt::WindowStates>("after");
        QTest::newRow("normal") << Qt::WindowStates(Qt::WindowNoState) << Qt::WindowStates(Qt::WindowFullScreen);
        QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen) << Qt::WindowStates(Qt::WindowNoState);
        // Full screen is added beside the maximized flag instead of replacing it. That kept flag
        // is what lets the next toggle return to maximized.
        QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized)
                                   << Qt::WindowStates(Qt::WindowMaximized | Qt::WindowFullScreen);
        QTest::newRow("full screen from maximized")
            << Qt::WindowStates(Qt::WindowMaximized | Qt::WindowFullScreen) << Qt::WindowStates(Qt::WindowMaximized);
        // Minimized is dropped on the way in, so the result is full screen alone.
        QTest::newRow("minimized") << Qt::WindowStates(Qt::WindowMinimized) << Qt::WindowStates(Qt::WindowFullScreen);
    }
    void ToggledFullScreen()
    {
        QFETCH(Qt::WindowStates, before);
        QFETCH(Qt::WindowStates, after);
        QCOMPARE(::ToggledFullScreen(before), after);
    }

    // Guards F11 on the real window: full screen on, the layout following the new size, then off again.
    void F11TogglesFullScreen()
    {
        PlayFixture play;
        play.EnterGame();
        CurlywinkMainForm& form = play.form();
        const GameProbe probe = play.probe();
        // Taken before the first F11, as the size the window must come back to.
        const QSize windowed = form.size();
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(form.windowState() & Qt::WindowFullScreen);
        // The state flag is checked at once, but the resize may arrive later through the event
        // loop, so the size is polled. The target is the screen's whole geometry, not the area
        // left beside panels.
        QTRY_COMPARE(form.size(), form.screen()->geometry().size());
        // Checked only after the size has settled, since the layout follows the window's width.
        // The cast is there because QCOMPARE needs both sides to be of one type.
        QCOMPARE(probe.metrics().layout_width, double(form.width()));
        QTest::keyClick(&form, Qt::Key_F11);
        QVERIFY(!(form.windowState() & Qt::WindowFullScreen));
        // The second toggle has to restore the exact earlier size, and the layout width with it.
        QTRY_COMPARE(form.size(), windowed);
        QCOMPARE(probe.metrics().layout_width, double(windowed.width()));
    }

    // Guards every other key: during the game it changes nothing and says nothing.
    void OtherKeysDoNothing()
    {
        PlayFixture play;
        play.EnterGame();
        CurlywinkMainForm& form = play.form();
        const GameProbe probe = play.probe();
        // A copy, so it keeps the cards as they were before any key was pressed.
        const ItemSelection before = probe.selection();
        for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_A, Qt::Key_F1, Qt::Key_F12, Qt::Key_Left, Qt::Key_Q})
            QTest::keyClick(&form, Qt::Key(key));
        // Near misses of the real shortcut: Ctrl with another letter, then S without Ctrl.
        QTest::keyClick(&form, Qt::Key_Q, Qt::ControlModifier);
        QTest::keyClick(&form, Qt::Key_S);
        // Still being visible shows that no key closed the window. The checks after it cover the
        // other commands and the game's own state.
        QVERIFY(form.isVisible());
        QCOMPARE(probe.screen(), Screen::playing);
        QVERIFY(!(form.windowState() & Qt::WindowFullScreen));
        QVERIFY(!probe.warning().visible());
        QCOMPARE(probe.selection().selected_hairstyle_card, before.selected_hairstyle_card);
        QCOMPARE(probe.selection().selected_dress_card, before.selected_dress_card);
        // A missing folder means that none of the keys saved a picture there. The check relies on
        // the fixture not creating the folder itself.
        QVERIFY(!QFileInfo::exists(play.pictures_folder()));
    }
};

// Supplies main() with an application object, which the windows in these tests need before they
// can be created.
QTEST_MAIN(TestWindowKeys)
#include "test_window_keys.moc"
