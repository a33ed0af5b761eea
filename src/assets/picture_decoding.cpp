// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/picture_decoding.h"

#include "assets/asset_names.h"
#include "assets/png_decoding.h"
#include "core/visible_bounds.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QResource>

#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

// The largest picture of each kind as the game's art draws it.
QSize LargestOfGroup(PictureGroup group)
{
    switch (group) {
    case PictureGroup::doll: return {803, 1173};
    case PictureGroup::card: return {220, 320};
    case PictureGroup::background: return {1820, 1024};
    case PictureGroup::icon: return {256, 256};
    case PictureGroup::panel: return {810, 1440};
    case PictureGroup::eyes: return {292, 128};
    }
    // Reached when no kind matches: the widest side, a background's 1820, is paired with the
    // tallest, a panel's 1440.
    return {1820, 1440};
}

const std::unordered_map<std::string, PictureGroup>& GroupsByName()
{
    // Built on the first call and only read afterwards, so decode threads can share it; C++ makes
    // a second thread wait while the first one builds a local static.
    static const std::unordered_map<std::string, PictureGroup> groups = [] {
        std::unordered_map<std::string, PictureGroup> map;
        // emplace keeps the first entry, so a name listed twice stays in the group it was first
        // listed with.
        for (const PictureName& picture : AllPackPictureNames(MakeCardCatalogue()))
            map.emplace(picture.name, picture.group);
        return map;
    }();
    return groups;
}

std::uint32_t BigEndian32(const char* at)
{
    // Plain char may be signed, and a byte from 0x80 up would then spread ones over the higher
    // bytes. Bytes 00 00 01 02 give 258.
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | std::uint32_t(b[3]);
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

bool IsPng(const QByteArray& bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.constData(), kPngSignature, 8) == 0;
}

bool IsTextChunk(const char* type)
{
    return std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0
           || std::memcmp(type, "iTXt", 4) == 0;
}

// The bytes a PNG's rows inflate to (each row's filter byte and its pixels,
// pass by pass when interlaced); 0 for a header no PNG reader takes.
std::uint64_t ImageDataBytes(std::uint32_t width, std::uint32_t height, int depth, int colour_type, int interlace)
{
    int channels = 0;
    bool depth_allowed = false;
    switch (colour_type) {
    case 0: channels = 1; depth_allowed = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 2: channels = 3; depth_allowed = depth == 8 || depth == 16; break;
    case 3: channels = 1; depth_allowed = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 4: channels = 2; depth_allowed = depth == 8 || depth == 16; break;
    case 6: channels = 4; depth_allowed = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depth_allowed || width == 0 || height == 0 || (interlace != 0 && interlace != 1))
        return 0;
    const std::uint64_t bits = std::uint64_t(channels) * std::uint64_t(depth);
    const auto rows = [bits](std::uint64_t w, std::uint64_t h) { return w == 0 ? 0 : h * (1 + (w * bits + 7) / 8); };
    if (interlace == 0)
        return rows(width, height);
    // Adam7: each pass's first column and row, and its steps.
    static constexpr int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                         {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const auto& pass : passes) {
        const std::uint64_t w = width > std::uint32_t(pass[0]) ? (width - pass[0] + pass[2] - 1) / pass[2] : 0;
        const std::uint64_t h = height > std::uint32_t(pass[1]) ? (height - pass[1] + pass[3] - 1) / pass[3] : 0;
        total += rows(w, h);
    }
    return total;
}

// Inflates the image data as it comes, chunk by chunk, into a scratch
// buffer, and says when it went past the bound. A stream zlib finds broken
// stops here and is left for Qt's reader to refuse.
class BoundedInflate {
public:
    explicit BoundedInflate(std::uint64_t bound) : bound_(bound) { ok_ = inflateInit(&stream_) == Z_OK; }
    ~BoundedInflate()
    {
        if (ok_)
            inflateEnd(&stream_);
    }
    BoundedInflate(const BoundedInflate&) = delete;
    BoundedInflate& operator=(const BoundedInflate&) = delete;

    // False once the data inflates past the bound (or cannot be inflated here at all).
    bool Feed(const char* data, std::uint32_t length)
    {
        if (!ok_)
            return false;
        if (ended_)
            return true;
        stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        stream_.avail_in = length;
        while (stream_.avail_in > 0) {
            stream_.next_out = scratch_;
            stream_.avail_out = sizeof scratch_;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            if (stream_.total_out > bound_)
                return false;
            if (result == Z_STREAM_END) {
                ended_ = true;
                return true;
            }
            if (result != Z_OK) {
                ended_ = true;  // broken: Qt's reader says so
                return true;
            }
        }
        return true;
    }

private:
    z_stream stream_{};
    std::uint64_t bound_;
    bool ok_ = false;
    bool ended_ = false;
    Bytef scratch_[16 * 1024];
};

}  // namespace

