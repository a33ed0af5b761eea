#include "settings/saved_settings.h"

#include "settings/ini_file.h"

namespace {

using saved_settings::section;

// An accessory's saved number to its start card; -1 for none.
int ReadAccessory(const IniFile& ini, const char* key, int count, int start_index, int kind,
                  const CardCatalogue& catalogue, bool load_all, int& saved)
{
    int n = ini.ReadInteger(section, key, -1);
    saved = n;
    if (n == -1)
        return -1;
    if (n < 1 || n > count)
        n = 1;
    int card = n + start_index;
    if (catalogue.KindOf(card) != kind)
        card = -1;
    if (card != -1 && !load_all)
        card = -1;
    return card;
}

void WriteAccessory(IniFile& ini, const char* key, int selected_card, int start_index)
{
    const int in_file = ini.ReadInteger(section, key, -1);
    if (selected_card == -1) {
        if (in_file != -1)
            ini.WriteInteger(section, key, -1);
    } else if (selected_card - start_index != in_file) {
        ini.WriteInteger(section, key, selected_card - start_index);
    }
}

}  // namespace

void ReadSavedSettings(const IniFile& ini, const CardCatalogue& c, ItemSelection& s)
{
    s.load_all_saved_settings = ini.ReadBool(section, "load_all_saved_settings", false);

    int n = ini.ReadInteger(section, "selected_hairstyle", s.default_hairstyle);
    s.saved_hairstyle = n;
    int card;
    if (n == -1) {
        card = s.default_hairstyle + c.hairstyles_start_index;
    } else {
        if (n < 1 || n > c.number_of_hairstyles)
            n = 1;
        card = n + c.hairstyles_start_index;
    }
    if (c.KindOf(card) != kind_hairstyle)
        card = s.default_hairstyle + c.hairstyles_start_index;
    s.selected_hairstyle_card = card;

    const bool all = s.load_all_saved_settings;
    s.selected_mask_card = ReadAccessory(ini, "selected_mask", c.number_of_masks, c.masks_start_index, kind_mask, c,
                                         all, s.saved_mask);
    s.previous_mask_card = s.selected_mask_card;
    s.selected_makeup_card = ReadAccessory(ini, "selected_makeup", c.number_of_makeups, c.makeups_start_index,
                                           kind_makeup, c, all, s.saved_makeup);
    s.previous_makeup_card = s.selected_makeup_card;
    s.selected_hat_card =
        ReadAccessory(ini, "selected_hat", c.number_of_hats, c.hats_start_index, kind_hat, c, all, s.saved_hat);
    s.previous_hat_card = s.selected_hat_card;
    s.selected_earrings_card = ReadAccessory(ini, "selected_earrings", c.number_of_earrings, c.earrings_start_index,
                                             kind_earrings, c, all, s.saved_earrings);
    s.previous_earrings_card = s.selected_earrings_card;
    s.selected_necklace_card = ReadAccessory(ini, "selected_necklace", c.number_of_necklaces,
                                             c.necklaces_start_index, kind_necklace, c, all, s.saved_necklace);
    s.previous_necklace_card = s.selected_necklace_card;

    n = ini.ReadInteger(section, "selected_dress", s.default_dress);
    s.saved_dress = n;
    if (n == -1) {
        card = s.default_dress + c.dresses_start_index;
    } else {
        if (n < 1 || n > c.number_of_dresses)
            n = 1;
        card = n + c.dresses_start_index;
    }
    s.selected_dress_card = card;
}

void WriteSavedSettings(IniFile& ini, const CardCatalogue& c, const ItemSelection& s)
{
    if (s.load_all_saved_settings != ini.ReadBool(section, "load_all_saved_settings", false))
        ini.WriteBool(section, "load_all_saved_settings", s.load_all_saved_settings);
    const int hairstyle = s.selected_hairstyle_card - c.hairstyles_start_index;
    if (hairstyle != ini.ReadInteger(section, "selected_hairstyle", -1))
        ini.WriteInteger(section, "selected_hairstyle", hairstyle);
    WriteAccessory(ini, "selected_mask", s.selected_mask_card, c.masks_start_index);
    WriteAccessory(ini, "selected_makeup", s.selected_makeup_card, c.makeups_start_index);
    WriteAccessory(ini, "selected_hat", s.selected_hat_card, c.hats_start_index);
    WriteAccessory(ini, "selected_earrings", s.selected_earrings_card, c.earrings_start_index);
    WriteAccessory(ini, "selected_necklace", s.selected_necklace_card, c.necklaces_start_index);
    const int dress = s.selected_dress_card - c.dresses_start_index;
    if (dress != ini.ReadInteger(section, "selected_dress", -1))
        ini.WriteInteger(section, "selected_dress", dress);
}

void ReadSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, ItemSelection& selection)
{
    const IniFile ini(file_name);
    ReadSavedSettings(ini, catalogue, selection);
}

bool WriteSavedSettingsFile(const QString& file_name, const CardCatalogue& catalogue, const ItemSelection& selection,
                            QString* error)
{
    IniFile ini(file_name);
    WriteSavedSettings(ini, catalogue, selection);
    return ini.UpdateFile(error);
}
