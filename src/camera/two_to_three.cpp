// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/two_to_three.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Two pixels make three, the most common scaling: a 1280 x 720 camera in a
// 1920 x 1080 window. Sampled at the pixels' middles as OpenCV's bilinear
// does (the edges repeat), in 128ths: a sixth and five sixths, a half each,
// five sixths and a sixth.
constexpr int kSixth = 21;
constexpr int kHalf = 64;
// Near and far weights add up to exactly 128, so an even area keeps its value: 200 on both sides
// gives (200 * 128 + 64) >> 7 = 200.
constexpr int kFiveSixths = 128 - kSixth;

}  // namespace

// Tells which two old elements the new element `at` is blended from, and the weight of the nearer
// index out of 128; the farther index gets the rest. It serves columns and rows alike, with
// `count` the old number of them.
TwoOfThree TwoToThree(int at, int count)
{
    const int k = at / 3;
    const int j = at % 3;
    // Every three new elements move on by two old ones. For at = 4, k = 1 and j = 1, so the pair
    // is 2 and 3 at a half each: the middle of new element 4 lies at 4.5 * 2 / 3 - 0.5 = 2.5.
    const int first = 2 * k - 1 + j;
    const int weight = j == 0 ? kSixth : j == 1 ? kHalf : kFiveSixths;
    // At the ends both indices land on the same element, so the weight no longer matters: at = 0
    // starts from -1 and gives 0 and 0; of 1280 elements, at = 1919 gives 1279 and 1279.
    return {std::max(first, 0), std::min(first + 1, count - 1), weight};
}

namespace {

// The plain form of the blend, from byte `first` on, which also finishes what the vector loops
// leave over. Adding 64, half of 128, rounds to nearest, and the largest sum, 255 * 128 + 64,
// still shifts down to 255.
void BlendRows(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* to, int first, int bytes)
{
    for (int x = first; x < bytes; ++x)
        to[x] = std::uint8_t((a[x] * weight + b[x] * (128 - weight) + 64) >> 7);
}

#if defined(__x86_64__) || defined(__i386__)
// 24 bytes made of 16 at a time: three shuffles of pairs, each weighed and
// summed by one instruction.
struct TwoToThreeShuffles {
    alignas(16) std::uint8_t pairs[3][16];
    alignas(16) std::int8_t weights[3][16];
    int from[3];  // where each eight new bytes' sixteen old ones start, from the block's start
};

// Builds the tables for elements of `size` bytes, 1 or 2. The pattern repeats every 24 new bytes
// for both sizes, since 24 is a multiple of 3 * size, so one set of tables serves every block of a
// row.
TwoToThreeShuffles ShufflesFor(int size)
{
    TwoToThreeShuffles s{};
    for (int chunk = 0; chunk < 3; ++chunk) {
        int lowest = 1 << 20;
        for (int b = 0; b < 8; ++b) {
            const int at = (8 * chunk + b) / size;
            lowest = std::min(lowest, (2 * (at / 3) - 1 + at % 3) * size + (8 * chunk + b) % size);
        }
        // For size 1 the chunks start at -1, 5 and 10, for size 2 at -2, 4 and 10. The negative
        // start is why the row needs bytes in front of it.
        s.from[chunk] = lowest;
        for (int b = 0; b < 8; ++b) {
            const int at = (8 * chunk + b) / size;
            const int near = (2 * (at / 3) - 1 + at % 3) * size + (8 * chunk + b) % size;
            const int weight = at % 3 == 0 ? kSixth : at % 3 == 1 ? kHalf : kFiveSixths;
            // Near and far bytes lie side by side, in the same order as their weights, because
            // maddubs multiplies neighbours and adds them. The far one is `size` bytes on, so a
            // chroma byte meets its own channel.
            s.pairs[chunk][2 * b] = std::uint8_t(near - lowest);
            s.pairs[chunk][2 * b + 1] = std::uint8_t(near + size - lowest);
            // The weights must be signed bytes for maddubs. The largest here is 107, so they fit;
            // 128 itself would not.
            s.weights[chunk][2 * b] = std::int8_t(weight);
            s.weights[chunk][2 * b + 1] = std::int8_t(128 - weight);
        }
    }
    return s;
}

// Two blocks at a time, one in each half of the wider registers; the blocks
// made, an even number of them.
__attribute__((target("avx2"))) int RowBlocksWide(const std::uint8_t* row, const TwoToThreeShuffles& s, int blocks,
                                                  std::uint8_t* to)
{
    __m256i pairs[3];
    __m256i weights[3];
    for (int chunk = 0; chunk < 3; ++chunk) {
        // The AVX2 byte shuffle works within each 128-bit half, so both halves need the same
        // table, each with its own block's bytes.
        pairs[chunk] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.pairs[chunk])));
        weights[chunk] =
            _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(s.weights[chunk])));
    }
    const __m256i round = _mm256_set1_epi16(64);
    __m256i made[3];
    int m = 0;
    for (; m + 2 <= blocks; m += 2) {
        for (int chunk = 0; chunk < 3; ++chunk) {
            const std::uint8_t* at = row + 16 * m + s.from[chunk];
            const __m256i old =
                _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(at + 16), reinterpret_cast<const __m128i*>(at));
            // A pair sums to at most 255 * 128 = 32640, and 32704 with the rounding, so nothing
            // saturates or turns negative in 16 bits.
            const __m256i sum = _mm256_maddubs_epi16(_mm256_shuffle_epi8(old, pairs[chunk]), weights[chunk]);
            made[chunk] = _mm256_srli_epi16(_mm256_add_epi16(sum, round), 7);
        }
        // Packing also stays within the halves: the lower half holds block m, the upper one block
        // m + 1. Each is stored as 16 bytes and then 8, so exactly 48 bytes are written per turn.
        const __m256i first = _mm256_packus_epi16(made[0], made[1]);
        const __m256i last = _mm256_packus_epi16(made[2], made[2]);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 24 * m), _mm256_castsi256_si128(first));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 24 * m + 16), _mm256_castsi256_si128(last));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 24 * m + 24), _mm256_extracti128_si256(first, 1));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 24 * m + 40), _mm256_extracti128_si256(last, 1));
    }
    return m;
}

