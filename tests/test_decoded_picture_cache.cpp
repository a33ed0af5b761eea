// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/decoded_picture_cache.h"

#include <QtTest>

namespace {

// Four bytes a pixel make the side alone fix the size: 16 gives 1024 bytes, 64 gives 16384.
QImage Picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

}  // namespace

class DecodedPictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void keepsWithinItsBudgetDroppingTheOldest()
    {
        const QImage picture = Picture(16);  // 1 KiB
        // Exactly three pictures fit, so a, b and c stay and the fourth forces one out.
        DecodedPictureCache cache(3 * picture.sizeInBytes());
        cache.Keep("a", picture);
        cache.Keep("b", picture);
        cache.Keep("c", picture);
        QVERIFY(!cache.Find("a").isNull());  // a is now the most recent
        // Last use now runs b, c, a, so b goes; without the lookup above it would be a.
        cache.Keep("d", picture);
        QVERIFY(cache.Find("b").isNull());
        QVERIFY(!cache.Find("a").isNull());
        QVERIFY(!cache.Find("c").isNull());
        QVERIFY(!cache.Find("d").isNull());
        QCOMPARE(cache.bytes(), 3 * picture.sizeInBytes());
    }

    void keepsEachNameOnceAndNothingLargerThanTheBudget()
    {
        const QImage picture = Picture(16);
        // Room for two, so a duplicate entry for a would show in the counts instead of being
        // evicted.
        DecodedPictureCache cache(2 * picture.sizeInBytes());
        cache.Keep("a", picture);
        cache.Keep("a", picture);
        QCOMPARE(cache.size(), std::size_t(1));
        QCOMPARE(cache.bytes(), picture.sizeInBytes());
        // At eight times the budget it must be turned away without first evicting a.
        cache.Keep("huge", Picture(64));
        QVERIFY(cache.Find("huge").isNull());
        QVERIFY(!cache.Find("a").isNull());
        // A null image has zero bytes, so the budget alone would not keep it out; the entry count
        // shows it.
        cache.Keep("empty", QImage());
        QCOMPARE(cache.size(), std::size_t(1));
    }
};

QTEST_MAIN(DecodedPictureCacheTest)
#include "test_decoded_picture_cache.moc"
