// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "support/png_fixture.h"

#include <QBuffer>

#include <zlib.h>

namespace {

// Builds PNG files in memory, both sound ones and ones whose fields disagree with their contents.
// Chunk() frames type and data with a length and a checksum, and Made() and WithStream() string
// such chunks together after the signature. ClaimingSize() and WithChunk() start instead from a
// real 1 x 1 picture written by Qt and alter its bytes at fixed offsets. LongStream() makes
// compressed data that can be passed to WithStream().
quint32 Crc32(const QByteArray& bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char ch : bytes) {
        crc ^= quint8(ch);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is mixed in without a branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xffffffffu;
}

QByteArray BigEndian(quint32 value)
{
    QByteArray out(4, '\0');
    // Shifts of 24, 16, 8 and 0 put the highest byte first: 640 becomes 00 00 02 80.
    for (int i = 0; i < 4; ++i)
        out[i] = char(value >> (24 - 8 * i));
    return out;
}

QByteArray Encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

constexpr int kSignature = 8;
// Comes to 33, the offset of the first chunk after the header.
constexpr int kHeaderEnd = kSignature + 8 + 13 + 4;  // IHDR: length, type, 13 bytes, CRC

}  // namespace

namespace png_fixture {

QByteArray Plain(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(qRgb(200, 100, 50));
    return Encode(image);
}

QByteArray ClaimingSize(int width, int height)
{
    QByteArray png = Plain(1, 1);
    // These 17 bytes are just what the header's checksum covers; the length field before them is
    // left out.
    QByteArray header = png.mid(kSignature + 4, 4 + 13);  // type and data
    header.replace(4, 4, BigEndian(quint32(width)));
    header.replace(8, 4, BigEndian(quint32(height)));
    // 21 bytes replace 21, so nothing after them shifts. The checksum is made anew, so a decoder
    // that verifies it still gets as far as the false size.
    png.replace(kSignature + 4, 4 + 13 + 4, header + BigEndian(Crc32(header)));
    return png;
}

QByteArray Chunk(const QByteArray& type, const QByteArray& data)
{
    const QByteArray body = type + data;
    // The length counts the data alone, while the checksum covers type and data. 13 bytes of data
    // make a chunk of 25.
    return BigEndian(quint32(data.size())) + body + BigEndian(Crc32(body));
}

QByteArray Made(int width, int height, int colour_type, const QByteArray& rows, int pieces, const QByteArray& extra,
                int interlace)
{
    QByteArray header = BigEndian(quint32(width)) + BigEndian(quint32(height));
    header += char(8);
    header += char(colour_type);
    header += QByteArray(2, '\0');  // deflate, adaptive filters
    header += char(interlace);
    const QByteArray deflated = qCompress(rows).mid(4);  // Qt's prefix is the uncompressed length
    QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra;
    // Rounded up, so `pieces` is the most chunks there can be: 10 bytes in 3 pieces go as 4, 4 and
    // 2, but 5 bytes in 4 pieces go as 2, 2 and 1. `pieces` must be at least 1.
    const qsizetype piece = (deflated.size() + pieces - 1) / pieces;
    for (qsizetype at = 0; at < deflated.size(); at += piece)
        png += Chunk("IDAT", deflated.mid(at, piece));
    return png + Chunk("IEND", {});
}

QByteArray Encoded(const QImage& image)
{
    return Encode(image);
}

QByteArray LongStream(const QByteArray& rows, qint64 zeros)
{
    z_stream z{};
    deflateInit(&z, Z_BEST_COMPRESSION);
    QByteArray out;
    QByteArray piece(1 << 16, '\0');
    const auto feed = [&](const char* data, qsizetype size, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = uInt(size);
        // A full output buffer may mean more is waiting, so deflate runs again until it leaves
        // room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(piece.data());
            z.avail_out = uInt(piece.size());
            deflate(&z, flush);
            out.append(piece.constData(), piece.size() - qsizetype(z.avail_out));
        } while (z.avail_out == 0);
    };
    feed(rows.constData(), rows.size(), Z_NO_FLUSH);
    const QByteArray block(1 << 20, '\0');
    // The same block is fed again and again: 2.5 MiB of zeros go as 1, 1 and 0.5 MiB.
    for (qint64 left = zeros; left > 0; left -= block.size())
        feed(block.constData(), qsizetype(std::min<qint64>(left, block.size())), Z_NO_FLUSH);
    // Only this call ends the stream; the earlier ones leave it open, so rows and zeros form one.
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return out;
}

QByteArray WithStream(int width, int height, int depth, int colour_type, const QByteArray& stream,
                      const QByteArray& extra)
{
    QByteArray header = BigEndian(quint32(width)) + BigEndian(quint32(height));
    header += char(depth);
    header += char(colour_type);
    header += QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", header) + extra + Chunk("IDAT", stream)
           + Chunk("IEND", {});
}

QByteArray CompressedTexts(int inflated)
{
    const QByteArray stream = qCompress(QByteArray(inflated, 'a'), 9).mid(4);
    // The sizes are given because the text holds zero bytes, at which a plain C string would end.
    // After the keyword and its zero comes the compression method.
    return Chunk("zTXt", QByteArray("Comment\0\0", 9) + stream)
           + Chunk("iTXt", QByteArray("Comment\0\1\0en\0\0", 14) + stream);
}

QByteArray WithChunk(const QByteArray& type, quint32 claimed, int present)
{
    QByteArray png = Plain(1, 1);
    // No checksum is added: with 100 claimed and 10 present, a reader takes the other 90 bytes
    // from the chunks that follow.
    QByteArray chunk = BigEndian(claimed) + type + QByteArray(present, 'x');
    png.insert(kHeaderEnd, chunk);
    return png;
}

}  // namespace png_fixture
