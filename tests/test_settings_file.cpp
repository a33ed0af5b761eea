// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file on a bad day: whatever the file is, the close never
// replaces what it could not read, a full disk leaves the old file byte for
// byte, nothing in the file (a NUL, a FIFO, /dev/zero) loses keys, blocks or
// reads without bound, a file in UTF-16 is read and kept so, and what the
// game does not understand goes back exactly as it was.
#include "assets/asset_pack.h"
#include "assets/card_catalogue.h"
#include "core/regular_file.h"
#include "settings/ini_file.h"
#include "settings/saved_settings.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace {

const QByteArray kSaved =
    "; a parent's note\n[SavedSettings]\nselected_hairstyle=7\nselected_dress=5\n[Other]\nkept=1\n";

enum class Kind { unreadable, folder, fifo, dev_zero, too_large_sparse, random_bytes, broken_utf16, utf32 };

QByteArray Utf16(const QByteArray& text, bool little)
{
    QStringEncoder encoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QByteArray(little ? "\xFF\xFE" : "\xFE\xFF") + QByteArray(encoder(QString::fromUtf8(text)));
}

// 64 KB of noise, the same every run.
QByteArray RandomBytes()
{
    QRandomGenerator noise(26);
    QByteArray bytes(64 * 1024, '\0');
    for (char& byte : bytes)
        byte = char(noise.bounded(256));
    return bytes;
}

bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Puts the troublesome thing at `path`; false when this machine cannot make it so.
bool Make(Kind kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case Kind::unreadable: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kSaved) != kSaved.size())
            return false;
        file.close();
        // The superuser reads it anyway, so there it is no test.
        return ::chmod(name.constData(), 0) == 0 && ::geteuid() != 0;
    }
    case Kind::folder: return QDir().mkpath(path);
    case Kind::fifo: return ::mkfifo(name.constData(), 0600) == 0;
    case Kind::dev_zero: return QFile::link(QStringLiteral("/dev/zero"), path);
    case Kind::too_large_sparse: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kSaved) != kSaved.size())
            return false;
        return file.resize(IniFile::kMaxFileBytes + 1);  // a hole: nothing large is written
    }
    case Kind::random_bytes: return WriteBytes(path, RandomBytes());
    case Kind::broken_utf16: {
        QByteArray text = Utf16(kSaved, true);
        text.insert(10, QByteArray("\x00\xD8", 2));  // half a surrogate pair
        return WriteBytes(path, text);
    }
    case Kind::utf32: {
        QStringEncoder encoder(QStringConverter::Utf32LE);
        return WriteBytes(path, QByteArray("\xFF\xFE\0\0", 4) + QByteArray(encoder(QString::fromUtf8(kSaved))));
    }
    }
    return false;
}

// What is at `path`, enough to tell whether anything replaced it.
QString Fingerprint(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("gone");
    return QStringLiteral("mode %1 size %2 inode %3 mtime %4")
        .arg(info.st_mode)
        .arg(info.st_size)
        .arg(info.st_ino)
        .arg(info.st_mtim.tv_nsec + info.st_mtim.tv_sec * 1000000000LL);
}

// A literal with its NUL bytes, all of it.
template <std::size_t n>
QByteArray Bytes(const char (&text)[n])
{
    return QByteArray(text, qsizetype(n - 1));
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

ItemSelection Worn(const CardCatalogue& c, int hairstyle, int dress)
{
    ItemSelection s;
    s.selected_hairstyle_card = c.hairstyles_start_index + hairstyle;
    s.selected_dress_card = c.dresses_start_index + dress;
    return s;
}

// A settings file as given, read at the start and saved over at the close
// with hairstyle `hair` and dress `dress` on, then read again.
struct SavedOver {
    ItemSelection read;
    bool saved = false;
    QString error;
    QByteArray after;
    ItemSelection next;
};
SavedOver SaveOver(const QByteArray& file, int hair, int dress)
{
    SavedOver result;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Curlywink.ini"));
    if (!WriteBytes(path, file))
        qFatal("cannot write the settings file");
    const CardCatalogue c = MakeCardCatalogue();
    ReadSavedSettingsFile(path, c, result.read);
    result.saved = WriteSavedSettingsFile(path, c, Worn(c, hair, dress), &result.error);
    result.after = ReadAll(path);
    ReadSavedSettingsFile(path, c, result.next);
    return result;
}

// A file-size limit makes every write past `bytes` fail, as a full disk does.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FullDisk()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
    bool ok_ = false;
};

}  // namespace

