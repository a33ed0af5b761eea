// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_keys.h"

WindowKeyCommand CommandForKey(int key, Qt::KeyboardModifiers modifiers, bool auto_repeat)
{
    // The keypad flag says where a key sits, not what was pressed with it.
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    if (key == Qt::Key_Escape)
        return WindowKeyCommand::close;
    if (auto_repeat)
        return WindowKeyCommand::none;
    if (key == Qt::Key_F11 && held == Qt::NoModifier)
        return WindowKeyCommand::full_screen;
    if (key == Qt::Key_S && held == Qt::ControlModifier)
        return WindowKeyCommand::save_picture;
    return WindowKeyCommand::none;
}

Qt::WindowStates ToggledFullScreen(Qt::WindowStates states)
{
    return (states ^ Qt::WindowFullScreen) & ~Qt::WindowMinimized;
}

void FullScreenSwitch::Toggle()
{
    window_.setWindowState(ToggledFullScreen(window_.windowState()));
}
