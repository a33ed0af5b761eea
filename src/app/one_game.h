// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QSocketNotifier;
class QWidget;

// One game per settings file. Two games at once each write the outfit they
// hold over the other's save, so a second start (a double click is enough)
// brings the running window to the front and ends. The first game holds a
// lock for its whole run and listens on a local socket beside it, both named
// after the settings file, in the user's runtime folder (XDG_RUNTIME_DIR) or,
// when that is missing or others may write in it, in the settings folder.
// A lock and a socket left behind by a game that crashed are taken over.
// Plain file locks and sockets: the start does not wait for a network library.
class OneGame final : public QObject {
    Q_OBJECT

public:
    enum class Start {
        first,         // this is the game: the lock is held until this object goes
        another_runs,  // a live game holds the lock
        unguarded,     // nowhere to keep a lock (no settings file, no private folder): the game runs anyway
    };

    OneGame(const QString& runtime_folder, const QString& settings_file);
    ~OneGame() override;
    OneGame(const OneGame&) = delete;
    OneGame& operator=(const OneGame&) = delete;

    Start Claim();
    // In a second start: tells the running game to come to the front; false
    // when it did not answer within a few seconds.
    bool AskToComeForward();
    // In the first game: each later start brings `window` to the front.
    void BringForwardOnAsk(QWidget& window);

    // Where the lock and the socket are ("" when unguarded); for the log and tests.
    const QString& lock_file() const { return lock_file_; }
    const QString& socket_file() const { return socket_file_; }

signals:
    void AnotherStartAsked();

private:
    void TakeConnections();

    bool nothing_to_guard_ = false;
    QString lock_file_;
    QString socket_file_;
    int lock_ = -1;    // the lock file, locked while open
    int server_ = -1;  // the listening socket
    std::unique_ptr<QSocketNotifier> asked_;
};

// Shows the window, out of the task bar if it was minimised, raised and asked for the focus.
void BringToFront(QWidget& window);
