// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/one_game.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

// The socket's address; false when the path is too long for one.
bool AddressOf(const QString& socket_file, sockaddr_un& address)
{
    const QByteArray path = QFile::encodeName(socket_file);
    address = {};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || std::size_t(path.size()) >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    return true;
}

QString LastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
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
    asked_.reset();
    if (server_ >= 0)
        ::close(server_);
    // The lock file stays: taking it away could let a third start lock a new
    // file while a second still holds the old one.
    if (lock_ >= 0)
        ::close(lock_);
}

OneGame::Start OneGame::Claim()
{
    if (lock_file_.isEmpty()) {
        if (!nothing_to_guard_)
            qCInfo(lcStart) << "No private folder for the one-game lock: a second game could start beside this one";
        return Start::unguarded;
    }
    // A file lock goes with its owner: a crashed game's lock is free at once.
    lock_ = ::open(QFile::encodeName(lock_file_).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock_ >= 0 && ::flock(lock_, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock_);
        lock_ = -1;
        if (error == EWOULDBLOCK)
            return Start::another_runs;
        errno = error;
    }
    if (lock_ < 0) {
        qCWarning(lcStart).noquote() << QStringLiteral("The one-game lock %1 cannot be made (%2): a second game could start beside this one")
                                            .arg(lock_file_, LastError());
        return Start::unguarded;
    }
    // Whatever socket is there is a crashed game's: the lock was free.
    sockaddr_un address;
    const QByteArray socket_path = QFile::encodeName(socket_file_);
    ::unlink(socket_path.constData());
    bool listening = false;
    if (AddressOf(socket_file_, address)) {
        server_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        listening = server_ >= 0 && ::bind(server_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                    ::chmod(socket_path.constData(), 0600) == 0 && ::listen(server_, 8) == 0;
    } else {
        errno = ENAMETOOLONG;
    }
    if (!listening) {
        qCWarning(lcStart).noquote() << "A second start cannot bring this game to the front:" << LastError();
        if (server_ >= 0)
            ::close(server_);
        server_ = -1;
        return Start::first;
    }
    asked_ = std::make_unique<QSocketNotifier>(server_, QSocketNotifier::Read);
    connect(asked_.get(), &QSocketNotifier::activated, this, &OneGame::TakeConnections);
    return Start::first;
}

bool OneGame::AskToComeForward()
{
    // The running game may still be between taking the lock and listening.
    const QDeadlineTimer deadline(answer_wait_ms);
    sockaddr_un address;
    if (AddressOf(socket_file_, address)) {
        while (!deadline.hasExpired()) {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            // The connection is the whole message; the line says what it is for.
            const bool sent = socket >= 0 &&
                              ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                              ::send(socket, "come forward\n", 13, MSG_NOSIGNAL) == 13;
            if (socket >= 0)
                ::close(socket);
            if (sent)
                return true;
            QThread::msleep(50);
        }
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
    int socket;
    while ((socket = ::accept4(server_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0) {
        // The connection is the whole message; nothing it says is read.
        ::close(socket);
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