// The bytes blended, a multiple of 32.
__attribute__((target("avx2"))) int BlendRowsWide(const std::uint8_t* a, const std::uint8_t* b, int weight,
                                                  std::uint8_t* to, int bytes)
{
    // One 16-bit lane holds both weights, the one for `a` in the low byte, matching the unpacking
    // below that puts each byte of `a` before its partner from `b`.
    const __m256i weights = _mm256_set1_epi16(std::int16_t((128 - weight) << 8 | weight));
    const __m256i round = _mm256_set1_epi16(64);
    int x = 0;
    for (; x + 32 <= bytes; x += 32) {
        const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + x));
        const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + x));
        const __m256i low = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(va, vb), weights);
        const __m256i high = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(va, vb), weights);
        // Unpacking and packing both work within 128-bit halves, so the bytes come back in their
        // first order with no permute.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + x),
                            _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(low, round), 7),
                                                _mm256_srli_epi16(_mm256_add_epi16(high, round), 7)));
    }
    return x;
}

bool WideAtHand()
{
    static const bool at_hand = __builtin_cpu_supports("avx2");
    return at_hand;
}

// Makes one new row in blocks of 24 bytes. `edged` is scratch space for the padded copy of the
// row, so the blocks need no special case at either end.
__attribute__((target("ssse3"))) void RowTwoToThreeSsse3(const std::uint8_t* from, int count, int size,
                                                         std::uint8_t* to, std::uint8_t* edged)
{
    static const TwoToThreeShuffles kShuffles[2] = {ShufflesFor(1), ShufflesFor(2)};
    const TwoToThreeShuffles& s = kShuffles[size - 1];
    const int bytes = count * size;
    // The row with its end pixels repeated beyond it, as the edges sample them.
    std::memcpy(edged + 16, from, std::size_t(bytes));
    std::uint8_t* after = edged + 16 + bytes;
    if (size == 1) {
        std::memset(edged, from[0], 16);
        std::memset(after, from[bytes - 1], kEdges - 16);
    } else {
        // Whole pairs are repeated, not single bytes, so that the two chroma channels stay in
        // their places beyond the ends.
        for (int i = 0; i < 16; i += 2)
            std::memcpy(edged + i, from, 2);
        for (int i = 0; i < kEdges - 16; i += 2)
            std::memcpy(after + i, from + bytes - 2, 2);
    }
    // Block m makes new bytes [24 m, 24 m + 24) from old ones about 16 m.
    const std::uint8_t* row = edged + 16;
    // Rounded up, so the last block may write up to 23 bytes past the new row: 854 luma bytes make
    // 1281 new ones, but 54 blocks write 1296. It may also read up to 25 bytes past the old row,
    // which the padding behind it has to cover.
    const int blocks = (bytes * 3 / 2 + 23) / 24;
    const __m128i pairs[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(s.pairs[0])),
                              _mm_load_si128(reinterpret_cast<const __m128i*>(s.pairs[1])),
                              _mm_load_si128(reinterpret_cast<const __m128i*>(s.pairs[2]))};
    const __m128i weights[3] = {_mm_load_si128(reinterpret_cast<const __m128i*>(s.weights[0])),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(s.weights[1])),
                                _mm_load_si128(reinterpret_cast<const __m128i*>(s.weights[2]))};
    const __m128i round = _mm_set1_epi16(64);
    __m128i made[3];
    // The wide loop returns an even count, so at most one block is left here when it runs.
    for (int m = WideAtHand() ? RowBlocksWide(row, s, blocks, to) : 0; m < blocks; ++m) {
        for (int chunk = 0; chunk < 3; ++chunk) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * m + s.from[chunk]));
            const __m128i sum = _mm_maddubs_epi16(_mm_shuffle_epi8(old, pairs[chunk]), weights[chunk]);
            made[chunk] = _mm_srli_epi16(_mm_add_epi16(sum, round), 7);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 24 * m), _mm_packus_epi16(made[0], made[1]));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 24 * m + 16), _mm_packus_epi16(made[2], made[2]));
    }
}

