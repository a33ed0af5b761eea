// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture guard: a few hundred bytes that claim a huge picture or a huge
// chunk are refused from their header, before anything is decoded or
// allocated; every picture of the game's own pack passes. The fast PNG
// reader gives exactly what Qt's reader gives.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "assets/png_decoding.h"
#include "core/picture_buffers.h"
#include "core/visible_bounds.h"
#include "effects/image_effects.h"
#include "support/png_fixture.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// What Qt's own reader makes of the bytes, converted as the game keeps it;
// null when it cannot read them whole.
QImage ReadByQt(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked before the read, so that the size the header claims can be held against the picture
    // that comes out. A read that reports success with another size counts as a failure here.
    const QSize size = reader.size();
    QImage image;
    if (!reader.read(&image) || image.size() != size)
        return {};
    // The same format the game's decoder must return, so callers can compare the two pictures
    // directly.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Rows of noise, the filters taking turns: None, Sub, Up, Average, Paeth.
QByteArray NoisyRows(int width, int height, int bytes_per_pixel, quint32 seed)
{
    // A fixed seed gives the same bytes in each run, so a failing row can be repeated.
    QRandomGenerator noise(seed);
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        // The filter byte leads its row. At 23 pixels of 4 bytes a row is 1 + 92 = 93 bytes, and
        // 11 rows bring each of the five filters round at least twice. Row 0 gets filter None.
        rows += char(y % 5);
        // Filtered bytes are added modulo 256, so noise of any value is valid row data under each
        // filter.
        for (int i = 0; i < width * bytes_per_pixel; ++i)
            rows += char(noise.bounded(256));
    }
    return rows;
}

QImage Noise(int width, int height, QImage::Format format)
{
    // Drawn in full colour first and converted at the end: in a palette format setPixel would take
    // an index into the colour table, not a colour.
    QImage image(width, height, QImage::Format_ARGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, noise.generate());
    return image.convertToFormat(format);
}

}  // namespace

