// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>
#include <string>

// One INI file, read whole when opened (a missing or unreadable file reads as
// empty) and written back atomically, keeping the order of keys and comments.
class IniFile {
public:
    explicit IniFile(const QString& file_name);
    ~IniFile();
    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    // The integer under section/key, or `fallback` when it is missing or not a 32-bit decimal integer.
    int ReadInteger(const char* section, const char* key, int fallback) const;
    bool ReadBool(const char* section, const char* key, bool fallback) const;
    void WriteInteger(const char* section, const char* key, int value);
    void WriteBool(const char* section, const char* key, bool value);

    bool changed() const { return changed_; }
    // Writes the file if anything was written; an unchanged file is not touched.
    bool UpdateFile(QString* error);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString file_name_;
    bool changed_ = false;
};

// A 32-bit decimal integer with an optional sign, or nothing.
bool ParseIniInteger(const std::string& text, int* value);
