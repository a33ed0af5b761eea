// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings/ini_file.h"

#include "core/decimal.h"
#include "core/regular_file.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringEncoder>

#include <vector>

namespace {

enum class Encoding { plain, utf8_with_mark, utf16_le, utf16_be };

const QByteArray utf8_mark("\xEF\xBB\xBF");
const QByteArray utf16_le_mark("\xFF\xFE");
const QByteArray utf16_be_mark("\xFE\xFF");

struct Line {
    QByteArray text;    // without its line break
    QByteArray ending;  // CR LF, LF, CR, a NUL, or nothing after the last line
};

enum class Kind { other, section, broken_section, entry };

// One line as the game reads it: a section header, a key with its value, or
// anything else (blank, a note, text that is no setting), which stays as it is.
struct Parsed {
    Kind kind = Kind::other;
    QByteArrayView name;      // the section's or the key's, without the spaces around it
    qsizetype value_at = 0;   // an entry's value begins here
    QByteArrayView value;
};

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

QByteArrayView Trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

Parsed Parse(const QByteArray& text)
{
    Parsed line;
    const QByteArrayView trimmed = Trimmed(text);
    if (trimmed.isEmpty() || trimmed[0] == ';' || trimmed[0] == '#')
        return line;
    if (trimmed[0] == '[') {
        const qsizetype close = trimmed.indexOf(']');
        line.kind = close < 0 ? Kind::broken_section : Kind::section;
        if (close > 0)
            line.name = Trimmed(trimmed.sliced(1, close - 1));
        return line;
    }
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return line;
    line.name = Trimmed(QByteArrayView(text).first(equals));
    if (line.name.isEmpty())
        return line;
    line.kind = Kind::entry;
    line.value_at = equals + 1;
    while (line.value_at < text.size() && IsBlank(text[line.value_at]))
        ++line.value_at;
    line.value = Trimmed(QByteArrayView(text).sliced(line.value_at));
    return line;
}

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A control character other than a tab or a line break: what a binary file,
// or text in an encoding the game does not know, is made of. A NUL passes
// (it reads as a line break): a file cut short by a crash ends in them.
bool HasControlCharacters(QByteArrayView text)
{
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r' && byte != 0) || byte == 0x7F)
            return true;
    }
    return false;
}

}  // namespace

struct IniFile::Impl {
    Encoding encoding = Encoding::plain;
    std::vector<Line> lines;
    QByteArray new_line = "\n";

    // False when the bytes are not text the game can read.
    bool Load(const QByteArray& bytes);
    QByteArray Save() const;

    // The line that holds the key in the section (the last, as a reader takes it), or -1.
    int Find(const char* section, const char* key) const;
    // Where a new key of the section goes: after the section's last entry (or
    // its header), or -1 when the file has no such section.
    int NewKeyAt(const char* section) const;
    void Set(const char* section, const char* key, const QByteArray& value);

    // Calls `line(index, parsed, in_section)` for each line, knowing the section it is in.
    template <typename LineFn>
    void Walk(const char* section, LineFn&& line) const
    {
        bool inside = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Parsed parsed = Parse(lines[i].text);
            if (parsed.kind == Kind::section)
                inside = SameName(parsed.name, section);
            else if (parsed.kind == Kind::broken_section)
                inside = false;  // what follows an unclosed header belongs to no section the game reads
            line(int(i), parsed, inside);
        }
    }
};

