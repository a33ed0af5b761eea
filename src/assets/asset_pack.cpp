// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_pack.h"

#include "core/decimal.h"
#include "core/regular_file.h"

#include <limits>

namespace {

constexpr int header_field_length = 9;
constexpr qint64 header_length = 2 * header_field_length;

QString Damaged(const QString& why)
{
    return QStringLiteral("Error: expansion pack is damaged (%1).\r\nYou need to download the expansion pack again.")
        .arg(why);
}

}  // namespace

std::vector<std::string> SplitPackLines(const QByteArray& text)
{
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            lines.push_back(line);
            line.clear();
            pending = false;
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(ch);
            pending = true;
        }
    }
    if (pending)
        lines.push_back(line);
    return lines;
}

std::int32_t PackInteger(const std::string& text)
{
    return ParseDecimal(text).value_or(0);
}

bool AssetPack::Open(const QString& full_name)
{
    auto file = std::make_unique<QFile>(full_name);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    asset_pack_stream_ = std::move(file);
    return true;
}

bool AssetPack::ReadIndex(QString* error)
{
    asset_names.clear();
    asset_entries.clear();
    if (!IsOpen()) {
        *error = Damaged(QStringLiteral("not open"));
        return false;
    }
    QFile& file = *asset_pack_stream_;
    const qint64 file_size = file.size();
    file.seek(0);
    const QByteArray header = file.read(header_length);
    if (header.size() < header_length) {
        *error = Damaged(QStringLiteral("no header"));
        return false;
    }
    offsets_list_length = PackInteger(header.left(header_field_length).toStdString());
    names_list_length = PackInteger(header.mid(header_field_length, header_field_length).toStdString());
    const qint64 l1 = offsets_list_length;
    const qint64 l2 = names_list_length;
    if (l1 < 0 || l2 < 0 || header_length + l1 + l2 > file_size) {
        *error = Damaged(QStringLiteral("index longer than the file"));
        return false;
    }
    file.seek(header_length);
    const QByteArray offsets_text = file.read(l1);
    const QByteArray names_text = file.read(l2);
    if (offsets_text.size() != l1 || names_text.size() != l2) {
        *error = Damaged(QStringLiteral("index unreadable"));
        return false;
    }
    const std::vector<std::string> offsets = SplitPackLines(offsets_text);
    std::vector<std::string> names = SplitPackLines(names_text);
    const std::size_t n = names.size();
    if (offsets.size() < 2 * n) {
        *error = Damaged(QStringLiteral("more names than offsets"));
        return false;
    }
    std::vector<std::int32_t> entries(2 * (n + 1), 0);
    const qint64 data_start = header_length + l1 + l2;
    for (std::size_t i = 0; i < n; ++i) {
        const qint64 absolute = qint64(PackInteger(offsets[2 * i])) + data_start;
        const qint64 size = PackInteger(offsets[2 * i + 1]);
        if (absolute < data_start || size < 0 || absolute > std::numeric_limits<std::int32_t>::max()
            || absolute + size > file_size) {
            *error = Damaged(QStringLiteral("entry %1 lies outside the file").arg(QString::fromStdString(names[i])));
            return false;
        }
        entries[2 * i] = static_cast<std::int32_t>(absolute);
        entries[2 * i + 1] = static_cast<std::int32_t>(size);
    }
    asset_names = std::move(names);
    asset_entries = std::move(entries);
    return true;
}

int AssetPack::Find(const std::string& name) const
{
    for (std::size_t i = 0; i < asset_names.size(); ++i)
        if (asset_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool AssetPack::ReadEntry(int index, QByteArray* bytes, QString* error)
{
    if (!IsOpen() || index < 0 || std::size_t(index) >= asset_names.size()) {
        *error = QStringLiteral("Error: picture %1 is not in the pack.").arg(index);
        return false;
    }
    const qint64 offset = asset_entries[2 * index];
    const qint64 size = asset_entries[2 * index + 1];
    QFile& file = *asset_pack_stream_;
    if (!file.seek(offset)) {
        *error = QStringLiteral("Error: %1 could not be read.").arg(QString::fromStdString(asset_names[index]));
        return false;
    }
    QByteArray data = file.read(size);
    if (data.size() != size) {
        *error = QStringLiteral("Error: %1 could not be read.").arg(QString::fromStdString(asset_names[index]));
        return false;
    }
    *bytes = std::move(data);
    return true;
}

QByteArray BuildAssetPack(const std::vector<AssetPackEntry>& entries)
{
    QByteArray offsets;
    QByteArray names;
    QByteArray data;
    for (const auto& entry : entries) {
        offsets += QByteArray::number(data.size()) + "\r\n" + QByteArray::number(entry.bytes.size()) + "\r\n";
        names += QByteArray::fromStdString(entry.name) + "\r\n";
        data += entry.bytes;
    }
    QByteArray pack;
    pack.reserve(header_length + offsets.size() + names.size() + data.size());
    pack += QByteArray::number(offsets.size()).rightJustified(header_field_length, '0');
    pack += QByteArray::number(names.size()).rightJustified(header_field_length, '0');
    pack += offsets;
    pack += names;
    pack += data;
    return pack;
}

bool WriteAssetPack(const QString& file_name, const std::vector<AssetPackEntry>& entries, QString* error)
{
    return WriteFileAtomically(file_name, BuildAssetPack(entries), error);
}