__attribute__((target("ssse3"))) void BlendRowsSsse3(const std::uint8_t* a, const std::uint8_t* b, int weight,
                                                     std::uint8_t* to, int bytes)
{
    const __m128i weights = _mm_set1_epi16(std::int16_t((128 - weight) << 8 | weight));
    const __m128i round = _mm_set1_epi16(64);
    // Widest first, then 16 bytes at a time, then single bytes: with AVX2, 1000 bytes go as 992
    // and 8. Unlike the row scaling, this writes nothing past `bytes`.
    int x = WideAtHand() ? BlendRowsWide(a, b, weight, to, bytes) : 0;
    for (; x + 16 <= bytes; x += 16) {
        const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + x));
        const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + x));
        const __m128i low = _mm_maddubs_epi16(_mm_unpacklo_epi8(va, vb), weights);
        const __m128i high = _mm_maddubs_epi16(_mm_unpackhi_epi8(va, vb), weights);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                         _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(low, round), 7),
                                          _mm_srli_epi16(_mm_add_epi16(high, round), 7)));
    }
    BlendRows(a, b, weight, to, x, bytes);
}

}  // namespace

void RowTwoToThree(const std::uint8_t* from, int count, int size, std::uint8_t* to, std::uint8_t* edged)
{
    RowTwoToThreeSsse3(from, count, size, to, edged);
}

void BlendRowsFast(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* to, int bytes)
{
    BlendRowsSsse3(a, b, weight, to, bytes);
}

// RowTwoToThree and BlendRowsFast use SSSE3 without asking, so on x86 this must have answered true
// before either is called, or Scale, which calls both.
bool TwoToThreeAtHand()
{
    static const bool at_hand = __builtin_cpu_supports("ssse3");
    return at_hand;
}
#else
namespace {
// New elements [first, last) of a row of `count` elements of `size` bytes
// (1 for luma, 2 for a chroma pair), one at a time.
void RowTwoToThreeOneByOne(const std::uint8_t* from, int count, int size, std::uint8_t* to, int first, int last)
{
    for (int at = first; at < last; ++at) {
        // The indices are already held inside the row, so this form reads the source directly,
        // needs no padded copy and writes nothing past `last`.
        const TwoOfThree two = TwoToThree(at, count);
        for (int c = 0; c < size; ++c)
            to[at * size + c] = std::uint8_t(
                (from[two.near * size + c] * two.weight + from[two.far * size + c] * (128 - two.weight) + 64) >> 7);
    }
}

}  // namespace

