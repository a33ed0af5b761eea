// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/one_game.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QLoggingCategory>
#include <QThread>
#include <QWidget>

#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStart, "curlywink.start")

namespace {

constexpr int answer_wait_ms = 3000;

// A folder only this user may write in: nobody else can put a socket of the
// same name there first, or swap the lock for one of their own.
bool OwnFolder(const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The same settings file gives the same name however its path was written.
QString NameFor(const QString& settings_file)
{
    const QFileInfo file(settings_file);
    const QString folder = file.absoluteDir().canonicalPath();
    const QString path = (folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.fileName();
    const QByteArray digest = QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha1);
    return QStringLiteral("curlywink-") + QString::fromLatin1(digest.toHex().left(16));
}

}  // namespace

OneGame::OneGame(const QString& runtime_folder, const QString& settings_file)
{
    // Nothing is saved without a settings file, so two games cannot lose anything.
    nothing_to_guard_ = settings_file.isEmpty();
    if (nothing_to_guard_)
        return;
    const QString settings_folder = QFileInfo(settings_file).absolutePath();
    const QString folder = OwnFolder(runtime_folder) ? runtime_folder
                           : OwnFolder(settings_folder) ? settings_folder
                                                        : QString();
    if (folder.isEmpty())
        return;
    const QString base = QDir(folder).filePath(NameFor(settings_file));
    lock_file_ = base + QStringLiteral(".lock");
    socket_file_ = base + QStringLiteral(".socket");
}

OneGame::~OneGame()
{
    server_.close();
}

OneGame::Start OneGame::Claim()
{
    if (lock_file_.isEmpty()) {
        if (!nothing_to_guard_)
            qCInfo(lcStart) << "No private folder for the one-game lock: a second game could start beside this one";
        return Start::unguarded;
    }
    lock_ = std::make_unique<QLockFile>(lock_file_);
    // Never stale by age, however long a child plays; only a dead owner's lock is taken over.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        const QLockFile::LockError error = lock_->error();
        lock_.reset();
        if (error == QLockFile::LockFailedError)
            return Start::another_runs;
        qCWarning(lcStart).noquote() << "The one-game lock" << lock_file_
                                     << "cannot be made: a second game could start beside this one";
        return Start::unguarded;
    }
    // Whatever socket is there is a crashed game's: the lock was free.
    QLocalServer::removeServer(socket_file_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(socket_file_))
        qCWarning(lcStart).noquote() << "A second start cannot bring this game to the front:" << server_.errorString();
    connect(&server_, &QLocalServer::newConnection, this, &OneGame::TakeConnections);
    return Start::first;
}

bool OneGame::AskToComeForward()
{
    // The running game may still be between taking the lock and listening.
    const QDeadlineTimer deadline(answer_wait_ms);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socket_file_);
        if (socket.waitForConnected(int(deadline.remainingTime()))) {
            socket.write("come forward\n");
            const bool sent = socket.waitForBytesWritten(int(deadline.remainingTime()));
            socket.disconnectFromServer();
            if (sent)
                return true;
        }
        QThread::msleep(50);
    }
    qCWarning(lcStart) << "The game that runs did not answer; this start ends all the same";
    return false;
}

void OneGame::BringForwardOnAsk(QWidget& window)
{
    connect(this, &OneGame::AnotherStartAsked, &window, [&window] { BringToFront(window); });
}

void OneGame::TakeConnections()
{
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // The connection is the whole message; nothing it says is read.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        socket->disconnectFromServer();
        qCInfo(lcStart) << "Another start: this game comes to the front";
        emit AnotherStartAsked();
    }
}

void BringToFront(QWidget& window)
{
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.show();
    window.raise();
    window.activateWindow();
}
