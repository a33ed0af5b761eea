// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini_file.h"

#include "core/decimal.h"
#include "core/regular_file.h"


// The header is header-only; this is the one place that compiles its body.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

struct IniFile::Impl {
    CSimpleIniA ini{false, false, false};
    Impl() { ini.SetSpaces(false); }  // key=value, as the file has always been written
};

bool ParseIniInteger(const std::string& text, int* value)
{
    const std::optional<std::int32_t> parsed = ParseDecimal(text);
    if (parsed)
        *value = *parsed;
    return parsed.has_value();
}

IniFile::IniFile(const QString& file_name) : impl_(std::make_unique<Impl>()), file_name_(file_name)
{
    if (file_name.isEmpty())
        return;
    QByteArray bytes;
    const FileOpening opening = ReadRegularFile(file_name, kMaxFileBytes, &bytes);
    if (opening == FileOpening::missing)
        return;
    if (opening != FileOpening::opened) {
        read_error_ = QStringLiteral("the settings file %1 %2").arg(file_name, FileOpeningText(opening));
        return;
    }
    // The parser stops at a NUL byte; read past it as a line break, so the
    // keys and notes after it are neither lost now nor when the file is written.
    bytes.replace('\0', '\n');
    if (impl_->ini.LoadData(bytes.constData(), size_t(bytes.size())) < 0) {
        impl_->ini.Reset();
        read_error_ = QStringLiteral("the settings file %1 cannot be parsed").arg(file_name);
    }
}

IniFile::~IniFile() = default;

int IniFile::ReadInteger(const char* section, const char* key, int fallback) const
{
    const char* text = impl_->ini.GetValue(section, key, nullptr);
    int value = 0;
    if (!text || !ParseIniInteger(text, &value))
        return fallback;
    return value;
}

bool IniFile::ReadBool(const char* section, const char* key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteInteger(const char* section, const char* key, int value)
{
    impl_->ini.SetValue(section, key, std::to_string(value).c_str());
    changed_ = true;
}

void IniFile::WriteBool(const char* section, const char* key, bool value)
{
    WriteInteger(section, key, value ? 1 : 0);
}

bool IniFile::UpdateFile(QString* error)
{
    if (!changed_)
        return true;
    if (file_name_.isEmpty()) {
        *error = QStringLiteral("no settings file");
        return false;
    }
    if (!read_error_.isEmpty()) {
        *error = read_error_ + QStringLiteral("; it is left as it is");
        return false;
    }
    std::string text;
    if (impl_->ini.Save(text) < 0) {
        *error = QStringLiteral("cannot serialise the settings");
        return false;
    }
    if (!WriteFileAtomically(file_name_, QByteArray::fromStdString(text), error))
        return false;
    changed_ = false;
    return true;
}
