// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/asset_pack.h"

#include "core/decimal.h"
#include "core/regular_file.h"

#include <sys/stat.h>

#include <limits>
#include <string_view>

namespace {

// Reads and writes the asset pack, a text index followed by the pictures' bytes. Open takes hold
// of the file, ReadIndex checks the whole index and turns its relative offsets into absolute ones,
// Find gives a name's position and ReadEntry fetches the bytes there. Open does not read the
// index, so ReadIndex must follow it before Find and ReadEntry can serve the new file. File stamps
// compared by ChangedSinceIndexed tell when the index has to be read again. BuildAssetPack lays
// out the same format in memory for WriteAssetPack.
constexpr int header_field_length = 9;
constexpr qint64 header_length = 2 * header_field_length;

AssetPack::FileStamp StampOf(const struct stat& info)
{
    // The time becomes one count of nanoseconds: 2 s and 5 ns give 2000000005. The seconds are
    // widened to 64 bits before the multiplication, which would overflow 32.
    return {std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), qint64(info.st_size),
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QString Damaged(const QString& why)
{
    return QStringLiteral("Error: expansion pack is damaged (%1).\r\nYou need to download the expansion pack again.")
        .arg(why);
}

}  // namespace

// Calls `line` for each line of `text` (CR LF, LF or CR; a final break adds
// no line) without copying; stops early when `line` returns false.
template <typename LineFn>
bool ForEachPackLine(std::string_view text, LineFn&& line)
{
    // Start of the current line. The views passed on point into the caller's text and last only as
    // long as it does.
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch != '\r' && ch != '\n')
            continue;
        if (!line(text.substr(begin, i - begin)))
            return false;
        // CR LF is one break; without this skip its LF would end a second, empty line.
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        begin = i + 1;
    }
    // Text after the last break is a line too. After a final break `begin` equals the size, and
    // nothing is left to pass on.
    if (begin < text.size())
        return line(text.substr(begin));
    return true;
}

std::vector<std::string> SplitPackLines(const QByteArray& text)
{
    std::vector<std::string> lines;
    ForEachPackLine(std::string_view(text.constData(), std::size_t(text.size())), [&](std::string_view line) {
        lines.emplace_back(line);
        return true;
    });
    return lines;
}

namespace {

std::int32_t PackIntegerOf(std::string_view text)
{
    return ParseDecimal(text).value_or(0);
}

}  // namespace

std::int32_t PackInteger(const std::string& text)
{
    return PackIntegerOf(text);
}

bool AssetPack::Open(const QString& full_name)
{
    // The format's offsets are 32-bit: nothing past 2 GB can be an entry.
    auto file = std::make_unique<QFile>();
    if (OpenRegularFile(full_name, std::numeric_limits<std::int32_t>::max(), *file) != FileOpening::opened)
        return false;
    // Replaced only once the new file is open, so a failed Open leaves the earlier pack in use.
    asset_pack_stream_ = std::move(file);
    file_name_ = full_name;
    // The default stamp has size -1, which no real file has, so the new file counts as changed
    // until ReadIndex succeeds.
    indexed_ = {};
    return true;
}

AssetPack::FileStamp AssetPack::OpenFileStamp() const
{
    struct stat info {};
    // Asks the open handle, not the name: it still describes the file being read after another has
    // taken its name.
    if (!IsOpen() || ::fstat(asset_pack_stream_->handle(), &info) != 0)
        return {};
    return StampOf(info);
}

AssetPack::FileStamp AssetPack::NamedFileStamp() const
{
    struct stat info {};
    if (file_name_.isEmpty() || ::stat(QFile::encodeName(file_name_).constData(), &info) != 0)
        return {};
    return StampOf(info);
}

bool AssetPack::ChangedSinceIndexed() const
{
    // The first test catches writing into the open file, the second a replacement under the same
    // name, where the open file itself may be untouched. With nothing ever opened all three stamps
    // are default ones, and there is no change.
    return OpenFileStamp() != indexed_ || NamedFileStamp() != indexed_;
}

