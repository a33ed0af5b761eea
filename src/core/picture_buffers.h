// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QMutex>

#include <cstddef>
#include <vector>

// The pixels of the game's large pictures: a doll-size picture decoded, cut
// to its visible part, made whole again at a tap. They come and go with every
// page and tap, from the picture workers and the game's thread. In the
// allocator's heaps what they leave behind stays resident, scattered over
// each thread's arena; in mappings of their own each would come as fresh
// pages, a fault each at the next tap. So their buffers are mappings of their
// own, and those let go are kept for the next picture up to a byte cap: a tap
// writes into warm pages, and what the pictures hold is what is live plus the
// cap. Pictures smaller than the smallest pooled size are the allocator's.

// The rules, pure.
namespace picture_buffers {

inline constexpr std::size_t kPageBytes = 4096;

// The bytes a buffer for `bytes` takes: whole pages.
std::size_t BufferBytes(std::size_t bytes);
// The idle buffer that serves `bytes` (already whole pages), of the idle
// ones the least recently let go first: the smallest that holds it and is at
// most an eighth larger, the most recently let go of those (its pages are
// the warmest), else -1 (a larger one would keep its unused pages resident
// for the whole life of the picture).
int IdleBufferFor(const std::vector<std::size_t>& idle_bytes, std::size_t bytes);
// The whole pages within [begin, end) of a buffer, as offsets from its
// start: {first, end}, empty (first == end) when there is none.
struct PageSpan {
    std::size_t first = 0;
    std::size_t end = 0;
};
PageSpan WholePagesWithin(std::size_t begin, std::size_t end);
// How many of the idle buffers, the least recently let go first, are
// unmapped so the rest stay within `cap_bytes`.
std::size_t IdleBuffersToUnmap(const std::vector<std::size_t>& idle_oldest_first, std::size_t cap_bytes);

}  // namespace picture_buffers

// What the game's pool keeps idle once cards are shown: a doll-size picture
// (3.6 MB) and a little, the whole picture the next tap makes. Before, on the
// start screen, it keeps none: nothing there is made at a tap.
inline constexpr std::size_t kIdlePictureBytesInPlay = 4u << 20;

class PictureBufferPool {
public:
    // The game's own pool: pictures of 256 KB and more, nothing idle until
    // its cap is set.
    static PictureBufferPool& Shared();

    PictureBufferPool(std::size_t idle_cap_bytes, std::size_t smallest_bytes);
    // Unmaps what is idle; every picture made from it must be gone by then.
    ~PictureBufferPool();
    PictureBufferPool(const PictureBufferPool&) = delete;
    PictureBufferPool& operator=(const PictureBufferPool&) = delete;

    // A picture of uninitialised pixels, rows of 4 × width bytes at least
    // `row_bytes`, whose buffer comes back to the pool when its last copy
    // goes; a null picture when there is no memory. 32-bit formats only.
    QImage NewPicture(QSize size, QImage::Format format, qsizetype row_bytes = 0);
    // The same over at least `bytes` (for a decoder that needs room of its
    // own behind the pixels); `bytes` is at least the pixels' size.
    QImage NewPictureOver(QSize size, QImage::Format format, std::size_t bytes);

    // Zeroes [begin, end) of a picture made here: its whole pages are given
    // back to the system (they read as zero and hold no memory until written
    // again), the bytes at its ends are written. A doll-size picture made
    // whole from its visible part so holds only the rows of that part.
    static void Clear(QImage& picture, qsizetype begin, qsizetype end);
    // The most bytes kept idle; less now lets go of the oldest idle buffers.
    void SetIdleCap(std::size_t bytes);

    std::size_t idle_bytes() const;
    std::size_t lent_bytes() const;
    // How many buffers were mapped afresh and how many reused; for tests and measurements.
    int mapped() const;
    int reused() const;

private:
    struct Lease;
    struct Idle {
        void* buffer;
        std::size_t bytes;
    };
    QImage Lend(QSize size, QImage::Format format, qsizetype line, std::size_t bytes);
    static void GiveBack(void* lease);
    void Return(void* buffer, std::size_t bytes);
    // The idle buffers beyond the cap, taken out of the list under the lock
    // and unmapped outside it.
    std::vector<Idle> TakeBeyondCap();

    std::size_t idle_cap_;
    const std::size_t smallest_;
    mutable QMutex mutex_;
    std::vector<Idle> idle_oldest_first_;
    std::size_t idle_bytes_ = 0;
    std::size_t lent_bytes_ = 0;
    int mapped_ = 0;
    int reused_ = 0;
};
