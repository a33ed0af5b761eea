// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QString>

#include <future>
#include <string>

// The start screen's first frame waits for its background, the largest
// decode of the start: begun on a thread of its own as the program starts,
// it runs beside Qt's own start instead of after it. The pack is read
// separately here; the window still opens it itself and says what is wrong
// with it, and a picture that cannot be read here comes back null, to be
// decoded the usual way.
class StartPictureAhead {
public:
    StartPictureAhead(QString pack_file, std::string name);
    // Waits for the decode, if it was never taken.
    ~StartPictureAhead() = default;
    StartPictureAhead(const StartPictureAhead&) = delete;
    StartPictureAhead& operator=(const StartPictureAhead&) = delete;

    const std::string& name() const { return name_; }
    // Waits for the decode; the picture once, null afterwards.
    QImage Take();

private:
    std::string name_;
    std::future<QImage> picture_;
};
