// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The asset pack reader and writer: the index format, line breaks, lookups,
// damaged packs, and the pack the build generates.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include <sys/stat.h>

using Lines = std::vector<std::string>;
// Registers the line list with Qt's meta-type system, so that splitLines can pass it through a
// test-data column and QFETCH. The macro has to stand at global scope, which is why it comes
// before the anonymous namespace.
Q_DECLARE_METATYPE(Lines)

namespace {

// One header number, padded on the left to nine digits: 8 becomes "000000008". A longer number is
// not cut and would shift what follows it. The padding also goes in front of a minus sign, so a
// negative length has to be spelled out by hand.
QByteArray Field(qint64 value)
{
    return QByteArray::number(value).rightJustified(9, '0');
}

// A pack file put together by hand: header, the two lists as given, then the data.
QByteArray HandPack(const QByteArray& offsets, const QByteArray& names, const QByteArray& data)
{
    // The header counts bytes, line breaks included, and is taken from the lists themselves. A
    // pack built here therefore has a truthful header, and whatever is wrong with it lies in the
    // lists or the data.
    return Field(offsets.size()) + Field(names.size()) + offsets + names + data;
}

}  // namespace

// Checks the pack code from both sides: bytes laid out by hand go to the reader, and packs from
// the writer are read back. Most tests put bytes in a fresh file, open it, read the index and then
// look up or read entries, in that order. Slots with a _data partner run once for each row. QTest
// runs the slots on one object, so the temporary folder and the file counter are shared by the
// tests, and the folder goes away with the object.
class AssetPackTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Counted up before use, so the names run pack1.obb, pack2.obb and so on across the tests, and
    // no test overwrites a pack written by another.
    int files_ = 0;

    // Writes `bytes` to a fresh file and opens it as a pack.
    QString Write(const QByteArray& bytes)
    {
        const QString name = dir_.filePath(QStringLiteral("pack%1.obb").arg(++files_));
        QFile file(name);
        // A failed setup ends the program: the QTest checks leave a function by a plain return,
        // which one that returns a value cannot do.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the test pack");
        // The QFile is closed as the function returns, which flushes it, so the caller finds the
        // full contents under this name.
        return name;
    }
    bool OpenAndIndex(AssetPack& pack, const QByteArray& bytes, QString* error)
    {
        // Failing to open is a fault of the setup and ends the run, while the result of ReadIndex
        // goes back to the caller, because many tests expect it to be a refusal. Even an empty
        // file has to open here and be refused only by the index.
        if (!pack.Open(Write(bytes)))
            qFatal("cannot open the test pack");
        return pack.ReadIndex(error);
    }

