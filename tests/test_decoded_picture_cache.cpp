// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The decoded pictures kept: what is shown and the shown page's pictures
// always, the rest within the budget, the least recently used out first.
#include "assets/decoded_picture_cache.h"
#include "assets/picture_budget.h"
#include "core/visible_bounds.h"

#include <QtTest>

namespace {

// Four bytes a pixel make the side alone fix the size: 16 gives 1024 bytes, 64 gives 16384.
QImage Picture(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::red);
    return image;
}

constexpr qsizetype kSmall = 16 * 16 * 4;  // Picture(16)'s bytes

}  // namespace

Q_DECLARE_METATYPE(std::vector<KeptPicture>)
Q_DECLARE_METATYPE(std::vector<std::string>)

class DecodedPictureCacheTest : public QObject {
    Q_OBJECT

private slots:
    void theBudgetLetsTheOldestOfTheRestGo_data()
    {
        QTest::addColumn<std::vector<KeptPicture>>("oldest_first");
        QTest::addColumn<qsizetype>("budget");
        QTest::addColumn<std::vector<std::string>>("let_go");
        using V = std::vector<KeptPicture>;
        using N = std::vector<std::string>;
        QTest::newRow("within the budget") << V{{"a", 10}, {"b", 10}} << qsizetype(20) << N{};
        QTest::newRow("one over: the oldest goes") << V{{"a", 10}, {"b", 10}, {"c", 10}} << qsizetype(20) << N{"a"};
        QTest::newRow("as many as it takes") << V{{"a", 5}, {"b", 5}, {"c", 10}, {"d", 10}} << qsizetype(20)
                                             << N{"a", "b"};
        QTest::newRow("a shown picture is passed over")
            << V{{"a", 10, true}, {"b", 10}, {"c", 10}} << qsizetype(10) << N{"b"};
        QTest::newRow("shown pictures cost the budget nothing")
            << V{{"a", 100, true}, {"b", 10}, {"c", 10, true}} << qsizetype(10) << N{};
        QTest::newRow("everything shown, far over") << V{{"a", 50, true}, {"b", 50, true}} << qsizetype(0) << N{};
        QTest::newRow("no budget: all the rest go")
            << V{{"a", 1}, {"b", 1, true}, {"c", 1}} << qsizetype(0) << N{"a", "c"};
        QTest::newRow("one larger than the budget goes alone")
            << V{{"a", 5}, {"huge", 50}, {"b", 5}} << qsizetype(20) << N{"huge"};
        QTest::newRow("then the oldest, if still over")
            << V{{"a", 15}, {"huge", 50}, {"b", 15}} << qsizetype(20) << N{"huge", "a"};
        QTest::newRow("nothing kept") << V{} << qsizetype(20) << N{};
    }
    void theBudgetLetsTheOldestOfTheRestGo()
    {
        QFETCH(std::vector<KeptPicture>, oldest_first);
        QFETCH(qsizetype, budget);
        QFETCH(std::vector<std::string>, let_go);
        QCOMPARE(PicturesToLetGo(oldest_first, budget), let_go);
    }

    // Pictures only the cache holds: a find makes one the most recent.
    void keepsWithinItsBudgetDroppingTheOldest()
    {
        DecodedPictureCache cache(3 * kSmall);
        cache.Keep("a", Picture(16));
        cache.Keep("b", Picture(16));
        cache.Keep("c", Picture(16));
        QVERIFY(!cache.Find("a").isNull());  // a is now the most recent
        cache.Keep("d", Picture(16));
        QVERIFY(!cache.Contains("b"));
        for (const char* name : {"a", "c", "d"})
            QVERIFY2(cache.Contains(name), name);
        QCOMPARE(cache.bytes(), 3 * kSmall);
        QVERIFY(cache.Touch("c"));  // so is c
        cache.Keep("e", Picture(16));
        QVERIFY(!cache.Contains("a"));
        QVERIFY(cache.Contains("c"));
    }

