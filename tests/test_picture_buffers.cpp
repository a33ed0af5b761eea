// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The buffers of the large pictures: reused while idle within their cap,
// the oldest unmapped beyond it, and a cleared range reading as zero.
#include "core/picture_buffers.h"

#include <QtTest>

namespace pb = picture_buffers;
using Sizes = std::vector<std::size_t>;

Q_DECLARE_METATYPE(Sizes)

namespace {

constexpr std::size_t kPage = pb::kPageBytes;

// A picture of `pages` pages' worth of pixels, every byte 0xee.
QImage Dirty(PictureBufferPool& pool, int pages)
{
    QImage picture = pool.NewPicture(QSize(int(kPage / 4), pages), QImage::Format_ARGB32_Premultiplied);
    if (!picture.isNull())
        picture.fill(0xeeeeeeeeu);
    return picture;
}

}  // namespace

class PictureBuffersTest : public QObject {
    Q_OBJECT

private slots:
    void anIdleBufferServesOnlyASizeCloseToIt_data()
    {
        QTest::addColumn<Sizes>("idle");
        QTest::addColumn<int>("wanted_pages");
        QTest::addColumn<int>("chosen");
        QTest::newRow("none idle") << Sizes{} << 8 << -1;
        QTest::newRow("the same size") << Sizes{8 * kPage} << 8 << 0;
        QTest::newRow("too small") << Sizes{7 * kPage} << 8 << -1;
        QTest::newRow("an eighth larger serves") << Sizes{9 * kPage} << 8 << 0;
        QTest::newRow("more than an eighth larger does not") << Sizes{10 * kPage} << 8 << -1;
        QTest::newRow("the smallest that serves") << Sizes{9 * kPage, 8 * kPage, 7 * kPage} << 8 << 1;
        QTest::newRow("of two alike, the newest") << Sizes{8 * kPage, 8 * kPage, 9 * kPage} << 8 << 1;
    }
    void anIdleBufferServesOnlyASizeCloseToIt()
    {
        QFETCH(Sizes, idle);
        QFETCH(int, wanted_pages);
        QFETCH(int, chosen);
        QCOMPARE(pb::IdleBufferFor(idle, std::size_t(wanted_pages) * kPage), chosen);
    }

    void theOldestIdleBuffersGoBeyondTheCap_data()
    {
        QTest::addColumn<Sizes>("idle");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("unmapped");
        QTest::newRow("within") << Sizes{3, 4} << 7 << 0;
        QTest::newRow("one over: the oldest") << Sizes{3, 4, 1} << 7 << 1;
        QTest::newRow("the oldest is small: two go") << Sizes{1, 4, 4} << 7 << 2;
        QTest::newRow("no cap: all") << Sizes{3, 4} << 0 << 2;
    }
    void theOldestIdleBuffersGoBeyondTheCap()
    {
        QFETCH(Sizes, idle);
        QFETCH(int, cap);
        QFETCH(int, unmapped);
        QCOMPARE(pb::IdleBuffersToUnmap(idle, std::size_t(cap)), std::size_t(unmapped));
    }

    void buffersRoundToPagesAndClearWholePagesOnly()
    {
        QCOMPARE(pb::BufferBytes(1), kPage);
        QCOMPARE(pb::BufferBytes(kPage), kPage);
        QCOMPARE(pb::BufferBytes(kPage + 1), 2 * kPage);
        const pb::PageSpan within = pb::WholePagesWithin(100, 3 * kPage + 5);
        QCOMPARE(within.first, kPage);
        QCOMPARE(within.end, 3 * kPage);
        const pb::PageSpan none = pb::WholePagesWithin(100, kPage + 5);
        QCOMPARE(none.first, none.end);
    }

    // A picture let go comes back as the next one of its size, warm; copies
    // hold it; beyond the cap the oldest idle buffer is unmapped, the newest kept.
    void picturesReuseTheBuffersLetGoWithinTheCap()
    {
        PictureBufferPool pool(8 * kPage, kPage);
        const uchar* first_pixels = nullptr;
        {
            QImage first = Dirty(pool, 4);
            QVERIFY(!first.isNull());
            first_pixels = first.constBits();
            QCOMPARE(pool.lent_bytes(), 4 * kPage);
            const QImage copy = first;
            first = QImage();
            QCOMPARE(pool.idle_bytes(), std::size_t(0));
        }
        QCOMPARE(pool.lent_bytes(), std::size_t(0));
        QCOMPARE(pool.idle_bytes(), 4 * kPage);
        const QImage again = Dirty(pool, 4);
        QCOMPARE(again.constBits(), first_pixels);
        QCOMPARE(pool.mapped(), 1);
        QCOMPARE(pool.reused(), 1);
        QCOMPARE(pool.idle_bytes(), std::size_t(0));

        // Three of 4 pages let go into a cap of 8: the oldest is unmapped.
        const uchar* newest = nullptr;
        {
            QImage a = Dirty(pool, 4);
            QImage b = Dirty(pool, 4);
            QImage c = Dirty(pool, 4);
            newest = c.constBits();
            a = QImage();
            b = QImage();
            c = QImage();
            QCOMPARE(pool.idle_bytes(), 8 * kPage);
        }
        QCOMPARE(Dirty(pool, 4).constBits(), newest);
        // One far smaller maps its own rather than hold a large one's pages.
        const int mapped = pool.mapped();
        QVERIFY(!Dirty(pool, 2).isNull());
        QCOMPARE(pool.mapped(), mapped + 1);

        pool.SetIdleCap(0);
        QCOMPARE(pool.idle_bytes(), std::size_t(0));
        {
            const QImage gone = Dirty(pool, 4);
        }
        QCOMPARE(pool.idle_bytes(), std::size_t(0));
    }

    void smallPicturesAreNotPooled()
    {
        PictureBufferPool pool(8 * kPage, 2 * kPage);
        QImage small = pool.NewPicture(QSize(16, 16), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(!small.isNull());
        QCOMPARE(small.bytesPerLine(), 64);
        small = QImage();
        QCOMPARE(pool.mapped(), 0);
        QCOMPARE(pool.idle_bytes(), std::size_t(0));
        // Room asked for behind the pixels is there, the rows as wide as the picture.
        const QImage roomy = pool.NewPictureOver(QSize(kPage / 4, 2), QImage::Format_ARGB32_Premultiplied, 3 * kPage);
        QCOMPARE(roomy.bytesPerLine(), qsizetype(kPage));
        QCOMPARE(pool.lent_bytes(), 3 * kPage);
    }

    // A warm buffer written all over reads zero in the range cleared, at
    // its ragged ends too, and keeps what lies outside it.
    void aClearedRangeReadsAsZero()
    {
        PictureBufferPool pool(16 * kPage, kPage);
        {
            const QImage warm = Dirty(pool, 8);
        }
        QImage picture = pool.NewPicture(QSize(int(kPage / 4), 8), QImage::Format_ARGB32_Premultiplied);
        QCOMPARE(pool.reused(), 1);
        const qsizetype begin = qsizetype(kPage) + 12;
        const qsizetype end = 6 * qsizetype(kPage) - 20;
        PictureBufferPool::Clear(picture, begin, end);
        const uchar* bytes = picture.constBits();
        qsizetype wrong = 0;
        for (qsizetype i = 0; i < picture.sizeInBytes(); ++i)
            wrong += (i >= begin && i < end) ? bytes[i] != 0 : bytes[i] != 0xee;
        QCOMPARE(wrong, qsizetype(0));
    }
};

QTEST_MAIN(PictureBuffersTest)
#include "test_picture_buffers.moc"