private slots:
    void exampleIndex()
    {
        // Header 000000008 / 000000006, offsets "0 100", names "abcd", then 100 data bytes.
        QByteArray bytes =
            "000000008000000006"
            "0\r\n100\r\n"
            "abcd\r\n";
        // 18 header bytes, 8 for "0\r\n100\r\n" and 6 for "abcd\r\n" make 32, which is where the
        // data begins. The offset expected below rests on this.
        QCOMPARE(bytes.size(), 32);
        QByteArray data;
        // The letters change from byte to byte, so an entry read from a position one byte off
        // would not compare equal.
        for (int i = 0; i < 100; ++i)
            data += char('A' + i % 26);
        bytes += data;

        AssetPack pack;
        QString error;
        QVERIFY2(OpenAndIndex(pack, bytes, &error), qPrintable(error));
        QCOMPARE(pack.offsets_list_length, qint64(8));
        QCOMPARE(pack.names_list_length, qint64(6));
        QCOMPARE(pack.asset_names, Lines{"abcd"});
        QCOMPARE(pack.asset_entries.size(), std::size_t(4));  // one pair and the spare pair
        // The index stores offsets relative to the data, and the reader turns them into positions
        // in the file: 0 + 32 = 32. The size stays as written.
        QCOMPARE(pack.asset_entries[0], 32);
        QCOMPARE(pack.asset_entries[1], 100);
        QCOMPARE(pack.Find("abcd"), 0);

        QByteArray read;
        QVERIFY2(pack.ReadEntry(0, &read, &error), qPrintable(error));
        QCOMPARE(read, data);
    }

    void splitLines_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<Lines>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nbb\r\nc") << Lines{"a", "bb", "c"};
        QTest::newRow("LF") << QByteArray("a\nbb\nc") << Lines{"a", "bb", "c"};
        QTest::newRow("CR") << QByteArray("a\rbb\rc") << Lines{"a", "bb", "c"};
        // A CR counts as a break by itself, but together with an LF right after it makes only one,
        // so this text has three breaks and four lines.
        QTest::newRow("mixed") << QByteArray("a\rbb\nc\r\nd") << Lines{"a", "bb", "c", "d"};
        QTest::newRow("final CR LF adds no line") << QByteArray("a\r\nb\r\n") << Lines{"a", "b"};
        QTest::newRow("final LF adds no line") << QByteArray("a\nb\n") << Lines{"a", "b"};
        QTest::newRow("final CR adds no line") << QByteArray("a\rb\r") << Lines{"a", "b"};
        QTest::newRow("empty line inside") << QByteArray("a\n\nb") << Lines{"a", "", "b"};
        QTest::newRow("LF then CR is two breaks") << QByteArray("a\n\rb") << Lines{"a", "", "b"};
        // A break ends a line, even an empty one, so this gives one empty line while a text
        // without a break or character gives none.
        QTest::newRow("only a break") << QByteArray("\r\n") << Lines{""};
        QTest::newRow("empty") << QByteArray() << Lines{};
    }
    void splitLines()
    {
        QFETCH(QByteArray, text);
        QFETCH(Lines, lines);
        QCOMPARE(SplitPackLines(text), lines);
    }

    // The same two entries, whatever line breaks the index uses.
    void lineBreaksInTheIndex_data()
    {
        QTest::addColumn<QByteArray>("br");
        QTest::addColumn<bool>("final_break");
        // The first element names std::pair so that the type of the list can be deduced; the bare
        // braces after it are converted to that type.
        for (const auto& [label, br] : {std::pair{"CR LF", "\r\n"}, {"LF", "\n"}, {"CR", "\r"}}) {
            QTest::addRow("%s, final break", label) << QByteArray(br) << true;
            QTest::addRow("%s, no final break", label) << QByteArray(br) << false;
        }
    }
    void lineBreaksInTheIndex()
    {
        QFETCH(QByteArray, br);
        QFETCH(bool, final_break);
        const QByteArray end = final_break ? br : QByteArray();
        // Two pairs of offset and size: (0, 3) covers "aaa" and (3, 2) covers "bb".
        const QByteArray offsets = "0" + br + "3" + br + "3" + br + "2" + end;
        const QByteArray names = "one" + br + "two" + end;
        const QByteArray bytes = HandPack(offsets, names, "aaabb");

        AssetPack pack;
        QString error;
        QVERIFY2(OpenAndIndex(pack, bytes, &error), qPrintable(error));
        QCOMPARE(pack.asset_names, (Lines{"one", "two"}));
        // The start of the data moves with the width of the breaks. CR LF with a final break gives
        // 18 + 12 + 10 = 40; a single character without one gives 18 + 7 + 7 = 32.
        const std::int32_t data_start = 18 + offsets.size() + names.size();
        QCOMPARE(pack.asset_entries[0], data_start);
        QCOMPARE(pack.asset_entries[1], 3);
        QCOMPARE(pack.asset_entries[2], data_start + 3);
        QCOMPARE(pack.asset_entries[3], 2);
        QByteArray read;
        QVERIFY(pack.ReadEntry(pack.Find("two"), &read, &error));
        QCOMPARE(read, QByteArray("bb"));
    }

    void lookups_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");  // empty: not found
        QTest::newRow("first of two duplicates wins") << "twin" << QByteArray("first");
        QTest::newRow("exact name") << "Hair" << QByteArray("upper");
        QTest::newRow("other case is another name") << "hair" << QByteArray("lower");
        QTest::newRow("case differs from every entry") << "TWIN" << QByteArray();
        QTest::newRow("prefix of a name") << "twi" << QByteArray();
        QTest::newRow("empty name") << "" << QByteArray();
    }
    void lookups()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        AssetPack pack;
        QString error;
        // The entries get the indexes 0 to 3 in this order, and each has contents of its own, so
        // the bytes read tell which one was found. None may be empty, since empty bytes in a row
        // mean "not found".
        const QByteArray file =
            BuildAssetPack({{"twin", "first"}, {"Hair", "upper"}, {"twin", "second"}, {"hair", "lower"}});
        QVERIFY2(OpenAndIndex(pack, file, &error), qPrintable(error));
        const int index = pack.Find(name.toStdString());
        if (bytes.isEmpty()) {
            QCOMPARE(index, -1);
            return;
        }
        QByteArray read;
        QVERIFY2(pack.ReadEntry(index, &read, &error), qPrintable(error));
        QCOMPARE(read, bytes);
    }

    void packIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("leading zeros") << "000000008" << 8;
        QTest::newRow("negative") << "-12" << -12;
        QTest::newRow("largest 32-bit") << "2147483647" << 2147483647;
        QTest::newRow("past 32 bits") << "2147483648" << 0;
        QTest::newRow("letters") << "ABCDEFGHI" << 0;
        // The whole text has to be a number: the digits in front of the junk do not count. The
        // result 0 cannot be told from a real zero.
        QTest::newRow("trailing junk") << "12x" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void packIntegers()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        QCOMPARE(PackInteger(text.toStdString()), value);
    }

    // A header that is no number reads as two empty lists: a valid, empty pack.
    void nonNumericHeaderGivesAnEmptyPack()
    {
        AssetPack pack;
        QString error;
        // The 18 letters fill both header fields, and each reads as 0. What follows looks like
        // lists but belongs to neither.
        QVERIFY2(OpenAndIndex(pack, "ABCDEFGHIJKLMNOPQRabcd\r\n0\r\n4\r\ndata", &error), qPrintable(error));
        QCOMPARE(pack.offsets_list_length, qint64(0));
        QCOMPARE(pack.names_list_length, qint64(0));
        QVERIFY(pack.asset_names.empty());
        QCOMPARE(pack.Find("abcd"), -1);
        QByteArray read;
        QVERIFY(!pack.ReadEntry(0, &read, &error));
    }

    void damagedPacksAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Ten data bytes are the measure for the rows below: size 11 at offset 0 is one too many,
        // and offset 20 starts beyond them.
        const QByteArray data(10, 'x');
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("truncated header") << QByteArray("00000000800000");
        QTest::newRow("index longer than the file") << Field(100) + Field(6) + "0\r\n4\r\nabcd\r\n";
        QTest::newRow("names list past the end") << Field(6) + Field(50) + "0\r\n4\r\nabcd\r\n";
        // Spelled out because the sign must come first: the first nine characters read as -6, the
        // next nine as 6.
        QTest::newRow("negative list length") << QByteArray("-00000006000000006") + "0\r\n4\r\nabcd\r\n" + data;
        QTest::newRow("names outnumber offset pairs") << HandPack("0\r\n4\r\n", "abcd\r\nefgh\r\n", data);
        QTest::newRow("name without its size") << HandPack("0\r\n", "abcd\r\n", data);
        QTest::newRow("entry runs past the end") << HandPack("0\r\n11\r\n", "abcd\r\n", data);
        QTest::newRow("entry starts past the end") << HandPack("20\r\n1\r\n", "abcd\r\n", data);
        QTest::newRow("negative offset") << HandPack("-5\r\n4\r\n", "abcd\r\n", data);
        QTest::newRow("negative size") << HandPack("0\r\n-4\r\n", "abcd\r\n", data);
        // The offset itself still fits in 32 bits. Adding the start of the data, 18 + 15 + 6 = 39,
        // takes it past 2147483647, so the sum must not be formed in 32 bits unchecked.
        QTest::newRow("offset past 32 bits") << HandPack("2147483647\r\n1\r\n", "abcd\r\n", data);
        // The first entry is sound; one bad pair is enough to refuse the whole index.
        QTest::newRow("a later entry is bad") << HandPack("0\r\n4\r\n4\r\n400\r\n", "abcd\r\nefgh\r\n", data);
        // Both pairs fit in the ten data bytes, which leaves the empty second name as the only
        // reason to refuse.
        QTest::newRow("an empty name") << HandPack("0\r\n4\r\n4\r\n4\r\n", "abcd\r\n\r\n", data);
        QTest::newRow("only line breaks") << HandPack(QByteArray(), QByteArray(1000, '\n'), data);
        QTest::newRow("a name far too long")
            << HandPack("0\r\n4\r\n", QByteArray(AssetPack::kMaxNameLength + 1, 'n') + "\r\n", data);
    }
    void damagedPacksAreRefused()
    {
        QFETCH(QByteArray, bytes);
        AssetPack pack;
        QString error;
        QVERIFY(!OpenAndIndex(pack, bytes, &error));
        QVERIFY2(error.startsWith(QStringLiteral("Error: expansion pack is damaged")), qPrintable(error));
        // Nothing of a refused index is kept, so no lookup can read outside the file.
        QVERIFY(pack.asset_names.empty());
        QCOMPARE(pack.Find("abcd"), -1);
        QByteArray read;
        QVERIFY(!pack.ReadEntry(0, &read, &error));
    }

    // A small damaged file costs no more than the bounds: what it claims is
    // checked against them before it is read (the files are sparse, so a claim
    // of gigabytes takes a few KB of disk and nothing of it is ever read).
    void claimsBeyondTheBoundsAreRefusedUnread_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<qint64>("file_size");
        QTest::addColumn<QString>("why");
        const qint64 gb = qint64(1) << 30;
        // The file is long enough for its claim: 18 + 2 * 999999999 = 2000000016 is below
        // 2147483647. A check against the file size alone would let it through, so the bound on
        // the index has to catch it.
        QTest::newRow("lists claiming 2 GB")
            << Field(999999999) + Field(999999999) << 2 * gb - 1 << "index far too long";
        QTest::newRow("a names list of 30 MB") << Field(0) + Field(30000000) << 30000100LL << "index far too long";
        QTest::newRow("an offsets list of 30 MB") << Field(30000000) + Field(6) << 30000100LL << "index far too long";
        QByteArray many;
        // The <= makes one entry more than the limit.
        for (std::size_t i = 0; i <= AssetPack::kMaxEntries; ++i)
            many += "a\n";
        QByteArray pairs;
        for (std::size_t i = 0; i <= AssetPack::kMaxEntries; ++i)
            pairs += "0\n0\n";
        // The zero file size leaves the file as written, since the lists are complete and the
        // entries are empty.
        QTest::newRow("one entry past the limit") << HandPack(pairs, many, {}) << qint64(0) << "more than 8192 entries";
        QTest::newRow("an entry of 100 MB")
            << HandPack("0\r\n100000000\r\n", "abcd\r\n", {}) << 100001000LL << "far larger than any picture";
        // The size is modest and the offset fits in 32 bits, but the data starts at 42, so the
        // entry would end at 2147484042, beyond the file's 2147483647 bytes.
        QTest::newRow("an entry ending past 2^31")
            << HandPack("2147483000\r\n1000\r\n", "abcd\r\n", {}) << qint64(2147483647) << "outside the file";
        QTest::newRow("an entry just past the picture bound")
            << HandPack("0\r\n" + QByteArray::number(AssetPack::kMaxEntryBytes + 1) + "\r\n", "abcd\r\n", {})
            << AssetPack::kMaxEntryBytes + 100 << "far larger than any picture";
    }
    void claimsBeyondTheBoundsAreRefusedUnread()
    {
        QFETCH(QByteArray, head);
        QFETCH(qint64, file_size);
        QFETCH(QString, why);
        const QString name = Write(head);
        QFile file(name);
        // Only ever lengthens the file; resizing to a smaller size would cut off the head.
        if (file_size > head.size())
            QVERIFY(file.resize(file_size));  // a hole, not data
        AssetPack pack;
        QVERIFY(pack.Open(name));
        QString error;
        QVERIFY(!pack.ReadIndex(&error));
        // Several checks could refuse a pack, so the message has to show that the intended one
        // did.
        QVERIFY2(error.contains(why), qPrintable(error));
        QVERIFY(pack.asset_names.empty());
    }

    // The largest entry the bound allows is still read whole.
    void entryAtThePictureBoundIsRead()
    {
        // Together with the row one byte above the bound, this fixes the limit as inclusive.
        const QByteArray big(int(AssetPack::kMaxEntryBytes), 'p');
        AssetPack pack;
        QString error;
        QVERIFY2(OpenAndIndex(pack, BuildAssetPack({{"big", big}}), &error), qPrintable(error));
        QByteArray read;
        QVERIFY2(pack.ReadEntry(pack.Find("big"), &read, &error), qPrintable(error));
        QCOMPARE(read.size(), big.size());
    }

    // A pack that is not a regular file is not opened, and opening it does not wait.
    void packThatIsNoFileIsNotOpened()
    {
        const QString fifo = dir_.filePath(QStringLiteral("fifo.obb"));
        // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
        // a plain open would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        AssetPack pack;
        QVERIFY(!pack.Open(fifo));
        QVERIFY(!pack.Open(QStringLiteral("/dev/zero")));
        QVERIFY(!pack.Open(dir_.path()));
        QVERIFY(!pack.IsOpen());
    }

    void writerAndReaderAgree()
    {
        QByteArray binary;
        // All 256 byte values, so a zero byte, CR or LF in the data has to survive unchanged.
        for (int i = 0; i < 256; ++i)
            binary += char(i);
        // The contents made of line breaks must not be taken for index lines, and the repeated
        // name stays an entry of its own: it can be read by index, though Find gives the first.
        const std::vector<AssetPackEntry> entries = {{"background_start_001", binary},
                                                     {"empty", QByteArray()},
                                                     {"hair_007_small", "\r\n\r\n"},
                                                     {"background_start_001", "shadowed"}};
        const QString name = dir_.filePath(QStringLiteral("written.obb"));
        QString error;
        QVERIFY2(WriteAssetPack(name, entries, &error), qPrintable(error));

        AssetPack pack;
        QVERIFY(pack.Open(name));
        QVERIFY2(pack.ReadIndex(&error), qPrintable(error));
        QCOMPARE(pack.asset_names.size(), entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            QCOMPARE(pack.asset_names[i], entries[i].name);
            QByteArray read;
            QVERIFY2(pack.ReadEntry(int(i), &read, &error), qPrintable(error));
            QCOMPARE(read, entries[i].bytes);
        }
        QCOMPARE(pack.Find("background_start_001"), 0);
    }

    void writerReportsAFolderItCannotWriteTo()
    {
        // A regular file stands where the path needs a folder, so the write fails whatever
        // permissions the test runs with.
        QFile blocker(dir_.filePath(QStringLiteral("not_a_folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!WriteAssetPack(dir_.filePath(QStringLiteral("not_a_folder/pack.obb")), {{"a", "b"}}, &error));
        QVERIFY(!error.isEmpty());
    }

    // A pack cut short after its index was read: the entry read fails, it does not crash.
    void entryOfAPackCutShortAfterIndexing()
    {
        // Large enough that the tail is not in the reader's buffer.
        const QByteArray a(100000, 'a');
        const QString name = Write(BuildAssetPack({{"a", a}, {"b", QByteArray(100000, 'b')}}));
        AssetPack pack;
        QString error;
        QVERIFY(pack.Open(name));
        QVERIFY(pack.ReadIndex(&error));
        QFile file(name);
        // The ten bytes lost belong to "b", the last entry, so "a" remains complete and must still
        // be readable after the failed read.
        QVERIFY(file.resize(file.size() - 10));
        // A marker to show that a failed read leaves the caller's bytes alone.
        QByteArray read = "kept";
        QVERIFY(!pack.ReadEntry(pack.Find("b"), &read, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(read, QByteArray("kept"));
        QVERIFY(pack.ReadEntry(pack.Find("a"), &read, &error));
        QCOMPARE(read, a);
        // -1 is what Find returns for an unknown name, and 2 is one past the last of the two
        // entries.
        QVERIFY(!pack.ReadEntry(-1, &read, &error));
        QVERIFY(!pack.ReadEntry(2, &read, &error));
    }

    // The build's pack holds every picture the game loads, each one a picture,
    // and the doll pictures share the doll's proportions.
    void generatedPackHoldsEveryPicture()
    {
        AssetPack pack;
        QString error;
        QVERIFY(pack.Open(QDir(QStringLiteral(CURLYWINK_TEST_SHARE_DIR)).filePath(asset_name::pack_file_name)));
        QVERIFY2(pack.ReadIndex(&error), qPrintable(error));
        const std::set<std::string> in_pack(pack.asset_names.begin(), pack.asset_names.end());
        // The set drops repeats, so equal sizes mean that the names are distinct. A repeated name
        // would hide the later picture from Find.
        QCOMPARE(in_pack.size(), pack.asset_names.size());  // no name twice
        for (const PictureName& picture : AllPackPictureNames(MakeCardCatalogue())) {
            const int index = pack.Find(picture.name);
            QVERIFY2(index >= 0, picture.name.c_str());
            QByteArray bytes;
            QVERIFY2(pack.ReadEntry(index, &bytes, &error), qPrintable(error));
            // The buffer works on `bytes` without a copy, so `bytes` has to outlive both it and
            // the reader.
            QBuffer buffer(&bytes);
            QImageReader reader(&buffer);
            QVERIFY2(reader.canRead(), picture.name.c_str());
            const QSize size = reader.size();
            // Also keeps the height below from being zero when the proportions are worked out.
            QVERIFY2(!size.isEmpty(), picture.name.c_str());
            // 219 / 320 is 0.684375. A picture of 438 x 640 matches exactly, while 220 x 320 gives
            // 0.6875, which is 0.0031 off and fails.
            if (picture.group == PictureGroup::doll)
                QVERIFY2(qAbs(double(size.width()) / size.height() - 219.0 / 320.0) < 0.002, picture.name.c_str());
        }
    }
};

// Runs without a GUI application, so no display is needed; QImageReader works without one.
QTEST_GUILESS_MAIN(AssetPackTest)
#include "test_asset_pack.moc"