    void keepsEachNameOnceAndNothingLargerThanTheBudget()
    {
        DecodedPictureCache cache(2 * kSmall);
        cache.Keep("a", Picture(16));
        cache.Keep("a", Picture(16));
        QCOMPARE(cache.size(), std::size_t(1));
        QCOMPARE(cache.bytes(), kSmall);
        cache.Keep("huge", Picture(64));
        QVERIFY(!cache.Contains("huge"));
        QVERIFY(cache.Contains("a"));
        cache.Keep("empty", QImage());
        QCOMPARE(cache.size(), std::size_t(1));
    }

    // What a control shows and the shown page's pictures outlast the budget;
    // once nothing shows a picture and its page is gone, it is let go in turn.
    void shownAndPagePicturesAreAlwaysKept()
    {
        DecodedPictureCache cache(kSmall);
        QImage worn = Picture(16);  // as a doll layer holds its picture
        cache.Keep("worn", worn);
        cache.KeepAlways({"page_1", "page_2"});
        cache.Keep("page_1", Picture(16));
        cache.Keep("page_2", Picture(16));
        cache.Keep("old", Picture(16));
        cache.Keep("newer", Picture(16));
        for (const char* name : {"worn", "page_1", "page_2", "newer"})
            QVERIFY2(cache.Contains(name), name);
        QVERIFY(!cache.Contains("old"));
        QCOMPARE(cache.bytes_held_here_alone(), 3 * kSmall);  // the page's two and the newest

        worn = QImage();  // taken off
        cache.KeepAlways({"page_3"});
        // The budget holds one of the four now unshown: the most recently used.
        QCOMPARE(cache.size(), std::size_t(1));
        QVERIFY(cache.Contains("newer"));
        QVERIFY(!cache.Find("newer").isNull());

        // One decoded elsewhere for the screen coming up (the start
        // background) stays, however large, until the next page.
        cache.Keep("coming up", Picture(64), true);
        cache.Keep("larger", Picture(64));
        QVERIFY(cache.Contains("coming up"));
        QVERIFY(!cache.Contains("larger"));
        cache.KeepAlways({"page_4"});
        QVERIFY(!cache.Contains("coming up"));
    }

    // A doll-size picture nobody shows is kept as its visible part; asked
    // for, it comes back whole, pixel for pixel, and is shared while shown.
    void unshownPicturesKeepOnlyTheirVisiblePart()
    {
        QImage decoded(100, 80, QImage::Format_ARGB32_Premultiplied);
        decoded.fill(Qt::transparent);
        for (int y = 30; y < 40; ++y)
            for (int x = 10; x < 30; ++x)
                decoded.setPixel(x, y, qPremultiply(qRgba(x * 9, y * 5, 90, 60 + x)));
        CarryVisibleBounds(decoded, QRect(10, 30, 20, 10));
        const QImage expected = decoded.copy();
        const qsizetype whole_bytes = decoded.sizeInBytes();

        DecodedPictureCache cache;
        QImage worn = decoded;
        cache.Keep("dress", worn);
        decoded = QImage();
        cache.Keep("other", Picture(16));
        QCOMPARE(cache.bytes(), whole_bytes + kSmall);  // shown: whole
        QCOMPARE(cache.Find("dress").cacheKey(), worn.cacheKey());

        worn = QImage();  // taken off
        cache.Keep("another", Picture(16));
        QCOMPARE(cache.bytes(), 20 * 10 * 4 + 2 * kSmall);
        // Touched as a page comes up, it stays a part (nobody shows it yet).
        QVERIFY(cache.Touch("dress"));
        QVERIFY(!cache.Touch("not kept"));
        QCOMPARE(cache.bytes(), 20 * 10 * 4 + 2 * kSmall);

        worn = cache.Find("dress");
        QCOMPARE(worn, expected);
        QCOMPARE(CarriedVisibleBounds(worn), QRect(10, 30, 20, 10));
        QCOMPARE(cache.Find("dress").cacheKey(), worn.cacheKey());  // a second layer shares the pixels
    }
};

QTEST_MAIN(DecodedPictureCacheTest)
#include "test_decoded_picture_cache.moc"
