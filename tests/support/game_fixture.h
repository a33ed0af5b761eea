// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/curlywink_main_form.h"
#include "app/main_form_services.h"
#include "assets/asset_pack.h"
#include "fixed_memory.h"
#include "manual_clock.h"

#include <QGraphicsObject>
#include <QImage>
#include <QTemporaryDir>

#include <vector>

// One run of the game in temporary folders:
//   <tmp>/config                 the user's configuration folder
//   <tmp>/bin                    the program's folder
//   <tmp>/share/curlywink        its resources (the pack goes here)
// with a clock that moves by hand and a machine with plenty of memory.
class GameFixture {
public:
    GameFixture();

    QString config_folder() const { return dir_.filePath(QStringLiteral("config")); }
    QString program_folder() const { return dir_.filePath(QStringLiteral("bin")); }
    QString share_folder() const { return dir_.filePath(QStringLiteral("share/curlywink")); }
    QString settings_file() const { return dir_.filePath(QStringLiteral("config/Tavenkor/Curlywink.ini")); }
    QString pack_file() const;
    QString path(const QString& name) const { return dir_.filePath(name); }

    FolderRoots roots() const { return {config_folder(), program_folder(), path(QStringLiteral("Pictures"))}; }
    // The build's own pack, with this fixture's configuration folder.
    FolderRoots roots_with_generated_pack() const;
    MainFormServices services(const FolderRoots& roots) const { return {&clock, &memory, roots}; }
    MainFormServices services() const { return services(roots()); }

    // Writes a pack into the share folder; fails the test run when it cannot.
    void WritePack(const std::vector<AssetPackEntry>& entries) const;
    // Every picture the engine start loads, each a small plain picture of its own colour,
    // plus the broken entries "not_a_picture", "empty_picture" and "cut_picture", and two
    // pictures that lie about themselves: "hair_002_big" claims 5700 x 5700, "hair_003_big"
    // has a text chunk claiming 1.5 GB.
    static std::vector<AssetPackEntry> StartPack();
    // The picture StartPack() holds under `name`, decoded.
    static QImage StartPackPicture(const std::string& name);

    // Writes a whole file (settings, fixtures); fails the test run when it cannot.
    static void WriteFile(const QString& name, const QByteArray& bytes);
    static QByteArray ReadFile(const QString& name);

    ManualClock clock;
    FixedMemory memory = FixedMemory::Megabytes(4096);

private:
    QTemporaryDir dir_;
};

// The scene item behind a control's design name, whatever its class.
QGraphicsObject* SceneObject(const CurlywinkMainForm& form, const QString& name);