Q_DECLARE_METATYPE(Kind)

class SettingsFileTest : public QObject {
    Q_OBJECT

private slots:
    // A file that is there but was not read whole must never be written over by the defaults.
    void unreadFileIsNeverReplaced_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("no permission") << Kind::unreadable;
        QTest::newRow("a folder") << Kind::folder;
        QTest::newRow("a FIFO with no writer") << Kind::fifo;    // a blocking open would hang here for good
        QTest::newRow("a link to /dev/zero") << Kind::dev_zero;  // an unbounded read would eat the memory
        QTest::newRow("far too large (sparse)") << Kind::too_large_sparse;
        QTest::newRow("64 KB of random bytes") << Kind::random_bytes;  // not text: nothing in it is the game's to rewrite
        QTest::newRow("UTF-16 with half a character") << Kind::broken_utf16;
        QTest::newRow("UTF-32") << Kind::utf32;
    }
    void unreadFileIsNeverReplaced()
    {
        QFETCH(Kind, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Curlywink.ini"));
        if (!Make(kind, path))
            QSKIP("this machine cannot make that file (the superuser reads any file)");
        const QString before = Fingerprint(path);
        const CardCatalogue c = MakeCardCatalogue();

        ItemSelection read;
        ReadSavedSettingsFile(path, c, read);
        QCOMPARE(read.selected_hairstyle_card, c.hairstyles_start_index + read.default_hairstyle);
        {
            const IniFile ini(path);
            QVERIFY(!ini.read_error().isEmpty());
        }

        QString error;
        QVERIFY(!WriteSavedSettingsFile(path, c, Worn(c, 9, 3), &error));
        QVERIFY2(error.contains(QStringLiteral("left as it is")), qPrintable(error));
        QCOMPARE(Fingerprint(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 QStringList{QStringLiteral("Curlywink.ini")});  // no temporary file left behind
    }

    // The regular-file rule itself: each kind of file is told apart before anything is read.
    void openingSaysWhatTheFileIs_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("expected");
        QTest::newRow("a small file") << "file" << qint64(100) << int(FileOpening::opened);
        QTest::newRow("just at the bound") << "file" << qint64(kSaved.size()) << int(FileOpening::opened);
        QTest::newRow("one byte over") << "file" << qint64(kSaved.size() - 1) << int(FileOpening::too_large);
        QTest::newRow("missing") << "none" << qint64(100) << int(FileOpening::missing);
        QTest::newRow("under a file, not a folder") << "under_file" << qint64(100) << int(FileOpening::missing);
        QTest::newRow("a folder") << "folder" << qint64(100) << int(FileOpening::not_regular);
        QTest::newRow("a FIFO") << "fifo" << qint64(100) << int(FileOpening::not_regular);
        QTest::newRow("/dev/zero") << "dev_zero" << qint64(1 << 30) << int(FileOpening::not_regular);
        QTest::newRow("a sparse 4 GB file") << "sparse" << qint64(1 << 30) << int(FileOpening::too_large);
    }
    void openingSaysWhatTheFileIs()
    {
        QFETCH(QString, make);
        QFETCH(qint64, bound);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("f"));
        if (make == "file" || make == "sparse" || make == "under_file") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(kSaved), kSaved.size());
            if (make == "sparse")
                QVERIFY(file.resize(qint64(4) << 30));
            if (make == "under_file")
                path += QStringLiteral("/inside");
        } else if (make == "folder") {
            QVERIFY(QDir().mkpath(path));
        } else if (make == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (make == "dev_zero") {
            path = QStringLiteral("/dev/zero");
        }
        QByteArray bytes;
        QCOMPARE(int(ReadRegularFile(path, bound, &bytes)), expected);
        QCOMPARE(bytes.isEmpty(), expected != int(FileOpening::opened));
        if (expected == int(FileOpening::opened))
            QCOMPARE(bytes, kSaved);
    }

    // A full disk at close: the save says it failed and the old file stays byte for byte.
    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<int>("room");
        QTest::newRow("settings, no room at all") << false << 0;
        QTest::newRow("settings, room for a few bytes") << false << 8;
        QTest::newRow("pack, room for part of it") << true << 100;
    }
    void fullDiskKeepsTheOldFile()
    {
        QFETCH(bool, pack);
        QFETCH(int, room);
        QTemporaryDir dir;
        const QString path = dir.filePath(pack ? QStringLiteral("pack.obb") : QStringLiteral("Curlywink.ini"));
        const std::vector<AssetPackEntry> entries = {{"old", QByteArray(300, 'o')}};
        const QByteArray old = pack ? BuildAssetPack(entries) : kSaved;
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(old), old.size());
        }
        const CardCatalogue c = MakeCardCatalogue();
        QString error;
        bool saved = true;
        {
            FullDisk full(rlim_t(room + 0));
            QVERIFY(full.ok());
            if (pack)
                saved = WriteAssetPack(path, {{"new", QByteArray(4000, 'n')}}, &error);
            else
                saved = WriteSavedSettingsFile(path, c, Worn(c, 9, 3), &error);
        }
        QVERIFY2(!saved, "a save that did not reach the disk must not report success");
        QVERIFY(!error.isEmpty());
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 QStringList{QFileInfo(path).fileName()});

        // With room again the same save goes through.
        if (!pack) {
            QVERIFY2(WriteSavedSettingsFile(path, c, Worn(c, 9, 3), &error), qPrintable(error));
            ItemSelection next;
            ReadSavedSettingsFile(path, c, next);
            QCOMPARE(next.selected_hairstyle_card, c.hairstyles_start_index + 9);
        }
    }

    // A file saved as UTF-16 (a parent's editor may do so) is read, and written back in UTF-16.
    void otherEncodingsAreReadAndKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("after");
        const QByteArray text = "; a parent's note \xC3\xA9\r\n[SavedSettings]\r\nselected_hairstyle=14\r\n"
                                "selected_dress=10\r\n[Other]\r\nkept=1\r\n";
        const QByteArray changed = QByteArray(text).replace("dress=10", "dress=3");
        QTest::newRow("UTF-16, little end first") << Utf16(text, true) << Utf16(changed, true);
        QTest::newRow("UTF-16, big end first") << Utf16(text, false) << Utf16(changed, false);
        QTest::newRow("UTF-8 with its mark") << "\xEF\xBB\xBF" + text << "\xEF\xBB\xBF" + changed;
    }
    void otherEncodingsAreReadAndKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, after);
        const CardCatalogue c = MakeCardCatalogue();
        const SavedOver saved = SaveOver(file, 14, 3);
        QCOMPARE(saved.read.selected_hairstyle_card, c.hairstyles_start_index + 14);
        QCOMPARE(saved.read.selected_dress_card, c.dresses_start_index + 10);
        QVERIFY2(saved.saved, qPrintable(saved.error));
        QCOMPARE(saved.after, after);
    }

    // What the game does not understand is neither lost nor rewritten: only
    // the game's own lines change, and a header that never closes stays one
    // line of the file's own text.
    void onlyTheGamesLinesChange_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("after");
        const QByteArray saved = "[SavedSettings]\nselected_hairstyle=9\nselected_dress=3\n";
        const QByteArray broken = "[SavedSettings\nselected_hairstyle=7\nselected_dress=5\n";
        QTest::newRow("a header without its bracket") << broken << broken + saved;
        QTest::newRow("a header without its bracket, no last line break")
            << broken.chopped(1) << broken + saved;
        const QByteArray odd = "; note\nno setting here\n[SavedSettings]\n  just words\nselected_hairstyle = 7 \n=5\n"
                               "selected_dress=5\n[[odd]]\nselected_dress=6\n";
        QTest::newRow("lines that are no settings")
            << odd << QByteArray(odd).replace("selected_hairstyle = 7 ", "selected_hairstyle = 9")
                          .replace("selected_dress=5", "selected_dress=3");
        QTest::newRow("a key twice: the last one counts")
            << QByteArray("[SavedSettings]\nselected_hairstyle=4\nselected_hairstyle=7\nselected_dress=5\n")
            << QByteArray("[SavedSettings]\nselected_hairstyle=4\nselected_hairstyle=9\nselected_dress=3\n");
        QTest::newRow("the section twice")
            << QByteArray("[SavedSettings]\nselected_hairstyle=7\n[Other]\nkept=1\n[SavedSettings]\nselected_dress=5\n")
            << QByteArray("[SavedSettings]\nselected_hairstyle=9\n[Other]\nkept=1\n[SavedSettings]\nselected_dress=3\n");
        QTest::newRow("keys missing from the section")
            << QByteArray("[SavedSettings]\r\n; mine\r\n[Other]\r\nkept=1")
            << QByteArray("[SavedSettings]\r\nselected_hairstyle=9\r\nselected_dress=3\r\n; mine\r\n[Other]\r\nkept=1");
        // Printable noise, lines of it: kept whole, the outfit after it.
        QRandomGenerator noise(7);
        QByteArray text;
        for (int i = 0; i < 8 * 1024; ++i)
            text += noise.bounded(40) == 0 ? '\n' : char(' ' + noise.bounded(95));
        text += '\n';
        QTest::newRow("8 KB of printable noise") << text << text + saved;
    }
    void onlyTheGamesLinesChange()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, after);
        const CardCatalogue c = MakeCardCatalogue();
        const SavedOver saved = SaveOver(file, 9, 3);
        QVERIFY2(saved.saved, qPrintable(saved.error));
        QCOMPARE(saved.after, after);
        QCOMPARE(saved.next.selected_hairstyle_card, c.hairstyles_start_index + 9);
        QCOMPARE(saved.next.selected_dress_card, c.dresses_start_index + 3);
    }

    // A NUL byte neither hides the keys after it nor loses them at the next save.
    void nulByteLosesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("NUL at a line's end")
            << Bytes("[SavedSettings]\nselected_hairstyle=7\0\nselected_dress=5\n[Other]\nkept=1\n");
        QTest::newRow("NUL on a line of its own")
            << Bytes("[SavedSettings]\nselected_hairstyle=7\n\0\nselected_dress=5\n[Other]\nkept=1\n");
        QTest::newRow("NUL in a note") << Bytes(
            "[SavedSettings]\n; no\0te\nselected_hairstyle=7\nselected_dress=5\n[Other]\nkept=1\n");
    }
    void nulByteLosesNothing()
    {
        QFETCH(QByteArray, file);
        QVERIFY(file.contains('\0'));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Curlywink.ini"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QCOMPARE(out.write(file), file.size());
        }
        const CardCatalogue c = MakeCardCatalogue();
        ItemSelection read;
        ReadSavedSettingsFile(path, c, read);
        QCOMPARE(read.selected_hairstyle_card, c.hairstyles_start_index + 7);
        QCOMPARE(read.selected_dress_card, c.dresses_start_index + 5);

        QString error;
        QVERIFY2(WriteSavedSettingsFile(path, c, Worn(c, 9, 5), &error), qPrintable(error));
        ItemSelection next;
        ReadSavedSettingsFile(path, c, next);
        QCOMPARE(next.selected_hairstyle_card, c.hairstyles_start_index + 9);
        QCOMPARE(next.selected_dress_card, c.dresses_start_index + 5);
        const IniFile ini(path);
        QCOMPARE(ini.ReadInteger("Other", "kept", 0), 1);
    }
};

QTEST_GUILESS_MAIN(SettingsFileTest)
#include "test_settings_file.moc"
