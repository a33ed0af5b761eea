// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The saved outfit, through the window as the game runs it: the file is read
// when the engine starts and written when the window closes.
#include "settings/ini_file.h"
#include "support/game_probe.h"
#include "settings/saved_settings.h"
#include "support/game_fixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// The starting conditions a row can ask for. The table carries them in an int column, so rows
// write int(normal) and the test compares the fetched int with these unscoped enumerators.
enum Where {
    normal,
    no_settings_folder,  // the configuration folder is a file, so Tavenkor cannot be made
    pack_missing,        // the engine never starts
    settings_file_is_a_folder,
};

// A time that a fresh write cannot leave behind: a file that still has it after the close was not
// written, not even with the same bytes.
const QDateTime long_ago = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// The selection as cards: the defaults with the named fields replaced.
QString Cards(const QString& changes = {})
{
    // Dresses start at card index 112, so the default 114 is dress 2, the number the file stores.
    // Hair cards start at 0, so 15 is both card and item number.
    QMap<QString, QString> cards = {{"all", "0"},  {"hair", "15"},     {"mask", "-1"},     {"makeup", "-1"},
                                    {"hat", "-1"}, {"earrings", "-1"}, {"necklace", "-1"}, {"dress", "114"}};
    // An unknown key aborts, because inserting it would leave the default in place and the row
    // would test something other than it says.
    for (const QString& change : changes.split(' ', Qt::SkipEmptyParts)) {
        const QStringList pair = change.split('=');
        if (pair.size() != 2 || !cards.contains(pair[0]))
            qFatal("bad selection in the table: %s", qPrintable(change));
        cards[pair[0]] = pair[1];
    }
    QString text;
    // The fixed order gives equal selections equal text, so the tests can compare whole selections
    // as strings.
    for (const char* key : {"all", "hair", "mask", "makeup", "hat", "earrings", "necklace", "dress"})
        text += QStringLiteral("%1=%2 ").arg(key, cards[key]);
    return text.trimmed();
}

// All eight fields are named here, so no default of Cards can stand in for a value that was not
// read.
QString Describe(const ItemSelection& s)
{
    return Cards(QStringLiteral("all=%1 hair=%2 mask=%3 makeup=%4 hat=%5 earrings=%6 necklace=%7 dress=%8")
                     .arg(int(s.load_all_saved_settings))
                     .arg(s.selected_hairstyle_card)
                     .arg(s.selected_mask_card)
                     .arg(s.selected_makeup_card)
                     .arg(s.selected_hat_card)
                     .arg(s.selected_earrings_card)
                     .arg(s.selected_necklace_card)
                     .arg(s.selected_dress_card));
}

// What the player puts on: "mask=5 dress=1 hat=none", by item number.
void Play(CurlywinkMainForm& form, const QString& script)
{
    GameProbe probe(form);
    const CardCatalogue& c = probe.catalogue();
    // Taken by reference: the steps change the form's own selection without any clicks, and the
    // close saves what they leave.
    ItemSelection& s = probe.selection();
    for (const QString& step : script.split(' ', Qt::SkipEmptyParts)) {
        const QStringList pair = step.split('=');
        const bool none = pair.value(1) == QLatin1String("none");
        const int n = pair.value(1).toInt();
        // Item numbers count from 1, so the start index is one below the category's first card:
        // dress=1 gives 112 + 1 = 113. A card of -1 means nothing is worn.
        const auto wear = [&](int& card, int start) { card = none ? -1 : start + n; };
        if (pair[0] == "hair")
            wear(s.selected_hairstyle_card, c.hairstyles_start_index);
        else if (pair[0] == "mask")
            wear(s.selected_mask_card, c.masks_start_index);
        else if (pair[0] == "makeup")
            wear(s.selected_makeup_card, c.makeups_start_index);
        else if (pair[0] == "hat")
            wear(s.selected_hat_card, c.hats_start_index);
        else if (pair[0] == "earrings")
            wear(s.selected_earrings_card, c.earrings_start_index);
        else if (pair[0] == "necklace")
            wear(s.selected_necklace_card, c.necklaces_start_index);
        else if (pair[0] == "dress")
            wear(s.selected_dress_card, c.dresses_start_index);
        else
            qFatal("bad play step in the table: %s", qPrintable(step));
    }
}

