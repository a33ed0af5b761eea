// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/saved_settings.h"

#include "assets/item_categories.h"
#include "settings/ini_file.h"

#include <QLoggingCategory>

#include <algorithm>
#include <vector>

// Turns the numbers kept in the settings file into card indexes of the catalogue, and back. A file
// number counts from 1 within its category, so card = number + start index: with a start index of
// 40, number 3 is card 43, and writing 43 gives 3 again. Reading fills the selection category by
// category; writing compares each choice with the file first, because any write marks the IniFile
// as changed and makes UpdateFile rewrite it.
Q_LOGGING_CATEGORY(lcSettings, "curlywink.settings")

namespace {

using saved_settings::section;

// An accessory's saved number to its start card; -1 for none.
int ReadAccessory(const IniFile& ini, const char* key, int count, int start_index, int kind,
                  const CardCatalogue& catalogue, bool load_all, int& saved)
{
    int n = ini.ReadInteger(section, key, -1);
    // The number is kept as the file gave it, before any correction: with 5 items, a 9 leaves 9
    // here while the card comes from 1.
    saved = n;
    if (n == -1)
        return -1;
    if (n < 1 || n > count)
        n = 1;
    int card = n + start_index;
    // With a count of 0 the number above still becomes 1, and the card may then belong to another
    // category; the kind check turns that into none.
    if (catalogue.KindOf(card) != kind)
        card = -1;
    if (card != -1 && !load_all)
        card = -1;
    return card;
}

void WriteAccessory(IniFile& ini, const char* key, int selected_card, int start_index)
{
    // A missing key reads as -1, the same as no accessory, so choosing none adds no key to the
    // file.
    const int in_file = ini.ReadInteger(section, key, -1);
    if (selected_card == -1) {
        if (in_file != -1)
            ini.WriteInteger(section, key, -1);
    } else if (selected_card - start_index != in_file) {
        ini.WriteInteger(section, key, selected_card - start_index);
    }
}

}  // namespace

namespace {

// The hairstyle and the dress are always worn: a missing key gives the default,
// a number out of range the first item.
int ReadWorn(const IniFile& ini, const ItemCategory& category, const CardCatalogue& c, int default_number,
             int& saved)
{
    int n = ini.ReadInteger(section, category.ini_key, default_number);
    saved = n;
    // Only -1 gives the default here; 0 or a number above the count becomes 1.
    if (n == -1)
        return default_number + c.*category.start_index;
    if (n < 1 || n > c.*category.count)
        n = 1;
    return n + c.*category.start_index;
}

// The categories in the order their keys are written.
std::vector<const ItemCategory*> CategoriesInFileOrder()
{
    std::vector<const ItemCategory*> order;
    for (const ItemCategory& category : ItemCategories())
        order.push_back(&category);
    // New keys go after the section's last entry, so this order decides how they stand in a fresh
    // file; keys already there keep their lines.
    std::sort(order.begin(), order.end(),
              [](const ItemCategory* a, const ItemCategory* b) { return a->ini_order < b->ini_order; });
    return order;
}

}  // namespace

void ReadSavedSettings(const IniFile& ini, const CardCatalogue& c, ItemSelection& s)
{
    // Must be read before the loop, which passes the flag to each accessory.
    s.load_all_saved_settings = ini.ReadBool(section, "load_all_saved_settings", false);
    for (const ItemCategory& category : ItemCategories()) {
        int& selected = s.*category.selected_card;
        int& saved = s.*category.saved;
        if (category.accessory) {
            selected = ReadAccessory(ini, category.ini_key, c.*category.count, c.*category.start_index,
                                     category.kind, c, s.load_all_saved_settings, saved);
            s.*category.previous_card = selected;
        } else if (category.kind == kind_hairstyle) {
            selected = ReadWorn(ini, category, c, s.default_hairstyle, saved);
            if (c.KindOf(selected) != kind_hairstyle)
                selected = s.default_hairstyle + c.hairstyles_start_index;
        } else {
            selected = ReadWorn(ini, category, c, s.default_dress, saved);
        }
    }
}

void WriteSavedSettings(IniFile& ini, const CardCatalogue& c, const ItemSelection& s)
{
    if (s.load_all_saved_settings != ini.ReadBool(section, "load_all_saved_settings", false))
        ini.WriteBool(section, "load_all_saved_settings", s.load_all_saved_settings);
    for (const ItemCategory* category : CategoriesInFileOrder()) {
        const int selected = s.*category->selected_card;
        if (category->accessory) {
            // For the hairstyle and the dress below, -1 stands for a missing key, so even a
            // default choice is written the first time.
            WriteAccessory(ini, category->ini_key, selected, c.*category->start_index);
        } else if (const int number = selected - c.*category->start_index;
                   number != ini.ReadInteger(section, category->ini_key, -1)) {
            ini.WriteInteger(section, category->ini_key, number);
        }
    }
}

void ReadSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, ItemSelection& selection)
{
    const IniFile ini(file_name);
    if (!ini.read_error().isEmpty())
        qCWarning(lcSettings).noquote() << "The saved outfit is not read:" << ini.read_error();
    ReadSavedSettings(ini, catalogue, selection);
}

bool WriteSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, const ItemSelection& selection,
                            QString* error)
{
    // The file is read afresh, so lines edited while the game ran are kept, and choices are
    // compared with what it holds now.
    IniFile ini(file_name);
    WriteSavedSettings(ini, catalogue, selection);
    return ini.UpdateFile(error);
}

void SaveOutfitAtClose(const QString& file_name, bool engine_started, const CardCatalogue& catalogue,
                       const ItemSelection& selection)
{
    if (file_name.isEmpty() || !engine_started)
        return;
    QString error;
    if (!WriteSavedSettingsFile(file_name, catalogue, selection, &error))
        qWarning("Curlywink: the outfit could not be saved: %s", qPrintable(error));
}
