// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

// The log lines that say `words`, caught while one is alive (one at a time).
class LogLinesSaying {
public:
    explicit LogLinesSaying(QString words)
    {
        Words() = std::move(words);
        caught().clear();
        previous_ = qInstallMessageHandler(&LogLinesSaying::Catch);
    }
    ~LogLinesSaying() { qInstallMessageHandler(previous_); }
    LogLinesSaying(const LogLinesSaying&) = delete;
    LogLinesSaying& operator=(const LogLinesSaying&) = delete;

    static QStringList& caught()
    {
        static QStringList lines;
        return lines;
    }

private:
    static QString& Words()
    {
        static QString words;
        return words;
    }
    static void Catch(QtMsgType, const QMessageLogContext&, const QString& message)
    {
        if (message.contains(Words()))
            caught() << message;
    }
    QtMessageHandler previous_ = nullptr;
};
