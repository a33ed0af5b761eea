// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/exit_reason.h"

#include "app/curlywink_main_form.h"

#include <QEvent>

ExitReason::ExitReason(CurlywinkMainForm& form) : form_(form)
{
    form_.installEventFilter(this);
}

void ExitReason::Note(const QByteArray& reason)
{
    if (noted_.isEmpty())
        noted_ = reason;
}

QByteArray ExitReason::Text() const
{
    if (!noted_.isEmpty())
        return noted_;
    if (!close_seen_ || form_.isVisible())
        return "the event loop ended with the window still open";
    // The screen as the last close request found it: only the start screen
    // and a confirmed exit question let the window close.
    switch (screen_at_close_) {
    case Screen::start:
        return close_spontaneous_ ? "the window was closed on the start screen (its close button)"
                                  : "the window was closed on the start screen (Escape)";
    case Screen::exit_question: return "the window was closed (Yes on the exit question)";
    default: return "the window was closed";
    }
}

bool ExitReason::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the window answers it: the last one is the one that closed it.
    if (watched == &form_ && event->type() == QEvent::Close) {
        close_seen_ = true;
        close_spontaneous_ = event->spontaneous();
        screen_at_close_ = form_.screen_up();
    }
    return false;
}
