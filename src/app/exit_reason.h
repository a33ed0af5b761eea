// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/screen_machine.h"

#include <QByteArray>
#include <QObject>

class CurlywinkMainForm;

// Why the game's event loop ended, in the words of the exit log: a signal or
// the session, as noted when they came, or else how the window was last
// closed (on the start screen by Escape or by its close button, or by Yes on
// the exit question), read from the close events it is sent.
class ExitReason final : public QObject {
public:
    explicit ExitReason(CurlywinkMainForm& form);

    // The first reason noted is the one kept.
    void Note(const QByteArray& reason);
    QByteArray Text() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    CurlywinkMainForm& form_;
    QByteArray noted_;
    bool close_seen_ = false;
    bool close_spontaneous_ = false;
    Screen screen_at_close_ = Screen::start;
};
