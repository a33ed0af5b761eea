// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>

// However the game ends, it says why in one line on stderr, which the
// session's journal keeps, beginning with the game's name and version:
//   "Curlywink 1.0.0: ended: the window was closed (Yes on the exit question)"
//   "Curlywink 1.0.0: crashed: SIGSEGV (Segmentation fault), address 0x0, thread 4242 "curlywink-audio""
// A crash (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL) and the other signals
// that end a program without asking are answered from a handler that does
// only what is safe there: it writes its line and, for a crash, a short
// trace, and lets the signal go on to end the process as it would have (a
// sanitizer's own report still comes). Nothing is saved on a crash: the last
// saved outfit stays as it was written.
// Qt's fatal messages, an exception nobody caught, and exit() called inside a
// library (the display going away) are said too; when Qt says the display's
// connection broke, the program ends through exit() on the game's thread, so
// the save at exit runs on Wayland as on X11. One log per process, for its
// whole life: a crash while the program ends is still told.
namespace exit_log {

// First thing in main, before Qt is made, so Qt's own fatal messages are caught.
void Install(const char* name_and_version);
// The game ends now, for this reason: the first reason said is the one written.
void Ended(const QByteArray& reason);
// Whether a reason has been written.
bool Said();
// "SIGTERM", "SIGHUP", ...
QByteArray SignalName(int signal_number);

}  // namespace exit_log
