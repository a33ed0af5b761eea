// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/picture_buffers.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace picture_buffers {

// Lends pixel memory to pictures and keeps returned buffers for reuse, so a large picture need not
// always map fresh memory. Both ways of making a picture go through Lend, which uses malloc below
// a size limit and otherwise an idle buffer or a new mapping. When the last copy of a pooled
// QImage goes, GiveBack passes its buffer to Return, which appends it to the idle list and unmaps
// the oldest ones beyond the cap. The mutex guards that list and the counters, while mapping and
// unmapping happen outside it.
std::size_t BufferBytes(std::size_t bytes)
{
    return (bytes + kPageBytes - 1) / kPageBytes * kPageBytes;
}

// Picks the tightest fit that wastes at most an eighth of the request: for 800 bytes, an idle
// buffer of up to 900 will do. Among equal sizes the later index wins, which is the buffer
// returned last. The result is -1 when none fits.
int IdleBufferFor(const std::vector<std::size_t>& idle_bytes, std::size_t bytes)
{
    int best = -1;
    for (std::size_t i = 0; i < idle_bytes.size(); ++i)
        if (idle_bytes[i] >= bytes && idle_bytes[i] - bytes <= bytes / 8
            && (best < 0 || idle_bytes[i] <= idle_bytes[std::size_t(best)]))
            best = int(i);
    return best;
}

// Rounds inwards, so no byte outside the range is touched. With 4096-byte pages, 100 to 9000 gives
// 4096 to 8192, while 100 to 5000 holds no whole page and gives an empty span.
PageSpan WholePagesWithin(std::size_t begin, std::size_t end)
{
    const std::size_t first = (begin + kPageBytes - 1) / kPageBytes * kPageBytes;
    const std::size_t last = end / kPageBytes * kPageBytes;
    if (first >= last)
        return {begin, begin};
    return {first, last};
}

// Counts from the oldest: sizes 4, 3, 2 with a cap of 5 give 1, as the remaining 5 just fits. A
// lone buffer larger than the cap is counted too.
std::size_t IdleBuffersToUnmap(const std::vector<std::size_t>& idle_oldest_first, std::size_t cap_bytes)
{
    std::size_t total = 0;
    for (const std::size_t bytes : idle_oldest_first)
        total += bytes;
    std::size_t count = 0;
    while (total > cap_bytes && count < idle_oldest_first.size())
        total -= idle_oldest_first[count++];
    return count;
}

}  // namespace picture_buffers

namespace pb = picture_buffers;

// Travels with the QImage as its cleanup argument. The pool pointer is a plain one, so a pool must
// outlive the pictures it lent.
struct PictureBufferPool::Lease {
    PictureBufferPool* pool;
    void* buffer;
    std::size_t bytes;
};

// The idle cap starts at 0, so returned buffers are unmapped at once until SetIdleCap raises it.
PictureBufferPool& PictureBufferPool::Shared()
{
    // Never destroyed: a picture may be let go after the game's statics are.
    static PictureBufferPool* const pool = new PictureBufferPool(0, 256u << 10);
    return *pool;
}

PictureBufferPool::PictureBufferPool(std::size_t idle_cap_bytes, std::size_t smallest_bytes)
    : idle_cap_(idle_cap_bytes), smallest_(smallest_bytes)
{}

PictureBufferPool::~PictureBufferPool()
{
    for (const Idle& idle : idle_oldest_first_)
        munmap(idle.buffer, idle.bytes);
}

namespace {

void FreePixels(void* pixels)
{
    std::free(pixels);
}

}  // namespace

QImage PictureBufferPool::NewPicture(QSize size, QImage::Format format, qsizetype row_bytes)
{
    if (size.isEmpty())
        return {};
    // At least four bytes a pixel, rounded down to a multiple of four: width 10 with row_bytes 50
    // gives 48, with 30 gives 40.
    const qsizetype line = std::max(row_bytes, qsizetype(size.width()) * 4) / 4 * 4;
    return Lend(size, format, line, std::size_t(line) * std::size_t(size.height()));
}

QImage PictureBufferPool::NewPictureOver(QSize size, QImage::Format format, std::size_t bytes)
{
    return Lend(size, format, qsizetype(size.width()) * 4, bytes);
}