void RowTwoToThree(const std::uint8_t* from, int count, int size, std::uint8_t* to, std::uint8_t*)
{
    RowTwoToThreeOneByOne(from, count, size, to, 0, count * 3 / 2);
}
void BlendRowsFast(const std::uint8_t* a, const std::uint8_t* b, int weight, std::uint8_t* to, int bytes)
{
    BlendRows(a, b, weight, to, 0, bytes);
}
bool TwoToThreeAtHand()
{
    return false;
}
#endif

// Makes the new rows [row, row + rows) of a frame with luma and paired chroma: old rows are first
// widened, then blended in twos downward. `rows` may not exceed kBand, which the buffers are sized
// for. The result lies in this object's own buffer, so the next call overwrites it.
void TwoToThreeBands::Scale(const std::uint8_t* y, int y_stride, const std::uint8_t* uv, int uv_stride, int width,
                            int height, int row, int rows)
{
    constexpr int kMostRows = 2 * kBand / 3 + 4;  // the frame's rows one band needs, a pair more on either side
    const int w = width;
    const int h = height;
    const int to_w = w * 3 / 2;
    const std::size_t across = std::size_t(to_w) * kMostRows;
    const std::size_t down = std::size_t(to_w) * kBand;
    // A new row may spill past its end into the next, made after it; the last
    // spills into the band's luma, made after all of them.
    scaled_.resize(across + across / 2 + down + down / 2 + 32);
    edged_.resize(std::size_t(w) + kEdges);
    std::uint8_t* across_y = scaled_.data();
    std::uint8_t* across_uv = across_y + across;
    band_y_ = across_uv + across / 2;
    band_uv_ = band_y_ + down;
    // The frame's luma rows [y0, y1) and chroma rows [c0, c1) the band's new rows are made of.
    const int y0 = std::max(0, 2 * row / 3 - 1);
    // For new rows 30 to 35 this takes old luma rows 19 to 24: row 30 blends 19 and 20, row 35
    // blends 23 and 24. Chroma has half the rows, so new rows 15 to 17 take old ones 9 to 12.
    const int y1 = std::min(h, 2 * (row + rows) / 3 + 1);
    const int c0 = std::max(0, row / 3 - 1);
    const int c1 = std::min(h / 2, (row + rows) / 3 + 1);
    // Upward only: going down the numbers, a row's spill would overwrite the start of the one
    // already made after it.
    for (int r = y0; r < y1; ++r)
        RowTwoToThree(y + std::size_t(r) * y_stride, w, 1, across_y + std::size_t(r - y0) * to_w, edged_.data());
    for (int c = c0; c < c1; ++c)
        RowTwoToThree(uv + std::size_t(c) * uv_stride, w / 2, 2, across_uv + std::size_t(c - c0) * to_w, edged_.data());
    for (int r = row; r < row + rows; ++r) {
        const TwoOfThree two = TwoToThree(r, h);
        BlendRowsFast(across_y + std::size_t(two.near - y0) * to_w, across_y + std::size_t(two.far - y0) * to_w,
                      two.weight, band_y_ + std::size_t(r - row) * to_w, to_w);
    }
    // A chroma row has half as many elements of two bytes, so it is as many bytes wide as a luma
    // row. Bytes above each other belong to the same channel, and the same blend serves.
    for (int c = row / 2; c < (row + rows) / 2; ++c) {
        const TwoOfThree two = TwoToThree(c, h / 2);
        BlendRowsFast(across_uv + std::size_t(two.near - c0) * to_w, across_uv + std::size_t(two.far - c0) * to_w,
                      two.weight, band_uv_ + std::size_t(c - row / 2) * to_w, to_w);
    }
}
