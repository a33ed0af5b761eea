// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

// The few keys the window answers; every other key does nothing.
enum class WindowKeyCommand {
    none,
    close,         // Escape: asks to close the window
    full_screen,   // F11: full screen on or off, as desktop games do
    save_picture,  // Ctrl+S: a picture of the dressed doll for the parents
};

// Held keys repeat: a held F11 or Ctrl+S acts once, not on every repeat.
WindowKeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat);

// The window state after the full-screen key: full screen flips, the rest
// (maximized) is kept, so leaving full screen goes back to where it was.
Qt::WindowStates ToggledFullScreen(Qt::WindowStates states);

// F11's switch on one window. The window's own full-screen control changes
// the same state; the layout follows either way through the resize.
class FullScreenSwitch {
public:
    explicit FullScreenSwitch(QWidget& window) : window_(window) {}
    void Toggle();
    bool FullScreen() const { return window_.windowState() & Qt::WindowFullScreen; }

private:
    QWidget& window_;
};