// Gives a null picture when the size is empty, the bytes cannot hold every row or memory runs out.
// Pixels are not cleared: a reused buffer still holds an earlier picture.
QImage PictureBufferPool::Lend(QSize size, QImage::Format format, qsizetype line, std::size_t bytes)
{
    if (size.isEmpty() || bytes < std::size_t(line) * std::size_t(size.height()))
        return {};
    if (bytes < smallest_) {
        void* pixels = std::malloc(bytes);
        if (!pixels)
            return {};
        QImage picture(static_cast<uchar*>(pixels), size.width(), size.height(), line, format, FreePixels, pixels);
        // A QImage that comes out null has not taken the memory over and will not call the cleanup
        // function, so it is freed here.
        if (picture.isNull())
            std::free(pixels);
        return picture;
    }
    const std::size_t wanted = pb::BufferBytes(bytes);
    void* buffer = nullptr;
    std::size_t buffer_bytes = 0;
    {
        const QMutexLocker lock(&mutex_);
        std::vector<std::size_t> idle;
        idle.reserve(idle_oldest_first_.size());
        for (const Idle& i : idle_oldest_first_)
            idle.push_back(i.bytes);
        // The sizes were copied in list order, so the index fits both lists. Search and removal
        // share one lock, or two threads could take the same buffer.
        if (const int at = pb::IdleBufferFor(idle, wanted); at >= 0) {
            buffer = idle_oldest_first_[std::size_t(at)].buffer;
            buffer_bytes = idle_oldest_first_[std::size_t(at)].bytes;
            idle_oldest_first_.erase(idle_oldest_first_.begin() + at);
            idle_bytes_ -= buffer_bytes;
            ++reused_;
        }
    }
    if (!buffer) {
        buffer = mmap(nullptr, wanted, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (buffer == MAP_FAILED)
            return {};
        buffer_bytes = wanted;
        const QMutexLocker lock(&mutex_);
        ++mapped_;
    }
    {
        const QMutexLocker lock(&mutex_);
        // Counts the whole buffer, which may be larger than asked for; the lease carries the same
        // number for Return to subtract.
        lent_bytes_ += buffer_bytes;
    }
    auto* lease = new Lease{this, buffer, buffer_bytes};
    QImage picture(static_cast<uchar*>(buffer), size.width(), size.height(), line, format, GiveBack, lease);
    if (picture.isNull()) {
        GiveBack(lease);
        return {};
    }
    return picture;
}

void PictureBufferPool::GiveBack(void* lease)
{
    auto* const given = static_cast<Lease*>(lease);
    given->pool->Return(given->buffer, given->bytes);
    delete given;
}

void PictureBufferPool::Return(void* buffer, std::size_t bytes)
{
    std::vector<Idle> unmapped;
    {
        const QMutexLocker lock(&mutex_);
        lent_bytes_ -= bytes;
        // The newest is kept: its pages are the warmest.
        idle_oldest_first_.push_back({buffer, bytes});
        idle_bytes_ += bytes;
        unmapped = TakeBeyondCap();
    }
    // Outside the lock: unmapping a large buffer takes a while.
    for (const Idle& i : unmapped)
        munmap(i.buffer, i.bytes);
}

// Call with the mutex held. The buffers taken are off the list and out of idle_bytes_, and the
// caller must unmap them.
std::vector<PictureBufferPool::Idle> PictureBufferPool::TakeBeyondCap()
{
    std::vector<std::size_t> idle;
    idle.reserve(idle_oldest_first_.size());
    for (const Idle& i : idle_oldest_first_)
        idle.push_back(i.bytes);
    const auto count = std::ptrdiff_t(pb::IdleBuffersToUnmap(idle, idle_cap_));
    std::vector<Idle> taken(idle_oldest_first_.begin(), idle_oldest_first_.begin() + count);
    idle_oldest_first_.erase(idle_oldest_first_.begin(), idle_oldest_first_.begin() + count);
    for (const Idle& i : taken)
        idle_bytes_ -= i.bytes;
    return taken;
}

void PictureBufferPool::SetIdleCap(std::size_t bytes)
{
    std::vector<Idle> unmapped;
    {
        const QMutexLocker lock(&mutex_);
        idle_cap_ = bytes;
        unmapped = TakeBeyondCap();
    }
    for (const Idle& i : unmapped)
        munmap(i.buffer, i.bytes);
}

// Zeroes the bytes from begin up to, not including, end; the caller keeps both within the picture.
// Whole pages are dropped with madvise and read as zero when next touched, which spares writing
// them.
void PictureBufferPool::Clear(QImage& picture, qsizetype begin, qsizetype end)
{
    if (begin >= end || picture.isNull())
        return;
    // bits() detaches a picture that shares its pixels, so other copies keep their contents.
    uchar* const pixels = picture.bits();
    const auto address = reinterpret_cast<std::uintptr_t>(pixels);
    // Pages are counted from the mapping's start, which is page aligned.
    const std::size_t offset = address % pb::kPageBytes;
    const pb::PageSpan pages = pb::WholePagesWithin(offset + std::size_t(begin), offset + std::size_t(end));
    // Without a whole page, or if madvise refuses, the entire range is written by hand.
    if (pages.first == pages.end
        || madvise(pixels - offset + pages.first, pages.end - pages.first, MADV_DONTNEED) != 0) {
        std::memset(pixels + begin, 0, std::size_t(end - begin));
        return;
    }
    // Clears the ragged ends. With 4096-byte pages, offset 16 and range 100 to 9000, the pages
    // span 4096 to 8192, leaving 3980 bytes before them and 824 after.
    std::memset(pixels + begin, 0, pages.first - offset - std::size_t(begin));
    std::memset(pixels + (pages.end - offset), 0, std::size_t(end) + offset - pages.end);
}

std::size_t PictureBufferPool::idle_bytes() const
{
    const QMutexLocker lock(&mutex_);
    return idle_bytes_;
}

// Pictures small enough for malloc are not counted.
std::size_t PictureBufferPool::lent_bytes() const
{
    const QMutexLocker lock(&mutex_);
    return lent_bytes_;
}

// Counts mappings made so far, not those still held: unmapping does not lower it.
int PictureBufferPool::mapped() const
{
    const QMutexLocker lock(&mutex_);
    return mapped_;
}

int PictureBufferPool::reused() const
{
    const QMutexLocker lock(&mutex_);
    return reused_;
}
