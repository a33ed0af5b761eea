// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Two pixels make three, the most common scaling: a 1280 x 720 camera in a
// 1920 x 1080 window. Bilinear, sampled at the pixels' middles as OpenCV's
// does (the edges repeat), in 128ths; across a row by byte shuffles, down by
// blending two rows made across.

// The nearer of the two pixels that make new pixel `at`, and its weight
// (the other is the next one, clamped at `count`'s end).
struct TwoOfThree {
    int near;
    int far;
    int weight;
};
TwoOfThree TwoToThree(int at, int count);

// Whether this processor has the shuffles the fast rows need (SSSE3).
bool TwoToThreeAtHand();

// Scratch `edged` of RowTwoToThree holds at least count * size + kEdges bytes.
#if defined(__x86_64__) || defined(__i386__)
constexpr int kEdges = 64;
#else
constexpr int kEdges = 0;
#endif

// A row of `count` elements of `size` bytes (1 for luma, 2 for a chroma pair)
// made three halves as long into `to`, which may be written up to 23 bytes
// past the new row's end.
void RowTwoToThree(const std::uint8_t* from, int count, int size, std::uint8_t* to, std::uint8_t* edged);
// `bytes` of two rows blended, `weight` of 128 from `a`.
void BlendRowsFast(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* to, int bytes);

// A frame's planes (NV12, or NV21 in its own order) made half as large again
// band by band down the new picture, so the scaled planes never go to memory
// whole: each band's frame rows scaled across, then down, into buffers that
// stay in the core's cache. Allocates only for its first band of a size.
class TwoToThreeBands {
public:
    // New rows a band; a multiple of 6, so both planes start each band on a whole row.
    static constexpr int kBand = 60;

    // New rows [row, row + rows) of a `width` x `height` frame (both
    // multiples of 4) from its planes, 3 width / 2 bytes a row each.
    void Scale(const std::uint8_t* y, int y_stride, const std::uint8_t* uv, int uv_stride, int width, int height,
               int row, int rows);
    // The band made.
    const std::uint8_t* Luma() const { return band_y_; }
    const std::uint8_t* Chroma() const { return band_uv_; }

private:
    std::vector<std::uint8_t> scaled_;
    std::vector<std::uint8_t> edged_;  // a row with its end pixels repeated, to be scaled
    std::uint8_t* band_y_ = nullptr;
    std::uint8_t* band_uv_ = nullptr;
};