bool PngForQtReader(const QByteArray& bytes, QSize largest, QByteArray* for_qt, QString* why)
{
    if (!IsPng(bytes)) {
        *for_qt = bytes;
        return true;
    }
    const auto broken = [why] {
        *why = QStringLiteral("is not a picture");
        return false;
    };
    QByteArray kept = bytes.left(8);
    std::unique_ptr<BoundedInflate> image_data;
    bool seen_profile = false;
    bool seen_data = false;
    bool data_ended = false;
    bool left_out = false;
    qsizetype at = 8;
    while (at < bytes.size()) {
        if (bytes.size() - at < 12)
            return broken();
        const char* chunk = bytes.constData() + at;
        const std::uint32_t length = BigEndian32(chunk);
        if (length > 0x7fffffffu || qsizetype(length) > bytes.size() - at - 12)
            return broken();
        const char* type = chunk + 4;
        const char* body = chunk + 8;
        const qsizetype chunk_size = 12 + qsizetype(length);
        bool keep = true;
        if (!image_data) {
            // The header comes first, or no reader takes the file.
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return broken();
            const std::uint32_t width = BigEndian32(body);
            const std::uint32_t height = BigEndian32(body + 4);
            if (width > std::uint32_t(largest.width()) || height > std::uint32_t(largest.height())) {
                *why = QStringLiteral("is too large a picture");
                return false;
            }
            const std::uint64_t rows = ImageDataBytes(width, height, static_cast<unsigned char>(body[8]),
                                                     static_cast<unsigned char>(body[9]),
                                                     static_cast<unsigned char>(body[12]));
            if (rows == 0)
                return broken();
            image_data = std::make_unique<BoundedInflate>(rows + kImageDataMarginBytes);
        } else if (IsTextChunk(type)) {
            keep = false;
        } else if (std::memcmp(type, "iCCP", 4) == 0) {
            keep = !seen_profile;
            seen_profile = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // Image data comes in one run of chunks; left out, a chunk between
            // two pieces would join them into a picture no reader takes.
            if (data_ended || !image_data->Feed(body, length))
                return broken();
            seen_data = true;
        }
        data_ended = seen_data && std::memcmp(type, "IDAT", 4) != 0;
        if (keep)
            kept.append(chunk, chunk_size);
        else
            left_out = true;
        at += chunk_size;
        if (std::memcmp(type, "IEND", 4) == 0)
            break;
    }
    *for_qt = left_out ? kept : bytes;
    return true;
}

QSize LargestPictureSize(const std::string& name)
{
    const auto& groups = GroupsByName();
    const auto found = groups.find(name);
    // A name the game does not know gets the largest kind's room.
    const QSize largest = found != groups.end() ? LargestOfGroup(found->second) : QSize(1820, 1440);
    // A card may thus be up to 440 × 640, an unknown name up to 3640 × 2880.
    return largest * 2;
}

bool PngChunksFit(const QByteArray& bytes)
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 8 || std::memcmp(bytes.constData(), signature, 8) != 0)
        return true;
    // Compressed text and colour profiles expand by up to a thousand times.
    constexpr std::uint32_t kLongestCompressedChunk = 16 * 1024;
    qsizetype at = 8;
    while (at < bytes.size()) {
        if (bytes.size() - at < 8)
            return false;  // a chunk header cut short
        // With 8 to 11 bytes left the room worked out below is negative, and the signed comparison
        // then refuses even a chunk of length 0.
        const std::uint32_t length = BigEndian32(bytes.constData() + at);
        const QByteArray type = bytes.mid(at + 4, 4);
        // Length, type and CRC around the data, all within the bytes left.
        if (length > 0x7fffffffu || qsizetype(length) > bytes.size() - at - 12)
            return false;
        if ((type == "zTXt" || type == "iTXt" || type == "iCCP") && length > kLongestCompressedChunk)
            return false;
        if (type == "IEND")
            return true;
        // A 13-byte IHDR takes the walk from 8 to 33.
        at += 12 + qsizetype(length);
    }
    return true;
}

bool DecodePackPicture(const QByteArray& bytes, const std::string& name, QImage* picture, QString* why)
{
    static std::once_flag limit_set;
    std::call_once(limit_set, [] { QImageReader::setAllocationLimit(kPictureAllocationLimitMb); });

    if (!PngChunksFit(bytes)) {
        *why = QStringLiteral("is not a picture");
        return false;
    }
    const QSize largest = LargestPictureSize(name);
    // The pack's own kind of PNG, read fast; every other picture as before.
    QRect visible;
    if (QImage plain = DecodePlainPng(bytes, largest, &visible); !plain.isNull()) {
        CarryVisibleBounds(plain, visible);
        *picture = plain;
        return true;
    }
    QByteArray for_qt;
    if (!PngForQtReader(bytes, largest, &for_qt, why))
        return false;
    QBuffer buffer;
    buffer.setData(for_qt);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()) {
        *why = QStringLiteral("is not a picture");
        return false;
    }
    if (size.width() > largest.width() || size.height() > largest.height()) {
        *why = QStringLiteral("is too large a picture");
        return false;
    }
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull() || decoded.size() != size) {
        *why = QStringLiteral("is not a picture");
        return false;
    }
    *picture = decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return true;
}

QImage DecodeProgramPicture(const QString& resource)
{
    // The program's pictures are drawn for it and never near this size.
    constexpr QSize largest(4096, 4096);
    const QResource compiled(resource);
    QByteArray bytes;
    if (compiled.isValid() && compiled.compressionAlgorithm() == QResource::NoCompression)
        bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(compiled.data()), compiled.size());
    else if (QFile file(resource); file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (bytes.isEmpty())
        return {};
    if (QImage plain = DecodePlainPng(bytes, largest); !plain.isNull())
        return plain;
    QImage decoded;
    if (!decoded.loadFromData(bytes))
        return {};
    return decoded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