bool IniFile::Impl::Load(const QByteArray& bytes)
{
    QByteArray text;
    if (bytes.startsWith(QByteArray("\xFF\xFE\0\0", 4)) || bytes.startsWith(QByteArray("\0\0\xFE\xFF", 4))) {
        return false;  // UTF-32: nothing writes settings that way
    } else if (bytes.startsWith(utf8_mark)) {
        encoding = Encoding::utf8_with_mark;
        text = bytes.sliced(utf8_mark.size());
    } else if (bytes.startsWith(utf16_le_mark) || bytes.startsWith(utf16_be_mark)) {
        encoding = bytes.startsWith(utf16_le_mark) ? Encoding::utf16_le : Encoding::utf16_be;
        const QByteArrayView units = QByteArrayView(bytes).sliced(2);
        if (units.size() % 2 != 0)
            return false;
        QStringDecoder decoder(encoding == Encoding::utf16_le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::Stateless);
        const QString decoded = decoder(units);
        if (decoder.hasError() || !decoded.isValidUtf16())
            return false;
        text = decoded.toUtf8();
    } else {
        text = bytes;
    }
    if (HasControlCharacters(text))
        return false;

    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\n' && ch != '\r' && ch != '\0')
            continue;
        const qsizetype ending = ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        lines.push_back({text.sliced(begin, i - begin), text.sliced(i, ending)});
        i += ending - 1;
        begin = i + 1;
    }
    if (begin < text.size())
        lines.push_back({text.sliced(begin), {}});
    for (const Line& line : lines) {
        if (!line.ending.isEmpty() && line.ending[0] != '\0') {
            new_line = line.ending;
            break;
        }
    }
    return true;
}

QByteArray IniFile::Impl::Save() const
{
    QByteArray text;
    for (const Line& line : lines)
        text += line.text + line.ending;
    switch (encoding) {
    case Encoding::plain: return text;
    case Encoding::utf8_with_mark: return utf8_mark + text;
    case Encoding::utf16_le:
    case Encoding::utf16_be: {
        const bool little = encoding == Encoding::utf16_le;
        QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return (little ? utf16_le_mark : utf16_be_mark) + QByteArray(encoder(QString::fromUtf8(text)));
    }
    }
    return text;
}

int IniFile::Impl::Find(const char* section, const char* key) const
{
    int found = -1;
    Walk(section, [&](int i, const Parsed& line, bool inside) {
        if (inside && line.kind == Kind::entry && SameName(line.name, key))
            found = i;
    });
    return found;
}

int IniFile::Impl::NewKeyAt(const char* section) const
{
    int at = -1;
    Walk(section, [&](int i, const Parsed& line, bool inside) {
        if (inside && (line.kind == Kind::section || line.kind == Kind::entry))
            at = i + 1;
    });
    return at;
}

void IniFile::Impl::Set(const char* section, const char* key, const QByteArray& value)
{
    if (const int found = Find(section, key); found >= 0) {
        Line& line = lines[std::size_t(found)];
        line.text = line.text.left(Parse(line.text).value_at) + value;
        return;
    }
    int at = NewKeyAt(section);
    if (at < 0) {
        if (!lines.empty() && lines.back().ending.isEmpty())
            lines.back().ending = new_line;
        lines.push_back({QByteArray("[") + section + ']', new_line});
        at = int(lines.size());
    }
    if (lines[std::size_t(at) - 1].ending.isEmpty())
        lines[std::size_t(at) - 1].ending = new_line;
    lines.insert(lines.begin() + at, Line{QByteArray(key) + '=' + value, new_line});
}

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
    if (!impl_->Load(bytes)) {
        impl_ = std::make_unique<Impl>();
        read_error_ = QStringLiteral("the settings file %1 is not text the game can read").arg(file_name);
    }
}

IniFile::~IniFile() = default;

int IniFile::ReadInteger(const char* section, const char* key, int fallback) const
{
    const int found = impl_->Find(section, key);
    int value = 0;
    if (found < 0 || !ParseIniInteger(Parse(impl_->lines[std::size_t(found)].text).value.toByteArray().toStdString(),
                                      &value))
        return fallback;
    return value;
}

bool IniFile::ReadBool(const char* section, const char* key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteInteger(const char* section, const char* key, int value)
{
    impl_->Set(section, key, QByteArray::number(value));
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
    if (!WriteFileAtomically(file_name_, impl_->Save(), error))
        return false;
    changed_ = false;
    return true;
}
