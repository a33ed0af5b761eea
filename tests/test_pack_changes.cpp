// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture pack changed under the running game (cut short or written over
// by an update, then put back whole, in place or by a rename): every picture
// that cannot be read gets the warning callout and one log line, the doll
// keeps the hair she wears, Ctrl+S keeps no picture of a doll that shows the
// wrong pictures, and once the pack is whole again the game reads from it.
#include "assets/asset_names.h"
#include "assets/card_catalogue.h"
#include "support/play_fixture.h"
#include "ui/image_viewer.h"
#include "ui/picture_rectangle.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The pictures' log lines while it lives.
class PictureLog {
public:
    PictureLog() : previous_(qInstallMessageHandler(&PictureLog::Keep)) { lines.clear(); }
    ~PictureLog() { qInstallMessageHandler(previous_); }
    static QStringList lines;

private:
    static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg && qstrcmp(context.category, "curlywink.pictures") == 0)
            lines << text;
    }
    QtMessageHandler previous_;
};
QStringList PictureLog::lines;

// A program folder of its own whose share folder holds a copy of the build's
// pack, so the test may break it; the sounds and the rest are the build's.
class PackCopy {
public:
    PackCopy()
    {
        const QDir share(QStringLiteral(CURLYWINK_TEST_SHARE_DIR));
        QFile original(share.filePath(QString::fromLatin1(asset_name::pack_file_name)));
        if (!dir_.isValid() || !QDir().mkpath(program_folder()) || !QDir().mkpath(share_folder())
            || !original.open(QIODevice::ReadOnly))
            qFatal("cannot make the pack's copy");
        whole_ = original.readAll();
        for (const QString& name : share.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            if (name != QString::fromLatin1(asset_name::pack_file_name))
                QFile::link(share.filePath(name), QDir(share_folder()).filePath(name));
        Write(whole_);
    }

    QString program_folder() const { return dir_.filePath(QStringLiteral("bin")); }
    QString pack_file() const { return QDir(share_folder()).filePath(QString::fromLatin1(asset_name::pack_file_name)); }
    qint64 size() const { return whole_.size(); }
    // Where the pictures begin: after the two lengths and the index they give.
    qint64 index_end() const { return 18 + whole_.left(9).toLongLong() + whole_.mid(9, 9).toLongLong(); }

    // Written in place, the open file's own bytes, as an update that copies over it does.
    void Write(const QByteArray& bytes) const
    {
        QFile file(pack_file());
        if (!file.open(QIODevice::ReadWrite) || !file.resize(0) || file.write(bytes) != bytes.size())
            qFatal("cannot write the pack's copy");
    }
    void Cut(qint64 size) const
    {
        QFile file(pack_file());
        if (!file.resize(size))
            qFatal("cannot cut the pack's copy");
    }
    // A whole pack put back in place, or as a new file renamed over the old name.
    void PutBack(bool renamed) const
    {
        if (!renamed) {
            Write(whole_);
            return;
        }
        const QString fresh = pack_file() + QStringLiteral(".new");
        QFile file(fresh);
        if (!file.open(QIODevice::WriteOnly) || file.write(whole_) != whole_.size())
            qFatal("cannot write the new pack");
        file.close();
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(pack_file()).constData()) != 0)
            qFatal("cannot rename the new pack");
    }

private:
    QString share_folder() const { return dir_.filePath(QStringLiteral("share/curlywink")); }
    QTemporaryDir dir_;
    QByteArray whole_;
};

int PicturesIn(const QString& folder)
{
    return int(QDir(folder + QStringLiteral("/Curlywink")).entryList({QStringLiteral("*.png")}, QDir::Files).size());
}

const QString refused = QStringLiteral("The picture is not saved: some of the game's pictures could not be read.");

}  // namespace

