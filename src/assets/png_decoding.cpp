// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/png_decoding.h"

#include "core/picture_buffers.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr std::uint32_t kLongestChunk = 0x7fffffffu;

std::uint32_t BigEndian32(const unsigned char* at)
{
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | std::uint32_t(at[3]);
}

bool IsType(const unsigned char* type, const char* name)
{
    return std::memcmp(type, name, 4) == 0;
}

// Chunks that leave the pixels as they are; any other is Qt's to read.
bool LeavesPixelsAlone(const unsigned char* type)
{
    for (const char* name : {"pHYs", "tEXt", "zTXt", "iTXt", "tIME"})
        if (IsType(type, name))
            return true;
    return false;
}

struct DecompressorGone {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* ThreadDecompressor()
{
    // One each for the game's thread and the picture workers, kept for the thread's life.
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorGone> decompressor(
        libdeflate_alloc_decompressor());
    return decompressor.get();
}

// Without branches, which the noise of real pictures would mispredict:
// left wins ties, then up.
std::uint8_t Paeth(int left, int up, int up_left)
{
    const int to_left = std::abs(up - up_left);
    const int to_up = std::abs(left - up_left);
    const int to_up_left = std::abs(left + up - 2 * up_left);
    const int nearer = to_left <= to_up ? left : up;
    const int nearer_distance = std::min(to_left, to_up);
    return std::uint8_t(nearer_distance <= to_up_left ? nearer : up_left);
}

// Undoes one row's filter into `row`, from the filtered bytes and the row
// above. The pixel on the left and the one above it are kept in hand: the
// first pixel of a row has zeros there, which every filter's rule allows.
template <int kBytesPerPixel>
bool Unfilter(int filter, const std::uint8_t* __restrict in, const std::uint8_t* __restrict above,
              std::uint8_t* __restrict row, std::size_t length)
{
    constexpr std::size_t bpp = kBytesPerPixel;
    int left[bpp] = {};
    int up_left[bpp] = {};
    switch (filter) {
    case 0: std::memcpy(row, in, length); return true;
    case 1:
        for (std::size_t i = 0; i < length; i += bpp)
#pragma GCC unroll 4
            for (std::size_t k = 0; k < bpp; ++k)
                row[i + k] = std::uint8_t(left[k] = std::uint8_t(in[i + k] + left[k]));
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i)
            row[i] = std::uint8_t(in[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < length; i += bpp)
#pragma GCC unroll 4
            for (std::size_t k = 0; k < bpp; ++k)
                row[i + k] = std::uint8_t(left[k] = std::uint8_t(in[i + k] + ((left[k] + above[i + k]) >> 1)));
        return true;
    case 4:
        for (std::size_t i = 0; i < length; i += bpp)
#pragma GCC unroll 4
            for (std::size_t k = 0; k < bpp; ++k) {
                const int up = above[i + k];
                row[i + k] = std::uint8_t(left[k] = std::uint8_t(in[i + k] + Paeth(left[k], up, up_left[k])));
                up_left[k] = up;
            }
        return true;
    default: return false;
    }
}

// The filters work on the file's own bytes, so each row is undone into a
// buffer of its own and then written out as the game keeps its pictures,
// premultiplied ARGB, exactly as Qt converts them. The rows are written over
// the inflated bytes they came from (see DecodePlainPng).
template <int kBytesPerPixel>
bool UnfilterAll(const std::uint8_t* in, QImage& image, QRect* visible)
{
    // The visible pixels' rows and columns, as the rows go by.
    int left = image.width(), right = -1, top = -1, bottom = -1;
    const std::size_t length = std::size_t(image.width()) * kBytesPerPixel;
    std::vector<std::uint8_t> rows(2 * length, 0);
    std::uint8_t* above = rows.data();
    std::uint8_t* row = rows.data() + length;
    for (int y = 0; y < image.height(); ++y) {
        if (!Unfilter<kBytesPerPixel>(in[0], in + 1, above, row, length))
            return false;
        in += 1 + length;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (const std::uint8_t* at = row; at != row + length; at += kBytesPerPixel, ++out) {
            if constexpr (kBytesPerPixel == 3) {
                *out = qRgb(at[0], at[1], at[2]);
            } else {
                const QRgb pixel = qRgba(at[0], at[1], at[2], at[3]);
                *out = at[3] == 255 ? pixel : qPremultiply(pixel);
            }
        }
        if constexpr (kBytesPerPixel == 4) {
            // The row's first and last pixel that shows, each looked for from its own end.
            const int width = image.width();
            int first = 0;
            while (first < width && row[4 * first + 3] == 0)
                ++first;
            if (first < width) {
                int last = width - 1;
                while (row[4 * last + 3] == 0)
                    --last;
                left = std::min(left, first);
                right = std::max(right, last);
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
        std::swap(above, row);
    }
    if (visible) {
        if constexpr (kBytesPerPixel == 3)
            *visible = image.rect();
        else
            *visible = top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }
    return true;
}

}  // namespace

QImage DecodePlainPng(const QByteArray& bytes, QSize largest, QRect* visible)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const std::size_t size = std::size_t(bytes.size());
    if (size < 8 || std::memcmp(data, kSignature, 8) != 0)
        return {};

    int width = 0;
    int height = 0;
    int colour_type = 0;
    int dots_per_metre_x = 0;
    int dots_per_metre_y = 0;
    std::vector<std::uint8_t> compressed;
    bool seen_header = false;
    bool seen_end = false;
    bool data_ended = false;  // the image data must come in one run of chunks
    std::size_t at = 8;
    while (!seen_end) {
        if (size - at < 12)
            return {};
        const std::uint32_t length = BigEndian32(data + at);
        if (length > kLongestChunk || length > size - at - 12)
            return {};
        const unsigned char* type = data + at + 4;
        const unsigned char* body = data + at + 8;
        if (libdeflate_crc32(0, type, 4 + length) != BigEndian32(body + length))
            return {};
        if (!seen_header) {
            if (!IsType(type, "IHDR") || length != 13)
                return {};
            const std::uint32_t w = BigEndian32(body);
            const std::uint32_t h = BigEndian32(body + 4);
            const int depth = body[8];
            colour_type = body[9];
            if (w == 0 || h == 0 || w > std::uint32_t(largest.width()) || h > std::uint32_t(largest.height())
                || depth != 8 || (colour_type != 2 && colour_type != 6) || body[10] != 0 || body[11] != 0
                || body[12] != 0)
                return {};
            width = int(w);
            height = int(h);
            seen_header = true;
        } else if (IsType(type, "IDAT")) {
            if (data_ended)
                return {};
            compressed.insert(compressed.end(), body, body + length);
        } else if (IsType(type, "IEND")) {
            seen_end = true;
        } else if (LeavesPixelsAlone(type)) {
            data_ended = !compressed.empty();
            // Like libpng, a resolution after the image data is not read.
            if (IsType(type, "pHYs") && compressed.empty() && length == 9 && body[8] == 1) {
                dots_per_metre_x = int(std::min<std::uint32_t>(BigEndian32(body), kLongestChunk));
                dots_per_metre_y = int(std::min<std::uint32_t>(BigEndian32(body + 4), kLongestChunk));
            }
        } else {
            return {};
        }
        at += 12 + length;
    }
    if (compressed.empty())
        return {};

    const int bytes_per_pixel = colour_type == 6 ? 4 : 3;
    const std::size_t row_bytes = std::size_t(width) * std::size_t(bytes_per_pixel);
    // One buffer for the picture and its inflated bytes, so a big picture
    // touches its memory once: the inflated rows sit at the buffer's end and
    // each picture row is written over bytes already read. Row y ends at
    // 4w(y + 1) and row y + 1's bytes begin at o + (y + 1)(1 + bw), o being
    // where the bytes start; for RGBA o = 0 and for RGB o = h(w - 1), and the
    // first never passes the second. Not cleared: the inflate fills it.
    const std::size_t picture_size = std::size_t(height) * std::size_t(width) * 4;
    const std::size_t inflated_size = std::size_t(height) * (1 + row_bytes);
    const std::size_t buffer_size = std::max(picture_size, inflated_size);
    // From the picture buffers (core/picture_buffers): the last picture's warm pages.
    QImage image = PictureBufferPool::Shared().NewPictureOver(QSize(width, height), QImage::Format_ARGB32_Premultiplied,
                                                              buffer_size);
    if (image.isNull())
        return {};
    std::uint8_t* const buffer = image.bits();
    std::uint8_t* inflated_at = buffer + (buffer_size - inflated_size);
    // libdeflate stops as soon as the rows' room is full: a stream that goes
    // on past the picture costs nothing here, and Qt's path refuses it.
    libdeflate_decompressor* decompressor = ThreadDecompressor();
    std::size_t inflated = 0;
    if (!decompressor
        || libdeflate_zlib_decompress(decompressor, compressed.data(), compressed.size(), inflated_at, inflated_size,
                                      &inflated)
               != LIBDEFLATE_SUCCESS
        || inflated != inflated_size)
        return {};
    const bool unfiltered =
        bytes_per_pixel == 4 ? UnfilterAll<4>(inflated_at, image, visible) : UnfilterAll<3>(inflated_at, image, visible);
    if (!unfiltered)
        return {};
    // The rows above and below the visible ones are all zero: their pages
    // go back to the system, so a worn picture holds only the rows that show.
    const qsizetype line = image.bytesPerLine();
    const qsizetype rows_end = line * height;
    if (bytes_per_pixel == 4 && visible) {
        const QRect shown = *visible;
        PictureBufferPool::Clear(image, 0, shown.isEmpty() ? rows_end : line * shown.top());
        if (!shown.isEmpty())
            PictureBufferPool::Clear(image, line * (shown.bottom() + 1), rows_end);
    }
    if (dots_per_metre_x > 0)
        image.setDotsPerMeterX(dots_per_metre_x);
    if (dots_per_metre_y > 0)
        image.setDotsPerMeterY(dots_per_metre_y);
    return image;
}
