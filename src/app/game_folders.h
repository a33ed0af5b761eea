// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The folders and files the game reads and writes, derived once at start.
struct GameFolders {
    QString settings_folder;
    QString settings_file_name;  // empty when the settings folder could not be created
    QString resources_folder;
    QString pack_file_name;  // the asset pack, in the resources folder
    QString sounds_folder;
    QString privacy_policy_html_file_name;
};

// Where the folders are rooted. The real game uses the user's configuration
// folder and the folder beside the program; tests pass temporary folders.
struct FolderRoots {
    QString config_folder;   // holds "Tavenkor/Curlywink.ini"
    QString program_folder;  // the folder of the executable
    QString pictures_folder; // the user's Pictures folder, where a saved doll picture goes
};

// The real folders. Without a usable home (HOME unset, empty, relative, "/"
// or no folder) it logs one line and gives no settings and no Pictures
// folder: nothing is saved, and no folder is made outside a home.
FolderRoots SystemFolderRoots();

// Builds the folder names and creates the settings folder with its parents;
// only when that works is settings_file_name set.
GameFolders DeriveGameFolders(const FolderRoots& roots);
