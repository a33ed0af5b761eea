// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "assets/card_catalogue.h"

#include <QString>

class IniFile;

// The outfit the game remembers between runs, in section "SavedSettings".
// Hairstyle and dress always come back; the accessories only when the file's
// own "load_all_saved_settings" says so (the game never changes that flag).
namespace saved_settings {
inline constexpr const char* section = "SavedSettings";
}

// Turns the file's values into the start selection, checked against the catalogue.
void ReadSavedSettings(const IniFile& ini, const CardCatalogue& catalogue, ItemSelection& selection);
// Writes every choice that differs from the file; an unchanged outfit writes nothing.
void WriteSavedSettings(IniFile& ini, const CardCatalogue& catalogue, const ItemSelection& selection);

// Both steps on a file by name, as the game runs them at start and at close.
void ReadSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, ItemSelection& selection);
bool WriteSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, const ItemSelection& selection,
                            QString* error);
// The outfit saved as the game closes. Nothing without a settings file; and a
// game whose engine never started holds only placeholders, which must not
// replace the saved outfit. A failure goes to the log.
void SaveOutfitAtClose(const QString& file_name, bool engine_started, const CardCatalogue& catalogue,
                       const ItemSelection& selection);