bool AssetPack::ReadIndex(QString* error)
{
    // Emptied first and filled only after the last check, so after a failure Find returns -1 for
    // every name.
    asset_names.clear();
    asset_entries.clear();
    indexed_ = {};
    if (!IsOpen()) {
        *error = Damaged(QStringLiteral("not open"));
        return false;
    }
    QFile& file = *asset_pack_stream_;
    // Taken before the index is read: a write meanwhile shows as a change afterwards.
    const FileStamp stamp = OpenFileStamp();
    // If the stamp could not be taken this is -1, and the length check below refuses the pack.
    const qint64 file_size = stamp.size;
    file.seek(0);
    const QByteArray header = file.read(header_length);
    if (header.size() < header_length) {
        *error = Damaged(QStringLiteral("no header"));
        return false;
    }
    offsets_list_length = PackInteger(header.left(header_field_length).toStdString());
    names_list_length = PackInteger(header.mid(header_field_length, header_field_length).toStdString());
    // The sums below are done in 64 bits, where two 32-bit lengths and the header cannot overflow.
    const qint64 l1 = offsets_list_length;
    const qint64 l2 = names_list_length;
    if (l1 < 0 || l2 < 0 || header_length + l1 + l2 > file_size) {
        *error = Damaged(QStringLiteral("index longer than the file"));
        return false;
    }
    // Checked before reading: a sparse file can claim gigabytes it does not hold.
    if (l1 > kMaxOffsetsListBytes || l2 > kMaxNamesListBytes) {
        *error = Damaged(QStringLiteral("index far too long"));
        return false;
    }
    file.seek(header_length);
    const QByteArray offsets_text = file.read(l1);
    const QByteArray names_text = file.read(l2);
    if (offsets_text.size() != l1 || names_text.size() != l2) {
        *error = Damaged(QStringLiteral("index unreadable"));
        return false;
    }

    std::vector<std::string> names;
    // Holds the reason and also stops the walk: the first bad name ends it. An empty line after
    // two good names gives "entry 3 has no name".
    QString why;
    ForEachPackLine(std::string_view(names_text.constData(), std::size_t(l2)), [&](std::string_view name) {
        if (names.size() == kMaxEntries)
            why = QStringLiteral("more than %1 entries").arg(kMaxEntries);
        else if (name.empty())
            why = QStringLiteral("entry %1 has no name").arg(names.size() + 1);
        else if (name.size() > kMaxNameLength)
            why = QStringLiteral("entry %1 has a name far too long").arg(names.size() + 1);
        else
            names.emplace_back(name);
        return why.isEmpty();
    });
    if (!why.isEmpty()) {
        *error = Damaged(why);
        return false;
    }

    const std::size_t n = names.size();
    // Two numbers per name and a spare pair of zeros: 3 names make 8 numbers.
    std::vector<std::int32_t> entries(2 * (n + 1), 0);
    std::size_t line = 0;
    ForEachPackLine(std::string_view(offsets_text.constData(), std::size_t(l1)), [&](std::string_view text) {
        // Offset lines beyond two per name are ignored. The test before the write matters when
        // there are no names, as the walk still hands over one line.
        if (line < 2 * n)
            entries[line++] = PackIntegerOf(text);
        return line < 2 * n;
    });
    if (line < 2 * n) {
        *error = Damaged(QStringLiteral("more names than offsets"));
        return false;
    }
    const qint64 data_start = header_length + l1 + l2;
    for (std::size_t i = 0; i < n; ++i) {
        // With lists of 20 and 10 bytes the data starts at 48, so a relative offset of 100 becomes
        // 148. A negative offset would point back into the index and is refused below.
        const qint64 absolute = qint64(entries[2 * i]) + data_start;
        const qint64 size = entries[2 * i + 1];
        const QString name = QString::fromStdString(names[i]);
        // The format's offsets are 32-bit: an entry ends by 2^31 - 1 at the latest.
        if (absolute < data_start || size < 0 || absolute + size > std::numeric_limits<std::int32_t>::max()
            || absolute + size > file_size) {
            *error = Damaged(QStringLiteral("entry %1 lies outside the file").arg(name));
            return false;
        }
        if (size > kMaxEntryBytes) {
            *error = Damaged(QStringLiteral("entry %1 is far larger than any picture").arg(name));
            return false;
        }
        // Fits 32 bits, because the check above bounds offset plus size and the size is not
        // negative.
        entries[2 * i] = static_cast<std::int32_t>(absolute);
    }
    asset_names = std::move(names);
    asset_entries = std::move(entries);
    indexed_ = stamp;
    return true;
}

int AssetPack::Find(const std::string& name) const
{
    // The position found is valid until the next ReadIndex, which may number the entries
    // differently.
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
    // A file cut short since it was indexed gives fewer bytes here; `bytes` is set only from a
    // whole entry.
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
        // A name must not be empty or contain a line break, since ReadIndex splits the list at
        // breaks and refuses empty names.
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