// Call this after the last write, since writing sets the time anew. setFileTime needs an open
// file, and ReadWrite opens it without emptying it.
void Age(const QString& file_name)
{
    QFile file(file_name);
    if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(long_ago, QFileDevice::FileModificationTime))
        qFatal("cannot age %s", qPrintable(file_name));
}

}  // namespace

class SavedSettingsTest : public QObject {
    Q_OBJECT

private slots:
    // The selection column is what the start reads, checked before the play steps are applied. The
    // after column is compared only where untouched is false, so the other rows pass none there.
    // An empty rewritten column means nothing touches the file during play.
    void outfitReadAndWritten_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<bool>("has_file");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("play");
        QTest::addColumn<QByteArray>("rewritten");  // the file as another program leaves it during play
        QTest::addColumn<QString>("selection");
        QTest::addColumn<bool>("untouched");
        QTest::addColumn<QByteArray>("after");

        const QByteArray head = "[SavedSettings]\n";
        const QByteArray none;
        const QByteArray mask3 = head + "load_all_saved_settings=0\nselected_hairstyle=15\nselected_mask=3\n"
                                        "selected_dress=2\n";
        const QByteArray mask3_all = head + "load_all_saved_settings=1\nselected_hairstyle=15\nselected_mask=3\n"
                                            "selected_dress=2\n";

