// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which screen is up and how the answers, the tools icon and a close request
// move between screens. Pure: it changes its own state and says what the
// window must do next; the window and the screens do it.

// The screens, numbered as the game has always numbered them.
enum class Screen : int { start = 0, playing = 1, settings = 2, about = 3, exit_question = 9 };

// How a dialog closes: Yes shows the lips and lets them take input; No leaves that to its own step.
enum class DialogClose { none, yes_form, no_form };

// What the camera does after No on the exit question (applies in camera mode only).
enum class CameraRestore { none, run, stop };

// The screen state, under the game's names. Its defaults are those of start-up.
struct ScreenState {
    Screen screen = Screen::start;
    bool tools_open = false;
    bool exit_confirmed = false;
    int exit_question_count = 0;
    // The settings screen or the about panel was up when the exit question opened.
    bool panel_open_at_exit_question = false;
    // The camera ran when the exit question opened (or the exit-camera timer found it running).
    bool camera_was_active = false;

    bool operator==(const ScreenState&) const = default;
};

// What must happen after a transition. Empty when the event was refused.
struct ScreenOutcome {
    bool accept_close = false;       // let this close request through
    bool stop_camera_first = false;  // start the exit-camera timer; it stops the camera and asks to close again
    bool open_exit_question = false;
    DialogClose close_dialog = DialogClose::none;
    bool undo_settings = false;              // put the settings back as they were when the screen opened
    bool apply_camera_resolution = false;    // the settings screen's Yes: apply a newly chosen resolution
    bool reopen_settings = false;            // open the settings screen again; it takes a fresh undo snapshot
    bool return_from_exit_question = false;  // cursors and the Tools icon's input come back
    CameraRestore restore_camera = CameraRestore::none;
    bool close_window = false;  // ask the window to close (the request comes back through CloseRequested)
    bool play_click_sound = false;
    bool play_about_sound = false;

    bool operator==(const ScreenOutcome&) const = default;
};

class ScreenMachine {
public:
    ScreenMachine() = default;
    // Starts from a given state: the screens' tests and a restored window use it.
    explicit ScreenMachine(const ScreenState& state) : state_(state) {}

    const ScreenState& state() const { return state_; }
    Screen screen() const { return state_.screen; }
    bool tools_open() const { return state_.tools_open; }
    bool exit_confirmed() const { return state_.exit_confirmed; }
    int exit_question_count() const { return state_.exit_question_count; }
    bool panel_open_at_exit_question() const { return state_.panel_open_at_exit_question; }
    bool camera_was_active() const { return state_.camera_was_active; }

    // The start picture was tapped: play begins.
    ScreenOutcome StartPictureClicked();
    // The Settings icon (it lives in the open tools menu) was clicked.
    ScreenOutcome SettingsOpened();
    // The About icon on the settings screen was clicked.
    ScreenOutcome AboutOpened();
    // The Tools icon was clicked during play.
    ScreenOutcome ToolsToggled();
    // The window's close button or Escape. `camera_running` is the camera's state now;
    // `panel_visible` whether the dialog backdrop is up.
    ScreenOutcome CloseRequested(bool camera_running, bool panel_visible);
    // The Yes and No icons were released. While the strip is busy (a transition or a
    // page turn running) they give no answer.
    ScreenOutcome YesAnswered(bool strip_busy);
    ScreenOutcome NoAnswered(bool strip_busy);
    // The exit-camera timer has seen the camera stopped; `was_active` says it stopped a running one.
    ScreenOutcome CameraStoppedForExit(bool was_active);

private:
    ScreenState state_;
};
