// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screen_machine.h"

ScreenOutcome ScreenMachine::StartPictureClicked()
{
    if (state_.screen == Screen::start)
        state_.screen = Screen::playing;
    return {};
}

ScreenOutcome ScreenMachine::SettingsOpened()
{
    // The Settings icon is shown only in the open tools menu during play.
    if (state_.screen != Screen::playing || !state_.tools_open)
        return {};
    state_.screen = Screen::settings;
    return {.play_click_sound = true};
}

ScreenOutcome ScreenMachine::AboutOpened()
{
    if (state_.screen != Screen::settings)
        return {};
    state_.screen = Screen::about;
    return {.play_about_sound = true};
}

ScreenOutcome ScreenMachine::ToolsToggled()
{
    // A dialog hides the Tools icon or keeps it behind its backdrop.
    if (state_.screen != Screen::playing)
        return {};
    state_.tools_open = !state_.tools_open;
    return {.play_click_sound = true};
}

ScreenOutcome ScreenMachine::CloseRequested(bool camera_running, bool panel_visible)
{
    ScreenOutcome out;
    // A running camera is stopped before anything closes, also after Yes: the
    // exit-camera timer asks again once it has stopped.
    out.stop_camera_first = camera_running;
    if (camera_running)
        state_.camera_was_active = true;
    if (state_.screen == Screen::start) {
        out.accept_close = !camera_running;
        return out;
    }
    if (state_.exit_confirmed) {
        out.accept_close = !camera_running;
    } else if (state_.exit_question_count == 0) {
        // Over the open question the backdrop is up anyway, so the panel and
        // the camera are read only when it opens.
        out.open_exit_question = true;
        state_.exit_question_count = 1;
        state_.panel_open_at_exit_question = panel_visible;
        state_.camera_was_active = camera_running;
    }
    state_.screen = Screen::exit_question;
    return out;
}

ScreenOutcome ScreenMachine::YesAnswered(bool strip_busy)
{
    if (strip_busy)
        return {};
    switch (state_.screen) {
    case Screen::settings:
        state_.screen = Screen::playing;
        return {.close_dialog = DialogClose::yes_form, .apply_camera_resolution = true, .play_click_sound = true};
    case Screen::about:
        state_.screen = Screen::playing;
        return {.close_dialog = DialogClose::yes_form, .play_click_sound = true};
    case Screen::exit_question:
        state_.exit_question_count = 0;
        state_.exit_confirmed = true;
        return {.close_window = true};
    case Screen::start:
    case Screen::playing: break;
    }
    return {};
}

ScreenOutcome ScreenMachine::NoAnswered(bool strip_busy)
{
    if (strip_busy)
        return {};
    switch (state_.screen) {
    case Screen::settings:
        state_.screen = Screen::playing;
        return {.close_dialog = DialogClose::no_form, .undo_settings = true, .play_click_sound = true};
    case Screen::about:
        // The about panel hides its No icon; should one come, it closes like any dialog.
        state_.screen = Screen::playing;
        return {.close_dialog = DialogClose::no_form, .play_click_sound = true};
    case Screen::exit_question: {
        state_.exit_confirmed = false;
        state_.exit_question_count = 0;
        ScreenOutcome out{.return_from_exit_question = true,
                          .restore_camera = state_.camera_was_active ? CameraRestore::run : CameraRestore::stop};
        if (state_.panel_open_at_exit_question) {
            // Back to the settings screen, which plays its own click as it opens.
            state_.screen = Screen::settings;
            out.reopen_settings = true;
        } else {
            state_.screen = Screen::playing;
            out.close_dialog = DialogClose::no_form;
            out.play_click_sound = true;
        }
        return out;
    }
    case Screen::start:
    case Screen::playing: break;
    }
    return {};
}

ScreenOutcome ScreenMachine::CameraStoppedForExit(bool was_active)
{
    if (was_active)
        state_.camera_was_active = true;
    // The close request comes again while the question is up: unanswered it
    // changes nothing, after Yes it closes the window. After No the player has
    // chosen to stay, so nothing asks again.
    if (state_.screen != Screen::exit_question)
        return {};
    return {.close_window = true};
}