class TestPackChanges : public QObject {
    Q_OBJECT

private slots:
    void packBrokenThenPutBack_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<bool>("renamed_back");
        QTest::newRow("cut just past its index, put back in place") << "past index" << false;
        QTest::newRow("cut inside its index, put back by a rename") << "inside index" << true;
        QTest::newRow("emptied, put back in place") << "empty" << false;
        QTest::newRow("written over with zeros, put back by a rename") << "zeros" << true;
    }
    void packBrokenThenPutBack()
    {
        QFETCH(QString, broken);
        QFETCH(bool, renamed_back);
        PackCopy pack;
        PictureLog log;
        PlayFixture f({}, nullptr, nullptr, pack.program_folder());
        f.EnterGameWithoutHint();
        f.probe().pictures().FinishDecodingAhead();
        QVERIFY(!f.probe().warning().visible());
        QVERIFY(log.lines.isEmpty());
        PressSave(f);
        QCOMPARE(PicturesIn(f.pictures_folder()), 1);  // the whole doll is kept

        QVERIFY(pack.index_end() > 18 && pack.index_end() < pack.size());
        if (broken == "past index")
            pack.Cut(pack.index_end() + 100);
        else if (broken == "inside index")
            pack.Cut(pack.index_end() / 2);
        else if (broken == "empty")
            pack.Cut(0);
        else
            pack.Write(QByteArray(pack.size(), '\0'));

        // A page of cards the game has not read yet, then a hairstyle on it.
        const QImage worn_hair = f.probe().doll().hair_viewer()->bitmap();
        QVERIFY(!worn_hair.isNull());
        f.TurnPage(true);
        QVERIFY(f.probe().warning().visible());
        // The callout of any picture that cannot be read: it could not, or it is not a picture.
        QVERIFY2(f.probe().warning().text().startsWith(QStringLiteral("Error: ")),
                 qPrintable(f.probe().warning().text()));
        f.probe().warnings().Hide();
        const int per_page = f.probe().catalogue().cards_per_page;
        const int card = (f.probe().strip().current_card_page - 1) * per_page + 3;  // a hairstyle
        const std::string hair = ItemPictureName("hair", card, "_big");
        f.Tap(3);
        f.FinishTransition();
        QVERIFY(f.probe().warning().visible());
        // Not bald: she keeps the hair she wore.
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(), worn_hair));

        // One line for each picture that could not be read, and one for the pack, however often asked.
        const int lines = int(log.lines.size());
        QVERIFY2(lines >= 2, qPrintable(log.lines.join('\n')));
        QVERIFY2(
            log.lines.filter(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QString::fromStdString(hair)))).size()
                == 1,
            qPrintable(log.lines.join(QLatin1Char('\n'))));
        QCOMPARE(log.lines.filter(QStringLiteral("cannot be read")).size(), 1);
        f.Tap(3);
        f.FinishTransition();
        QCOMPARE(int(log.lines.size()), lines);

        // Ctrl+S keeps no picture of the doll with the wrong hair, and says so.
        PressSave(f);
        QCOMPARE(f.probe().warning().text(), refused);
        QCOMPARE(PicturesIn(f.pictures_folder()), 1);

        // Put back whole: read again, the doll dressed as asked, and kept.
        pack.PutBack(renamed_back);
        f.probe().warnings().Hide();
        f.Tap(4);  // the next hairstyle
        f.FinishTransition();
        QVERIFY2(!f.probe().warning().visible(), qPrintable(f.probe().warning().text()));
        QVERIFY(SamePicture(f.probe().doll().hair_viewer()->bitmap(),
                            f.PackPicture(ItemPictureName("hair", card + 1, "_big"))));
        QCOMPARE(log.lines.filter(QStringLiteral("read afresh")).size(), 1);
        f.TurnPage(true);
        QVERIFY(f.FaceShows(3, CardPictureName(f.probe().catalogue(), card + per_page)));
        QVERIFY(!f.probe().warning().visible());
        PressSave(f);
        QVERIFY2(f.probe().warning().text() != refused, qPrintable(f.probe().warning().text()));
        QCOMPARE(PicturesIn(f.pictures_folder()), 2);
    }

private:
    static void PressSave(PlayFixture& f) { QTest::keyClick(&f.form(), Qt::Key_S, Qt::ControlModifier); }
};

QTEST_MAIN(TestPackChanges)
#include "test_pack_changes.moc"
