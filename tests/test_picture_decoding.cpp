// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture guard: a few hundred bytes that claim a huge picture or a huge
// chunk are refused from their header, before anything is decoded or
// allocated; every picture of the game's own pack passes.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/picture_decoding.h"
#include "support/png_fixture.h"

#include <QDir>
#include <QImageReader>
#include <QTest>

class PictureDecodingTest : public QObject {
    Q_OBJECT

private slots:
    void refusedBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("why");  // empty: decodes
        using namespace png_fixture;
        QTest::newRow("doll picture of the game's size") << Plain(803, 1173) << "hair_007_big"
                                                         << "";
        QTest::newRow("doll picture at twice the size") << ClaimingSize(1606, 2346) << "hair_007_big"
                                                        << "is not a picture";  // passes the size, fails the data
        QTest::newRow("doll picture one pixel wider") << ClaimingSize(1607, 100) << "hair_007_big"
                                                      << "is too large a picture";
        QTest::newRow("5700 x 5700 doll picture") << ClaimingSize(5700, 5700) << "dress_003_big"
                                                  << "is too large a picture";
        QTest::newRow("card as large as a doll picture") << ClaimingSize(803, 1173) << "hair_007_small"
                                                         << "is too large a picture";
        QTest::newRow("background at twice its size") << ClaimingSize(3640, 2048) << "background_001"
                                                      << "is not a picture";
        QTest::newRow("unknown name, huge") << ClaimingSize(30000, 30000) << "no_such_name"
                                            << "is too large a picture";
        QTest::newRow("text chunk claiming 1.5 GB") << WithChunk("tEXt", 1500000000u, 200) << "hair_007_big"
                                                    << "is not a picture";
        QTest::newRow("chunk length past 2^31") << WithChunk("tEXt", 0x80000000u, 64) << "hair_007_big"
                                                << "is not a picture";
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
        QCOMPARE(QImageReader::allocationLimit(), kPictureAllocationLimitMb);
    }

    // The chunk walk alone.
    void pngChunks_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("fit");
        using namespace png_fixture;
        QTest::newRow("a plain picture") << Plain(4, 4) << true;
        QTest::newRow("not a PNG") << QByteArray("GIF89a") << true;
        QTest::newRow("cut inside a chunk header") << Plain(4, 4).left(8 + 6) << false;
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

    // Every picture the build's pack holds passes the guard at its own size.
    void everyGamePicturePasses()
    {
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
            const QSize half = LargestPictureSize(pack.asset_names[i]) / 2;
            QVERIFY2(picture.width() <= half.width() && picture.height() <= half.height(),
                     qPrintable(QString::fromStdString(pack.asset_names[i])));
        }
    }
};

QTEST_GUILESS_MAIN(PictureDecodingTest)
#include "test_picture_decoding.moc"
