// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// Small PNG files made by hand, for pictures that lie about themselves.
namespace png_fixture {

// A plain picture as PNG bytes.
QByteArray Plain(int width, int height);
// A real 1 x 1 PNG whose header claims `width` x `height`: a few hundred
// bytes that a trusting decoder would allocate the full size for.
QByteArray ClaimingSize(int width, int height);
// A real small PNG with a chunk after its header whose length field says
// `claimed` while only `present` bytes of it follow.
QByteArray WithChunk(const QByteArray& type, quint32 claimed, int present);

// One chunk: its length, type, data and CRC.
QByteArray Chunk(const QByteArray& type, const QByteArray& data);
// An 8-bit PNG of colour type `colour_type` (2 RGB, 6 RGBA, ...) whose image
// data is `rows` as given (each row's filter byte, then its bytes), deflated
// as one zlib stream and cut into `pieces` image data chunks. `extra` chunks
// come between the header and the image data; `interlace` goes in the header.
QByteArray Made(int width, int height, int colour_type, const QByteArray& rows, int pieces = 1,
                const QByteArray& extra = {}, int interlace = 0);
// The bytes of `image` as Qt writes it.
QByteArray Encoded(const QImage& image);

// One zlib stream: `rows`, then `zeros` zero bytes, deflated as they come
// (nothing of the zeros' size is held in memory).
QByteArray LongStream(const QByteArray& rows, qint64 zeros);
// A PNG of `depth` bits and `colour_type` whose image data is `stream` as
// given, in one chunk, after the `extra` chunks.
QByteArray WithStream(int width, int height, int depth, int colour_type, const QByteArray& stream,
                      const QByteArray& extra = {});
// Compressed text chunks: a zTXt and an iTXt holding `inflated` bytes of
// one letter each, deflated to about a thousandth of that.
QByteArray CompressedTexts(int inflated);

}  // namespace png_fixture
