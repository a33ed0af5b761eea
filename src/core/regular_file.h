// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Every file the game reads goes through here. Only a regular file is opened,
// and the check is made on the opened file itself: a FIFO, a device such as
// /dev/zero, a folder or a file larger than the caller's bound is refused
// before anything is read, and opening never waits on the other end of a pipe.
enum class FileOpening {
    opened,
    missing,      // no such file: the only case a caller may treat as "nothing saved yet"
    not_regular,  // a folder, FIFO, socket or device
    too_large,
    unreadable,  // it is there, but cannot be opened or read (permissions, I/O error)
};

// A short reason for a log line or the callout ("is not a regular file").
QString FileOpeningText(FileOpening result);

// Opens `path` for reading into `file` (which then owns the descriptor).
FileOpening OpenRegularFile(const QString& path, qint64 max_bytes, QFile& file);

// The same, as a raw descriptor for libraries that take one; -1 unless opened.
// The caller closes it.
int OpenRegularFileDescriptor(const QString& path, qint64 max_bytes, FileOpening* result);

// Reads the whole file, at most `max_bytes`; a file that grows past the bound
// while it is read is refused too.
FileOpening ReadRegularFile(const QString& path, qint64 max_bytes, QByteArray* bytes);

// Replaces `path` with `bytes` atomically: written unbuffered so a full disk
// shows at the write that hit it, flushed to disk, and renamed over the old
// file only when all of it is there. On any failure the old file stays as it
// was and `error` says why.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error);
