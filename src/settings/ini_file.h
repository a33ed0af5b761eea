// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <memory>
#include <string>

// One INI file, read whole when opened and written back atomically. Writing
// changes only the lines of the keys written (a new key goes after its
// section's last key, a new section at the end); every other line, notes,
// blank lines, other sections and text that is no setting at all, goes back
// byte for byte, in the file's own line breaks and encoding (UTF-8, with or
// without its mark, or UTF-16 with its mark). Section and key names are read
// without regard to case; of a key given twice the last counts. A header
// that never closes ("[SavedSettings") stays as the file's own text, and the
// keys under it belong to no section until the next header.
//
// A missing file reads as empty. A file that is there but cannot be read
// whole (no permission, not a regular file, far too large) or is not text
// (control characters, broken UTF-16, UTF-32) also reads as empty, but is
// never written over: what a player or a parent put in it must not be
// replaced by the defaults.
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
    // Why the file was not read, or empty when it was read whole (or is missing).
    const QString& read_error() const { return read_error_; }
    // Writes the file if anything was written; an unchanged file is not touched,
    // and neither is one that could not be read.
    bool UpdateFile(QString* error);

    // A settings file is a few lines; anything larger is not ours.
    static constexpr qint64 kMaxFileBytes = 1 << 20;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString file_name_;
    QString read_error_;
    bool changed_ = false;
};

// A 32-bit decimal integer with an optional sign, or nothing.
bool ParseIniInteger(const std::string& text, int* value);
