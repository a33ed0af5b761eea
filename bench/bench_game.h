// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/curlywink_main_form.h"
#include "support/game_probe.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

// The benches' game: the build's own pack and sounds, a settings folder of its own.
inline FolderRoots BenchFolders(const QTemporaryDir& config)
{
    return FolderRoots{config.path(), QFileInfo(CURLYWINK_BENCH_SHARE_DIR "/../../bin").absoluteFilePath(),
                       config.filePath("Pictures")};
}

// The window at 1920 x 1080, past the start screen and the hint, drawn once.
inline void EnterPlayAt1080(CurlywinkMainForm& form, GameProbe& probe)
{
    form.resize(1920, 1080);
    form.show();
    probe.start_screen().StartImageClick();
    probe.hint().End();
    form.viewport()->grab();
}

// The next frame as the game draws it: the scene's changes are collected and
// only the changed part of the window is painted.
inline void NextFrame()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}
