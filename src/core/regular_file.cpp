// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/regular_file.h"

#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

QString FileOpeningText(FileOpening result)
{
    switch (result) {
    case FileOpening::opened: return QStringLiteral("opened");
    case FileOpening::missing: return QStringLiteral("is missing");
    case FileOpening::not_regular: return QStringLiteral("is not a regular file");
    case FileOpening::too_large: return QStringLiteral("is too large");
    case FileOpening::unreadable: return QStringLiteral("cannot be read");
    }
    return {};
}

int OpenRegularFileDescriptor(const QString& path, qint64 max_bytes, FileOpening* result)
{
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; it is
    // then refused below like any other file that is not regular.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        *result = errno == ENOENT || errno == ENOTDIR ? FileOpening::missing
                  : errno == EISDIR                   ? FileOpening::not_regular
                                                      : FileOpening::unreadable;
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        *result = FileOpening::unreadable;
    } else if (!S_ISREG(info.st_mode)) {
        *result = FileOpening::not_regular;
    } else if (info.st_size > max_bytes) {
        *result = FileOpening::too_large;
    } else {
        // Ordinary blocking reads from here on.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != -1) {
            *result = FileOpening::opened;
            return fd;
        }
        *result = FileOpening::unreadable;
    }
    ::close(fd);
    return -1;
}

FileOpening OpenRegularFile(const QString& path, qint64 max_bytes, QFile& file)
{
    FileOpening result = FileOpening::unreadable;
    const int fd = OpenRegularFileDescriptor(path, max_bytes, &result);
    if (fd < 0)
        return result;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileOpening::unreadable;
    }
    return FileOpening::opened;
}

FileOpening ReadRegularFile(const QString& path, qint64 max_bytes, QByteArray* bytes)
{
    QFile file;
    const FileOpening result = OpenRegularFile(path, max_bytes, file);
    if (result != FileOpening::opened)
        return result;
    // One byte more than allowed tells a file that grew since it was opened.
    QByteArray data = file.read(max_bytes + 1);
    if (file.error() != QFileDevice::NoError)
        return FileOpening::unreadable;
    if (data.size() > max_bytes)
        return FileOpening::too_large;
    *bytes = std::move(data);
    return FileOpening::opened;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    // Unbuffered: Qt's commit() does not notice a failed final flush of its
    // buffer and would rename a short file over the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            *error = file.errorString();
            file.cancelWriting();
            return false;
        }
        done += written;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