        // Hair and dress are written even when nothing was changed, but an accessory that is not
        // worn and has no line in the file gets none.
        QTest::newRow("no file") << int(normal) << false << none << "" << none << Cards() << false
                                 << head + "selected_hairstyle=15\nselected_dress=2\n";
        QTest::newRow("no file, mask 5 worn") << int(normal) << false << none << "mask=5" << none << Cards() << false
                                              << head + "selected_hairstyle=15\nselected_mask=5\nselected_dress=2\n";
        QTest::newRow("no file, dress 1 worn") << int(normal) << false << none << "dress=1" << none << Cards() << false
                                               << head + "selected_hairstyle=15\nselected_dress=1\n";
        QTest::newRow("dress 1 saved: the next run starts with it")
            << int(normal) << true << head + "selected_hairstyle=15\nselected_dress=1\n"
            << "" << none << Cards("dress=113") << true << none;
        // Hairstyles run from 1 to 40. Numbers just outside, 0 and 41, become 1, while -1 and 22
        // become the default 15. One string can serve as card and as saved number because hair
        // cards start at 0.
        for (const auto& [label, value, card] : {std::tuple{"hairstyle 0", "0", "1"},
                                                 {"hairstyle 41", "41", "1"},
                                                 {"hairstyle -1", "-1", "15"},
                                                 {"hairstyle 22, the outfit", "22", "15"}})
            QTest::newRow(label) << int(normal) << true << head + "selected_hairstyle=" + value + "\nselected_dress=2\n"
                                 << "" << none << Cards(QStringLiteral("hair=") + card) << false
                                 << head + "selected_hairstyle=" + card + "\nselected_dress=2\n";
        // Unlike a missing key, a mask line that is already there is brought up to date: 3 becomes
        // -1, since no mask is worn at the close.
        QTest::newRow("mask 3 without load_all: not worn, -1 saved")
            << int(normal) << true << mask3 << "" << none << Cards() << false
            << head + "load_all_saved_settings=0\nselected_hairstyle=15\nselected_mask=-1\nselected_dress=2\n";
        QTest::newRow("mask 3 without load_all, mask 5 put on")
            << int(normal) << true << mask3 << "mask=5" << none << Cards() << false
            << head + "load_all_saved_settings=0\nselected_hairstyle=15\nselected_mask=5\nselected_dress=2\n";
        // Masks start at card 40, so mask 3 is card 43. What is worn equals what is saved, so the
        // close must not write at all.
        QTest::newRow("mask 3 with load_all: worn, file untouched")
            << int(normal) << true << mask3_all << "" << none << Cards("all=1 mask=43") << true << none;
        // The file is swapped for one that differs only in load_all_saved_settings=0. Getting
        // mask3_all back shows that the close writes the value read at the start, not the one it
        // finds.
        QTest::newRow("load_all changed while playing: the start value goes back")
            << int(normal) << true << mask3_all << "" << mask3 << Cards("all=1 mask=43") << false << mask3_all;
        // The 7 counts as 1 in the selection but stays 7 in the file. The missing hair and dress
        // keys are added after the existing lines of the section.
        QTest::newRow("any non-zero load_all counts")
            << int(normal) << true << head + "load_all_saved_settings=7\nselected_mask=3\n"
            << "" << none << Cards("all=1 mask=43") << false
            << head + "load_all_saved_settings=7\nselected_mask=3\nselected_hairstyle=15\nselected_dress=2\n";
        // Pins the upper limits together with the start indexes: mask 16 is 40 + 16 = 56, and
        // makeup 1 follows as 56 + 1 = 57. Hat 8 is 136 + 8 = 144, the highest card here.
        QTest::newRow("every category at its last or a middle item")
            << int(normal) << true
            << head + "load_all_saved_settings=1\nselected_hairstyle=40\nselected_mask=16\nselected_makeup=1\n"
                      "selected_hat=8\nselected_earrings=24\nselected_necklace=12\nselected_dress=24\n"
            << "" << none
            << Cards("all=1 hair=40 mask=56 makeup=57 hat=144 earrings=96 necklace=108 dress=136") << true << none;
        // Mask 17, hat 9 and dress 25 are each one past the last item. The close also writes the
        // corrected numbers back, so the file no longer holds the bad ones.
        QTest::newRow("out-of-range numbers become 1")
            << int(normal) << true
            << head + "load_all_saved_settings=1\nselected_hairstyle=15\nselected_mask=17\nselected_makeup=0\n"
                      "selected_hat=9\nselected_earrings=-5\nselected_necklace=99\nselected_dress=25\n"
            << "" << none << Cards("all=1 mask=41 makeup=57 hat=137 earrings=73 necklace=97 dress=113") << false
            << head + "load_all_saved_settings=1\nselected_hairstyle=15\nselected_mask=1\nselected_makeup=1\n"
                      "selected_hat=1\nselected_earrings=1\nselected_necklace=1\nselected_dress=1\n";
        QTest::newRow("dress -1 starts with dress 2")
            << int(normal) << true << head + "selected_hairstyle=15\nselected_dress=-1\n"
            << "" << none << Cards() << false << head + "selected_hairstyle=15\nselected_dress=2\n";
        // The unreadable hair and dress lines are replaced by 15 and 2. The lines with yes and 3x
        // stay, because they already read as the values in force: load_all off and no mask.
        QTest::newRow("values that are no integers read as defaults")
            << int(normal) << true
            << head + "load_all_saved_settings=yes\nselected_hairstyle=seven\nselected_mask=3x\n"
                      "selected_dress=99999999999\n"
            << "" << none << Cards() << false
            << head + "load_all_saved_settings=yes\nselected_hairstyle=15\nselected_mask=3x\nselected_dress=2\n";
        // Only the line of the key written changes; notes, blank lines and other sections stay as they were.
        const QByteArray noted = "; Curlywink\n[SavedSettings]\n; the doll's hair\nselected_hairstyle=15\nmusic=3\n"
                                 "selected_dress=2\n\n[Other]\nkey=value\n";
        QTest::newRow("a change keeps comments, other keys and sections")
            << int(normal) << true << noted << "hair=3" << none << Cards() << false
            << QByteArray(noted).replace("hairstyle=15", "hairstyle=3");
        const QByteArray spaced = "; Curlywink\n\n\n[SavedSettings]\n\n; the doll's hair\nselected_hairstyle=3\nmusic=3\n"
                                  "selected_dress=2\n\n\n[Other]\nkey=value\n";
        QTest::newRow("blank lines stay where they are")
            << int(normal) << true << spaced << "hair=4" << none << Cards("hair=3") << false
            << QByteArray(spaced).replace("hairstyle=3", "hairstyle=4");
        // Section and key names match without regard to case. The two spaces after the old value
        // go, while the spaces around the equals sign and the CR LF stay.
        QTest::newRow("a changed value keeps its key's spelling, spaces and line break")
            << int(normal) << true
            << QByteArray("[savedsettings]\r\nSelected_Hairstyle = 15  \r\nselected_dress = 2\r\n")
            << "hair=3" << none << Cards() << false
            << QByteArray("[savedsettings]\r\nSelected_Hairstyle = 3\r\nselected_dress = 2\r\n");
        QTest::newRow("an unchanged file in another style is untouched")
            << int(normal) << true
            << QByteArray("[SavedSettings]\r\nselected_hairstyle = 15\r\nselected_dress = 2\r\nselected_mask = -1\r\n")
            << "" << none << Cards() << true << none;

