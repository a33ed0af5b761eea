// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/game_folders.h"

#include "assets/asset_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>

namespace {

// Finds the game's folders in two steps: SystemFolderRoots asks the system for the roots, and
// DeriveGameFolders turns roots, real or made up, into full names. An empty config root passes
// through as empty settings names, which OneGame takes as nothing to guard. DeriveGameFolders must
// keep working without a QCoreApplication, because main first calls it before making one.
Q_LOGGING_CATEGORY(lcFolders, "curlywink.app")

// The user's home when HOME names one: an absolute path to a folder that is
// there, and not the root. Without one Qt would put the settings in
// /.config and the pictures in /Pictures.
bool HomeIsUsable()
{
    const QString home = qEnvironmentVariable("HOME");
    if (home.isEmpty() || !QDir::isAbsolutePath(home))
        return false;
    // Cleaned before the root test, so "/home/.." becomes "/" and is refused too.
    const QString clean = QDir::cleanPath(home);
    return clean != QStringLiteral("/") && QFileInfo(clean).isDir();
}

}  // namespace

FolderRoots SystemFolderRoots()
{
    FolderRoots roots;
    roots.program_folder = QCoreApplication::applicationDirPath();
    if (!HomeIsUsable()) {
        qCWarning(lcFolders) << "No home folder (HOME is not set to one): the outfit is not saved and Ctrl+S keeps"
                                " no picture";
        // The program folder is already set, so the game still finds its resources.
        return roots;
    }
    roots.config_folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    roots.pictures_folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return roots;
}

GameFolders DeriveGameFolders(const FolderRoots& roots)
{
    GameFolders folders;
    if (!roots.config_folder.isEmpty())
        folders.settings_folder = QDir(roots.config_folder).filePath(QStringLiteral("Tavenkor"));
#ifdef Q_OS_MACOS
    folders.resources_folder = QDir::cleanPath(roots.program_folder + QStringLiteral("/../Resources"));
#else
    // "/usr/bin" gives "/usr/share/curlywink". main compares the pack name as text with its
    // earlier one, so both need this same cleaning.
    folders.resources_folder = QDir::cleanPath(roots.program_folder + QStringLiteral("/../share/curlywink"));
#endif
    // mkpath also succeeds when the folder is already there, so repeated calls give the same
    // names. On failure settings_folder stays filled: test settings_file_name instead.
    if (!folders.settings_folder.isEmpty() && QDir().mkpath(folders.settings_folder))
        folders.settings_file_name = QDir(folders.settings_folder).filePath(QStringLiteral("Curlywink.ini"));
    folders.pack_file_name = QDir(folders.resources_folder).filePath(QString::fromLatin1(asset_name::pack_file_name));
    folders.sounds_folder = QDir(folders.resources_folder).filePath(QStringLiteral("sounds"));
    folders.privacy_policy_html_file_name =
        QDir(folders.resources_folder).filePath(QStringLiteral("Curlywink_privacy_policy.html"));
    return folders;
}