// Qt Test runs a function ending in _data first, then calls its namesake once for each row. Most
// tests here put made-up PNG bytes through the decoders and hold the outcome against Qt's own
// reader.
class PictureDecodingTest : public QObject {
    Q_OBJECT

private slots:
    void refusedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");  // empty: decodes
        using namespace png_fixture;
        // The only row besides the short text that must decode. The names matter, because the
        // largest size allowed depends on the kind of picture the name stands for.
        QTest::newRow("doll picture of the game's size") << Plain(803, 1173) << "hair_007_big"
                                                         << "";
        QTest::newRow("doll picture at twice the size") << ClaimingSize(1606, 2346) << "hair_007_big"
                                                        << "is not a picture";  // passes the size, fails the data
        // The limit for a doll picture is 1606 wide: that width passed in the row above, 1607 does
        // not. The height of 100 is far within bounds, so one side over is enough to be refused.
        QTest::newRow("doll picture one pixel wider") << ClaimingSize(1607, 100) << "hair_007_big"
                                                      << "is too large a picture";
        QTest::newRow("5700 x 5700 doll picture") << ClaimingSize(5700, 5700) << "dress_003_big"
                                                  << "is too large a picture";
        // The size that suits a doll picture is refused under a card's name, so the limit has to
        // be looked up by name and not shared.
        QTest::newRow("card as large as a doll picture") << ClaimingSize(803, 1173) << "hair_007_small"
                                                         << "is too large a picture";
        QTest::newRow("background at twice its size") << ClaimingSize(3640, 2048) << "background_001"
                                                      << "is not a picture";
        // A name the game does not know still has a limit; it is no way round the check.
        QTest::newRow("unknown name, huge") << ClaimingSize(30000, 30000) << "no_such_name"
                                            << "is too large a picture";
        QTest::newRow("text chunk claiming 1.5 GB") << WithChunk("tEXt", 1500000000u, 200) << "hair_007_big"
                                                    << "is not a picture";
        // PNG allows chunk lengths up to 2^31 - 1. This one is the first above it and would turn
        // negative in a signed 32-bit number, where a plain comparison with the bytes left could
        // let it pass.
        QTest::newRow("chunk length past 2^31") << WithChunk("tEXt", 0x80000000u, 64) << "hair_007_big"
                                                << "is not a picture";
        // The chunk is as long as it says, 20000 bytes and a CRC of 4, so it is refused for its
        // length and not for being cut short.
        QTest::newRow("long compressed text") << WithChunk("zTXt", 20000, 20000 + 4) << "hair_007_big"
                                              << "is not a picture";
        QTest::newRow("short plain text") << WithChunk("tEXt", 10, 10 + 4) << "hair_007_big"
                                          << "";
        QTest::newRow("not a picture") << QByteArray("hello") << "hair_007_big"
                                       << "is not a picture";
        QTest::newRow("empty") << QByteArray() << "hair_007_big"
                               << "is not a picture";
        QTest::newRow("zero by zero") << ClaimingSize(0, 0) << "hair_007_big"
                                      << "is not a picture";
    }
    void refusedBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, why);
        // A small green picture stands in the output beforehand. No row holds a 3 x 3 picture, so
        // a refusal that touched the output would show.
        QImage picture(3, 3, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::green);
        const QImage before = picture;
        QString reason;
        const bool decoded = DecodePackPicture(bytes, name.toStdString(), &picture, &reason);
        QCOMPARE(decoded, why.isEmpty());
        if (decoded) {
            QCOMPARE(picture.format(), QImage::Format_ARGB32_Premultiplied);
            QVERIFY(picture.width() >= 1);
        } else {
            QCOMPARE(reason, why);
            QCOMPARE(picture, before);  // the picture in hand stays
        }
        // Qt keeps this limit for the whole process, so it is checked after each row, refused ones
        // included: a decode must not leave it at another value.
        QCOMPARE(QImageReader::allocationLimit(), kPictureAllocationLimitMb);
    }

    // The chunk walk alone.
    void pngChunks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fit");
        using namespace png_fixture;
        QTest::newRow("a plain picture") << Plain(4, 4) << true;
        // The walk judges PNG chunks only. Bytes without the PNG signature pass it and are left to
        // the decoding that follows.
        QTest::newRow("not a PNG") << QByteArray("GIF89a") << true;
        // The signature takes 8 bytes and a chunk header 8 more, 4 of length and 4 of type. Here 6
        // of those are left.
        QTest::newRow("cut inside a chunk header") << Plain(4, 4).left(8 + 6) << false;
        // Signature and chunk header are whole, but only 5 of the 13 bytes of image header data
        // follow.
        QTest::newRow("cut inside the header's data") << Plain(4, 4).left(8 + 8 + 5) << false;
        QTest::newRow("last chunk one byte short") << Plain(4, 4).chopped(1) << false;
        QTest::newRow("huge text chunk") << WithChunk("tEXt", 1500000000u, 200) << false;
        QTest::newRow("long colour profile") << WithChunk("iCCP", 17000, 17000 + 4) << false;
    }
    void pngChunks()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fit);
        QCOMPARE(PngChunksFit(bytes), fit);
    }

    // The fast reader gives what Qt's reader gives, and leaves to Qt every
    // PNG it does not read itself: kinds it does not handle and broken ones.
    void fastReaderAgreesWithQt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // True where the fast reader must give a picture itself, false where it must return null.
        QTest::addColumn<bool>("fast");
        using namespace png_fixture;
        const QByteArray rgba = NoisyRows(23, 11, 4, 1);
        const QByteArray rgb = NoisyRows(23, 11, 3, 2);
        QTest::newRow("RGBA, every filter") << Made(23, 11, 6, rgba) << true;
        QTest::newRow("RGB, every filter") << Made(23, 11, 2, rgb) << true;
        // With one pixel a row, the filters that look to the left find no neighbour and must take
        // zero for it.
        QTest::newRow("one pixel wide") << Made(1, 10, 6, NoisyRows(1, 10, 4, 3)) << true;
        // The data chunks hold one zlib stream cut at arbitrary places, so the reader has to join
        // them before or while it inflates.
        QTest::newRow("data in seven chunks") << Made(23, 11, 6, rgba, 7) << true;
        QTest::newRow("text and resolution before the data")
            << Made(23, 11, 6, rgba, 1,
                    Chunk("tEXt", "Author\0Curlywink") + Chunk("pHYs", QByteArray("\0\0\x0b\x13\0\0\x0b\x13\x01", 9)))
            << true;
        QByteArray late_resolution = Made(23, 11, 6, rgba);
        // A chunk begins with its 4-byte length, ahead of the type, so the place to insert is 4
        // bytes before the letters IEND.
        late_resolution.insert(late_resolution.indexOf("IEND") - 4,
                               Chunk("pHYs", QByteArray("\0\0\x0b\x13\0\0\x0b\x13\x01", 9)));
        QTest::newRow("resolution after the data, not read") << late_resolution << true;
        QImage written = Noise(40, 30, QImage::Format_ARGB32);
        written.setText(QStringLiteral("Title"), QStringLiteral("doll"));
        // The two resolutions differ so that a reader that swaps across and down is found out.
        written.setDotsPerMeterX(2835);
        written.setDotsPerMeterY(5670);
        QTest::newRow("written by Qt, with text and resolution") << Encoded(written) << true;
        QTest::newRow("opaque, written by Qt") << Encoded(Noise(40, 30, QImage::Format_RGB32)) << true;

        // From here on the fast reader must decline. First come kinds of PNG it does not handle,
        // then broken files.
        QTest::newRow("grey") << Encoded(Noise(9, 9, QImage::Format_Grayscale8)) << false;
        QTest::newRow("16 bits") << Encoded(Noise(9, 9, QImage::Format_RGBA64)) << false;
        QImage palette = Noise(9, 9, QImage::Format_Indexed8);
        QTest::newRow("palette") << Encoded(palette) << false;
        QImage profiled = Noise(9, 9, QImage::Format_ARGB32);
        profiled.setColorSpace(QColorSpace::SRgb);
        QTest::newRow("colour space") << Encoded(profiled) << false;
        QTest::newRow("transparent colour")
            << Made(23, 11, 2, rgb, 1, Chunk("tRNS", QByteArray(6, '\x10'))) << false;
        QTest::newRow("gamma") << Made(23, 11, 6, rgba, 1, Chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4))) << false;
        QTest::newRow("interlaced") << Made(23, 11, 6, rgba, 1, {}, 1) << false;
        QByteArray apart = Made(23, 11, 6, rgba, 2);
        // The search for the second data chunk starts just past the first one's type; the 4 taken
        // off lead back to the chunk's length. PNG wants the data chunks in one unbroken run,
        // which the inserted text interrupts.
        const qsizetype second = apart.indexOf("IDAT", apart.indexOf("IDAT") + 4) - 4;
        apart.insert(second, Chunk("tEXt", "a\0b"));
        QTest::newRow("text between data chunks") << apart << false;

        QByteArray bad_filter = rgba;
        // Byte 0 is the filter of the first row; PNG defines 0 to 4 only.
        bad_filter[0] = 5;
        QTest::newRow("unknown filter") << Made(23, 11, 6, bad_filter) << false;
        QByteArray bad_crc = Made(23, 11, 6, rgba);
        bad_crc[bad_crc.indexOf("IEND") - 5] ^= 1;  // the image data chunk's CRC, before the end's length
        QTest::newRow("wrong CRC") << bad_crc << false;
        // qCompress puts 4 bytes of its own length ahead of the zlib stream, which PNG has no
        // place for. The stream ends in its checksum, so changing the last byte leaves the pixels
        // inflating as before.
        QByteArray bad_sum = qCompress(rgba).mid(4);
        bad_sum[bad_sum.size() - 1] ^= 1;
        // The file is put together by hand: the signature of 8 bytes, then the image header chunk
        // of 25 (length 4, type 4, data 13, CRC 4). The altered stream goes into a fresh chunk, so
        // the zlib checksum is what is wrong and not the chunk's CRC.
        QTest::newRow("wrong zlib checksum")
            << QByteArray("\x89PNG\r\n\x1a\n", 8) + Made(23, 11, 6, rgba).mid(8, 25) + Chunk("IDAT", bad_sum)
                   + Chunk("IEND", {})
            << false;
        // One row is its filter byte and 23 pixels of 4 bytes, 93 bytes in all.
        QTest::newRow("a row short") << Made(23, 11, 6, rgba.chopped(1 + 23 * 4)) << false;
        QTest::newRow("a row too many") << Made(23, 10, 6, rgba) << false;
        // The closing chunk has no data, so it is 12 bytes: length, type and CRC.
        QTest::newRow("no end") << Made(23, 11, 6, rgba).chopped(12) << false;
        // The new type has four letters too, so the chunk lengths still add up and what is missing
        // is the image data.
        QTest::newRow("no image data") << Made(23, 11, 6, {}, 1).replace("IDAT", "tIME") << false;
    }
    void fastReaderAgreesWithQt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, fast);
        // Larger than any picture in the rows, so a null result is never due to the size allowed.
        const QImage plain = DecodePlainPng(bytes, QSize(1000, 1000));
        QCOMPARE(!plain.isNull(), fast);
        const QImage by_qt = ReadByQt(bytes);
        if (fast) {
            QVERIFY(!by_qt.isNull());
            QCOMPARE(plain.convertToFormat(QImage::Format_ARGB32_Premultiplied), by_qt);
            // Read a second time without conversion, for the resolution Qt finds in the file. The
            // reader opens the buffer itself.
            QBuffer buffer(&bytes);
            const QImage raw = QImageReader(&buffer).read();
            QCOMPARE(plain.dotsPerMeterX(), raw.dotsPerMeterX());
            QCOMPARE(plain.dotsPerMeterY(), raw.dotsPerMeterY());
        }
        QImage game;
        QString why;
        // For rows the fast reader leaves, the game's decoder must still succeed exactly when Qt
        // does, and fail when Qt fails.
        QCOMPARE(DecodePackPicture(bytes, "hair_007_big", &game, &why), !by_qt.isNull());
        if (!by_qt.isNull())
            QCOMPARE(game, by_qt);
    }
    // Files that cost Qt's reader far more than their size: many small
    // compressed text chunks (Qt keeps each inflated a thousandfold), or image
    // data inflating on long past the picture's rows. Neither may cost more
    // than the picture; a picture that is there comes out as Qt reads it.
    void hostileFilesCostNoMoreThanThePicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decodes");
        using namespace png_fixture;
        const QByteArray rgba = NoisyRows(23, 11, 4, 1);
        QByteArray texts;
        // Eight chunks come to about 62 KB in the file but some 63 MB once inflated.
        for (int i = 0; i < 8; ++i)
            texts += CompressedTexts(7900000);  // 7.7 KB each in the file
        // The fast reader declines a picture with gamma, so this chunk sends the texts towards
        // Qt's reader, where keeping them would cost the memory.
        const QByteArray gamma = Chunk("gAMA", QByteArray("\0\0\xb1\x8f", 4));
        QTest::newRow("many compressed texts, with gamma") << Made(23, 11, 6, rgba, 1, gamma + texts) << true;
        QTest::newRow("many compressed texts, plain") << Made(23, 11, 6, rgba, 1, texts) << true;
        QByteArray bad_crc = Chunk("tEXt", "Author\0Curlywink");
        // The last byte of a chunk belongs to its CRC. Text is not needed to show the picture, so
        // a damaged one must not cost the picture.
        bad_crc[bad_crc.size() - 1] ^= 1;
        QTest::newRow("many compressed texts, one with a bad CRC")
            << Made(23, 11, 6, rgba, 1, texts + bad_crc) << true;

        // Sixteen rows of a filter byte and 64 bytes, 1040 in all: that is what the header of a 16
        // x 16 RGBA picture calls for.
        QByteArray rows;
        for (int y = 0; y < 16; ++y)
            rows += char(0) + QByteArray(16 * 4, char(y * 16));
        QByteArray palette_rows;
        for (int y = 0; y < 16; ++y)
            palette_rows += char(0) + QByteArray(16, char(y % 2));
        const QByteArray palette = Chunk("PLTE", QByteArray("\xff\0\0\0\0\xff", 6));
        constexpr qint64 far = qint64(64) << 20;
        QTest::newRow("RGBA, data 64 MB past the rows") << WithStream(16, 16, 8, 6, LongStream(rows, far)) << false;
        // The fast reader leaves palettes to Qt, so the bound on the data has to hold on that way
        // as well.
        QTest::newRow("palette, data 64 MB past the rows")
            << WithStream(16, 16, 8, 3, LongStream(palette_rows, far), palette) << false;
        // One byte beyond the margin is refused, while the 40 bytes over in the next row decode.
        // Changing kImageDataMarginBytes moves this edge with it.
        QTest::newRow("RGBA, data just past the margin")
            << WithStream(16, 16, 8, 6, LongStream(rows, kImageDataMarginBytes + 1)) << false;
        QTest::newRow("RGBA, a few bytes past the rows") << WithStream(16, 16, 8, 6, LongStream(rows, 40)) << true;
        QTest::newRow("RGBA, the rows exactly") << WithStream(16, 16, 8, 6, LongStream(rows, 0)) << true;
        QTest::newRow("palette, a few bytes past the rows")
            << WithStream(16, 16, 8, 3, LongStream(palette_rows, 40), palette) << true;
    }
    void hostileFilesCostNoMoreThanThePicture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decodes);
        QImage picture;
        QString why;
        QCOMPARE(DecodePackPicture(bytes, "hair_007_big", &picture, &why), decodes);
        if (!decodes) {
            QCOMPARE(why, QStringLiteral("is not a picture"));
            return;
        }
        QCOMPARE(picture, ReadByQt(bytes));
        QStringList kept = picture.textKeys();
        // The visible bounds travel as a text entry of the picture. That one is the game's own and
        // may stay; any other came from the file.
        kept.removeAll(QString::fromLatin1(kVisibleBoundsKey));
        QVERIFY2(kept.isEmpty(), "the reader kept the text chunks");
    }

    // A decoded picture carries the rectangle of its visible pixels, exactly
    // as a look at every pixel finds it; a copy whose pixels changed does not.
    void decodedPicturesCarryTheirVisibleBounds_data()
    {
        QTest::addColumn<QImage>("picture");
        // Alpha runs from 1 to 255, so a drawn pixel always shows, however faintly: pixel (5, 7)
        // gets 1 + 42 = 43. The rectangle's bottom and right are its last row and column, hence
        // the loops include them.
        const auto drawn = [](QSize size, std::initializer_list<QRect> shown) {
            QImage image(size, QImage::Format_ARGB32);
            image.fill(Qt::transparent);
            for (const QRect& r : shown)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        image.setPixel(x, y, qRgba(200, 40, 90, 1 + (x * 7 + y) % 255));
            return image;
        };
        QTest::newRow("a block inside a margin") << drawn({40, 30}, {QRect(5, 7, 10, 3)});
        // The two together span columns 1 to 37 and rows 2 to 20, so the bounds are 37 x 19 from
        // (1, 2).
        QTest::newRow("two blocks, the widest row not the first") << drawn({40, 30}, {QRect(9, 2, 2, 2), QRect(1, 20, 37, 1)});
        QTest::newRow("one pixel in a corner") << drawn({17, 13}, {QRect(16, 12, 1, 1)});
        // Empty bounds are carried too: "nothing visible" must be told apart from "not known".
        QTest::newRow("nothing shows") << drawn({17, 13}, {});
        QTest::newRow("everything shows") << drawn({17, 13}, {QRect(0, 0, 17, 13)});
        QTest::newRow("opaque") << Noise(12, 9, QImage::Format_RGB32);
    }
    void decodedPicturesCarryTheirVisibleBounds()
    {
        QFETCH(QImage, picture);
        QImage decoded;
        QString why;
        QVERIFY(DecodePackPicture(png_fixture::Encoded(picture), "hair_007_big", &decoded, &why));
        const std::optional<QRect> carried = CarriedVisibleBounds(decoded);
        QVERIFY(carried.has_value());
        QCOMPARE(*carried, VisiblePixelBounds(decoded));
        const QImage shared = decoded;
        QCOMPARE(CarriedVisibleBounds(shared), carried);
        QImage changed = decoded;
        // In most rows this pixel is transparent already, so the write changes no colour. The
        // bounds must go all the same, though setPixel leaves the text entry that holds them in
        // place.
        changed.setPixel(0, 0, qRgba(0, 0, 0, 0));
        QVERIFY(!CarriedVisibleBounds(changed).has_value());
        QVERIFY(!CarriedVisibleBounds(decoded.copy(0, 0, 5, 5)).has_value());
        QVERIFY(!CarriedVisibleBounds(decoded.scaled(decoded.size() * 2)).has_value());

        // Kept as its visible part, it comes back whole pixel for pixel, bounds and all.
        const QImage part = VisiblePartOf(decoded);
        const QRect bounds = *carried;
        // Cutting is worth it when the visible part is at most three quarters of the picture. The
        // 10 x 3 block in 40 x 30 gives 120 against 3600 and is cut; 17 x 13 wholly visible gives
        // 884 against 663 and is kept as it is.
        const bool cut = qint64(bounds.width()) * bounds.height() * 4 <= qint64(decoded.width()) * decoded.height() * 3;
        // Pictures sharing their pixels have the same cache key, so an equal key shows that an
        // uncut picture was handed back without a copy.
        QCOMPARE(part.cacheKey() != decoded.cacheKey(), cut);
        if (cut)
            QVERIFY(part.sizeInBytes() <= qMax<qsizetype>(4, qsizetype(bounds.width()) * bounds.height() * 4));
        const QImage whole = WholePictureOf(part);
        QCOMPARE(whole, decoded);
        QCOMPARE(CarriedVisibleBounds(whole), carried);
        // A part drawn on is a picture of its own: it does not pass for the whole one.
        if (cut && !bounds.isEmpty()) {
            // Bounds of no size are passed over above: there the part may still hold a pixel, so
            // its size need not match them.
            QImage drawn_on = part;
            drawn_on.setPixel(0, 0, qRgba(1, 2, 3, 4));
            QCOMPARE(WholePictureOf(drawn_on).size(), bounds.size());
        }
    }

    void fastReaderKeepsToTheSizeAllowed()
    {
        const QByteArray bytes = png_fixture::Made(23, 11, 6, NoisyRows(23, 11, 4, 1));
        // The size allowed is inclusive: exactly 23 x 11 passes, and one less on either side alone
        // is refused.
        QVERIFY(!DecodePlainPng(bytes, QSize(23, 11)).isNull());
        QVERIFY(DecodePlainPng(bytes, QSize(22, 11)).isNull());
        QVERIFY(DecodePlainPng(bytes, QSize(23, 10)).isNull());
    }

    // Every picture the build's pack holds passes the guard at its own size.
    void everyGamePicturePasses()
    {
        // Buffers kept idle, as in play: decodes and whole pictures are made over the last ones' pixels.
        PictureBufferPool::Shared().SetIdleCap(kIdlePictureBytesInPlay);
        AssetPack pack;
        QString error;
        QVERIFY(pack.Open(QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name)));
        QVERIFY2(pack.ReadIndex(&error), qPrintable(error));
        for (std::size_t i = 0; i < pack.asset_names.size(); ++i) {
            QByteArray bytes;
            QVERIFY2(pack.ReadEntry(int(i), &bytes, &error), qPrintable(error));
            QImage picture;
            QString why;
            QVERIFY2(DecodePackPicture(bytes, pack.asset_names[i], &picture, &why),
                     qPrintable(QString::fromStdString(pack.asset_names[i]) + ' ' + why));
            // The pack's own pictures all take the fast way, and come out as Qt reads them.
            const QImage plain = DecodePlainPng(bytes, LargestPictureSize(pack.asset_names[i]));
            QVERIFY2(!plain.isNull(), qPrintable(QString::fromStdString(pack.asset_names[i])));
            QVERIFY2(picture == ReadByQt(bytes), qPrintable(QString::fromStdString(pack.asset_names[i])));
            QVERIFY2(CarriedVisibleBounds(picture) == VisiblePixelBounds(picture),
                     qPrintable(QString::fromStdString(pack.asset_names[i])));
            QVERIFY2(WholePictureOf(VisiblePartOf(picture)) == picture,
                     qPrintable(QString::fromStdString(pack.asset_names[i])));
            // The limit leaves twice the game's own size on each side. A pack picture beyond half
            // of it would have used up that room.
            const QSize half = LargestPictureSize(pack.asset_names[i]) / 2;
            QVERIFY2(picture.width() <= half.width() && picture.height() <= half.height(),
                     qPrintable(QString::fromStdString(pack.asset_names[i])));
        }
    }

    // The program's own pictures (start picture, lips, window icons) take the
    // fast way too and come out as Qt reads them; a picture the fast reader
    // leaves is read by Qt's, and one that is not there is null.
    void programPicturesReadAsQtReadsThem()
    {
        const QStringList names = QDir(QStringLiteral(":/form")).entryList(QDir::Files);
        // These two names also make sure the list is not empty, since the loop below would then
        // pass without testing anything.
        QVERIFY(names.contains(QStringLiteral("start_image.png")));
        QVERIFY(names.contains(QStringLiteral("app_icon_256.png")));
        for (const QString& name : names) {
            const QString resource = QStringLiteral(":/form/") + name;
            QFile file(resource);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            QVERIFY2(!DecodePlainPng(bytes, QSize(4096, 4096)).isNull(), qPrintable(name));
            const QImage picture = DecodeProgramPicture(resource);
            QVERIFY2(!picture.isNull() && picture == ReadByQt(bytes), qPrintable(name));
        }

        QTemporaryDir folder;
        // Sixteen-bit grey is a kind the fast reader leaves, so this file has to go through Qt's
        // reader.
        QImage grey(13, 7, QImage::Format_Grayscale16);
        grey.fill(0x4321);
        const QString grey_file = folder.filePath(QStringLiteral("grey.png"));
        QVERIFY(grey.save(grey_file));
        QFile saved(grey_file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray grey_bytes = saved.readAll();
        // Confirms that the fast reader does decline it; otherwise the comparison below would say
        // nothing about the way through Qt.
        QVERIFY(DecodePlainPng(grey_bytes, QSize(4096, 4096)).isNull());
        const QImage by_qt = DecodeProgramPicture(grey_file);
        QVERIFY(!by_qt.isNull() && by_qt == ReadByQt(grey_bytes));

        QVERIFY(DecodeProgramPicture(QStringLiteral(":/form/no_such_picture.png")).isNull());
        QFile broken(folder.filePath(QStringLiteral("broken.png")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(grey_bytes.left(grey_bytes.size() / 2));
        // Closing writes out what is still buffered, so the decoder, which opens the file by name,
        // finds the whole half.
        broken.close();
        QVERIFY(DecodeProgramPicture(broken.fileName()).isNull());
    }
};

// Pictures in memory need no window system, so the test runs with a core application and no
// display.
QTEST_GUILESS_MAIN(PictureDecodingTest)
#include "test_picture_decoding.moc"