        // Nothing to write to: the outfit is not saved, and nothing else breaks.
        QTest::newRow("settings folder cannot be made")
            << int(no_settings_folder) << false << none << "mask=5" << none << Cards() << true << none;
        QTest::newRow("settings file cannot be read or written")
            << int(settings_file_is_a_folder) << false << none << "mask=5" << none << Cards() << true << none;
        // The engine never started: the start values are placeholders, not the player's outfit.
        QTest::newRow("pack missing: the saved outfit is kept")
            << int(pack_missing) << true
            << head + "load_all_saved_settings=1\nselected_hairstyle=7\nselected_mask=3\nselected_dress=5\n"
            << "" << none << Cards("dress=2") << true << none;
        // Card 2 instead of 114 shows that the start index of the dresses was not added. The close
        // must not turn that into a saved outfit.
        QTest::newRow("pack missing, no file: none is made")
            << int(pack_missing) << false << none << "" << none << Cards("dress=2") << true << none;
    }
    void outfitReadAndWritten()
    {
        QFETCH(int, where);
        QFETCH(bool, has_file);
        QFETCH(QByteArray, file);
        QFETCH(QString, play);
        QFETCH(QByteArray, rewritten);
        QFETCH(QString, selection);
        QFETCH(bool, untouched);
        QFETCH(QByteArray, after);

        GameFixture game;
        FolderRoots roots = game.roots();
        if (where != pack_missing)
            game.WritePack(GameFixture::StartPack());
        const QString blocker = game.path(QStringLiteral("config_is_a_file"));
        // With a plain file as the configuration folder, no folder can be created below it. The
        // blocker's contents are checked at the end to show that it was left alone.
        if (where == no_settings_folder) {
            GameFixture::WriteFile(blocker, "not a folder");
            roots.config_folder = blocker;
        }
        if (where == settings_file_is_a_folder)
            QVERIFY(QDir().mkpath(game.settings_file()));
        // The form has not run yet, so the folder has to be made here. Ageing comes last, after
        // the write that would reset the time.
        if (has_file) {
            QVERIFY(QDir().mkpath(QFileInfo(game.settings_file()).path()));
            GameFixture::WriteFile(game.settings_file(), file);
            Age(game.settings_file());
        }

        {
            // The inner block destroys the form before the file is examined, so anything written
            // at the close or on destruction is included.
            CurlywinkMainForm form(game.services(roots));
            GameProbe probe(form);
            // Showing the form starts the engine, which reads the file, so the checks of the
            // selection have to follow this call.
            form.show();
            QCOMPARE(form.game_engine_initialized(), where != pack_missing);
            QCOMPARE(probe.folders().settings_file_name.isEmpty(), where == no_settings_folder);
            QCOMPARE(Describe(probe.selection()), selection);
            if (form.game_engine_initialized()) {
                // The accessories' previous cards follow the cards read.
                const ItemSelection& s = probe.selection();
                QCOMPARE(s.previous_mask_card, s.selected_mask_card);
                QCOMPARE(s.previous_makeup_card, s.selected_makeup_card);
                QCOMPARE(s.previous_hat_card, s.selected_hat_card);
                QCOMPARE(s.previous_earrings_card, s.selected_earrings_card);
                QCOMPARE(s.previous_necklace_card, s.selected_necklace_card);
            }
            Play(form, play);
            // This has to fall between the start, which has read the old file, and the close,
            // which meets the new one. The local copy is replaced too, so that an untouched row
            // would compare with the newest contents.
            if (!rewritten.isEmpty()) {
                GameFixture::WriteFile(game.settings_file(), rewritten);
                Age(game.settings_file());
                file = rewritten;
            }
            form.close();
        }

        // Created after the close because QFileInfo caches what it reads about a file.
        const QFileInfo written(game.settings_file());
        // The two blocked cases come first: their rows also have no file and count as untouched,
        // and a folder at the settings path would fail the check that nothing exists there.
        if (where == no_settings_folder) {
            QCOMPARE(GameFixture::ReadFile(blocker), QByteArray("not a folder"));
            QVERIFY(!written.exists());
        } else if (where == settings_file_is_a_folder) {
            QVERIFY(written.isDir());
        } else if (!has_file && untouched) {
            QVERIFY(!written.exists());
        } else if (untouched) {
            QCOMPARE(GameFixture::ReadFile(game.settings_file()), file);
            QCOMPARE(written.lastModified().toUTC(), long_ago);
        } else {
            QCOMPARE(GameFixture::ReadFile(game.settings_file()), after);
        }
    }

    // A damaged file reads as the defaults, and what the close writes is readable again.
    void corruptFileReadsAsDefaults_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("keys outside the section") << QByteArray("selected_hairstyle=7\nselected_dress=5\n");
        QTest::newRow("unclosed section") << QByteArray("[SavedSettings\nselected_hairstyle=7\nselected_dress=5\n");
        // The length is given because the constructor would otherwise stop at the NUL: 16 bytes
        // for the section line, 13 up to the NUL, the NUL itself and 8 after it make 38.
        QTest::newRow("NUL inside") << QByteArray("[SavedSettings]\nselected_hair\0style=7\n", 38);
        QTest::newRow("only brackets") << QByteArray("[[[]]]\n=\n==\n[");
    }
    void corruptFileReadsAsDefaults()
    {
        QFETCH(QByteArray, file);
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        QVERIFY(QDir().mkpath(QFileInfo(game.settings_file()).path()));
        GameFixture::WriteFile(game.settings_file(), file);
        {
            CurlywinkMainForm form(game.services());
            GameProbe probe(form);
            form.show();
            QVERIFY(form.game_engine_initialized());
            QCOMPARE(Describe(probe.selection()), Cards());
            // Dress 7 is neither the default nor a value in the damaged files, so finding card 112
            // + 7 = 119 afterwards proves that the close wrote it.
            probe.selection().selected_dress_card = probe.catalogue().dresses_start_index + 7;
            form.close();
        }
        // Read into a fresh selection without a form, so nothing can be left over from the first
        // run.
        ItemSelection next;
        ReadSavedSettingsFile(game.settings_file(), MakeCardCatalogue(), next);
        QCOMPARE(Describe(next), Cards("dress=119"));
    }

    // The integer rule the file's values are read by.
    void iniIntegers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << "15" << true << 15;
        QTest::newRow("negative") << "-1" << true << -1;
        QTest::newRow("plus sign") << "+3" << true << 3;
        // The largest 32-bit int. The next row is one higher and must be refused, not wrapped to a
        // negative number.
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("too large") << "2147483648" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("word") << "seven" << false << 0;
        QTest::newRow("trailing junk") << "3x" << false << 0;
        QTest::newRow("decimal point") << "3.0" << false << 0;
    }
    void iniIntegers()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, value);
        int read = 0;
        QCOMPARE(ParseIniInteger(text.toStdString(), &read), valid);
        // For refused text only the return value is checked; the 0 in those rows is a filler.
        if (valid)
            QCOMPARE(read, value);
    }
};

// The tests show a real form, so they need the full application object, not just the core one.
QTEST_MAIN(SavedSettingsTest)
#include "test_saved_settings.moc"
