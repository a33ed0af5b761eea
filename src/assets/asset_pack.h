// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The asset pack: a text index followed by the concatenated picture files.
//
//   0        9 digits  L1, length of the offsets list
//   9        9 digits  L2, length of the names list
//   18       L1 bytes  2N lines: relative offset and size of each entry
//   18+L1    L2 bytes  N lines: the entry names
//   18+L1+L2 ...       the entries' bytes
//
// Reading never goes outside the file: an index that does not fit the file is
// refused as a whole, and a failed entry read leaves the caller's picture alone.
// Nor does a small damaged file cost much: the index's lengths, the number of
// entries, a name's length and an entry's size are bounded before anything is
// read or allocated.
//
// The pack may change under the running game (cut short or written over by
// an update, or replaced): the file's stamp at indexing tells its owner when
// to index it afresh.
class AssetPack {
public:
    // The game's pack has a few hundred entries of at most a few hundred KB
    // and names of some thirty letters; these leave ample room.
    static constexpr std::size_t kMaxEntries = 8192;
    static constexpr std::size_t kMaxNameLength = 255;
    static constexpr qint64 kMaxEntryBytes = 8 << 20;
    static constexpr qint64 kMaxOffsetsListBytes = qint64(kMaxEntries) * 2 * 24;
    static constexpr qint64 kMaxNamesListBytes = qint64(kMaxEntries) * (kMaxNameLength + 2);

    bool Open(const QString& full_name);
    bool IsOpen() const { return asset_pack_stream_ && asset_pack_stream_->isOpen(); }

    // Reads the header and the index. On a damaged pack returns false and says why.
    bool ReadIndex(QString* error);

    // Index of the first entry whose name equals `name` exactly, or -1.
    int Find(const std::string& name) const;

    // The bytes of entry `index`; false with a reason when they cannot be read.
    bool ReadEntry(int index, QByteArray* bytes, QString* error);

    // What a file is: which one, how long, when last written.
    struct FileStamp {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        qint64 size = -1;
        qint64 written_ns = 0;
        bool operator==(const FileStamp&) const = default;
    };
    // The file the pack's name stands for now; a default stamp when there is none.
    FileStamp NamedFileStamp() const;
    // The open file was written since its index was read, or the name now
    // stands for another file (or none).
    bool ChangedSinceIndexed() const;
    const QString& file_name() const { return file_name_; }

    qint64 offsets_list_length = 0;
    qint64 names_list_length = 0;
    std::vector<std::string> asset_names;
    // Two per entry (absolute offset, size), and one spare pair at the end.
    std::vector<std::int32_t> asset_entries;

private:
    FileStamp OpenFileStamp() const;

    std::unique_ptr<QFile> asset_pack_stream_;
    QString file_name_;
    FileStamp indexed_;
};

// Splits text into lines at CR LF, LF or CR; a final break adds no line.
std::vector<std::string> SplitPackLines(const QByteArray& text);

// A decimal integer in 32 bits, or 0 when the text is not one.
std::int32_t PackInteger(const std::string& text);

// One picture to put into a pack.
struct AssetPackEntry {
    std::string name;
    QByteArray bytes;
};

// The bytes of a pack holding `entries` in this order (CR LF line breaks).
QByteArray BuildAssetPack(const std::vector<AssetPackEntry>& entries);
// Writes a pack atomically; false with a reason on failure.
bool WriteAssetPack(const QString& file_name, const std::vector<AssetPackEntry>& entries, QString* error);
