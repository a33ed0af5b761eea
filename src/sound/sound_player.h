// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// Why a sound could not be loaded: shown to the player as
// class_name + " " + message.
struct SoundError {
    QString class_name;
    QString message;
    QString Text() const { return class_name + QLatin1Char(' ') + message; }
};

enum class PlayerState { Stopped, Playing };

// A media player for one sound file. Times are in 100 ns units. A player that
// reaches the end of its sound stops there.
class SoundPlayer {
public:
    static constexpr qint64 kUnitsPerSecond = 10'000'000;
    static constexpr qint64 kUnitsPerMs = 10'000;

    virtual ~SoundPlayer() = default;

    // Loads the file (once per name). A file that cannot be loaded leaves the
    // player silent and stopped; the failure is kept for TakeError().
    virtual void SetFileName(const QString& file_name) = 0;
    virtual QString FileName() const = 0;
    virtual qint64 CurrentTime() const = 0;
    virtual void SetCurrentTime(qint64 time) = 0;
    virtual qint64 Duration() const = 0;
    virtual double Volume() const = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual PlayerState State() const = 0;
    // Whether the file is still on its way (its length and any load failure are not known yet).
    virtual bool Loading() const = 0;
    // The load failure of the current file, handed out once.
    virtual std::optional<SoundError> TakeError() = 0;
};
