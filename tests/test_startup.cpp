// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// Start-up of the whole window, offscreen, on a small fixture pack in
// temporary folders: the start screen, the pulse, the missing or damaged
// pack, pictures that cannot be loaded, and a machine with no home.
#include "assets/asset_names.h"
#include "support/game_probe.h"
#include "ui/load_picture.h"
#include "settings/saved_settings.h"
#include "support/game_fixture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Compared whole wherever a test expects the missing pack callout, so the \r\n between the two
// sentences counts as much as the words do.
const QString missing_pack_text =
    QStringLiteral("Error: expansion pack is missing.\r\nYou need to download the expansion pack.");

// Every item on screen that would take a press.
QStringList PointerTakers(const CurlywinkMainForm& form)
{
    // isVisible() is false for an item whose parent is hidden, so hiding a layer takes its
    // controls off this list. An item that is no QGraphicsObject has no object name and goes in as
    // "?", so a stray one still upsets the comparison instead of passing unseen.
    QStringList names;
    for (QGraphicsItem* item : form.scene()->items())
        if (item->isVisible() && item->acceptedMouseButtons() != Qt::NoButton)
            names << (item->toGraphicsObject() ? item->toGraphicsObject()->objectName() : QStringLiteral("?"));
    return names;
}

// The window point over the middle of a control.
QPoint MiddleOf(const CurlywinkMainForm& form, const PictureRectangle* control)
{
    // Two steps: the control's own middle goes to scene coordinates, then the view turns these
    // into whole pixels of its viewport, which is what Press and Release take. The answer holds
    // for the control's present place and size only; ask again after a move.
    return form.mapFromScene(control->mapToScene(QPointF(control->Width() / 2, control->Height() / 2)));
}

// A graphics view gets its mouse events through its viewport, so the press is sent there and not
// to the form. Press and Release are apart so that a test can look at a control while it is held
// down.
void Press(CurlywinkMainForm& form, QPoint at)
{
    QTest::mousePress(form.viewport(), Qt::LeftButton, {}, at);
}

void Release(CurlywinkMainForm& form, QPoint at)
{
    QTest::mouseRelease(form.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// Each test builds its own GameFixture, puts a pack in its folders or leaves it out, makes the
// form from the fixture's services and shows it. GameProbe then reaches into the form for
// controls, timers, warnings and saved choices. The fixture is declared before the form, so it
// outlives it. Timer handlers are called by hand where a test needs exact ticks, after the timer
// itself has been stopped.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startScreen()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        probe.start_screen().StartImageTimer.stop();  // the test drives the pulse itself

        // Checked straight after show(), with no wait between: the engine starts inside the show,
        // not on a later event.
        QVERIFY(form.game_engine_initialized());
        QCOMPARE(probe.screen(), Screen::start);
        QVERIFY(!probe.warning().visible());  // every picture was there
        QCOMPARE(probe.control("BackgroundImage3D")->bitmap(),
                 GameFixture::StartPackPicture(asset_name::background_start));
        // The eyes are not on the start screen: they come right after its first frame.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // repaint() draws a frame at once, and sendPostedEvents() delivers whatever is queued by
        // then, so the eyes can be checked without waiting on a timer. Without these two lines the
        // check below would depend on how many events the exposure wait happened to handle.
        form.viewport()->repaint();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(probe.control("EyesRectangle")->bitmap(), GameFixture::StartPackPicture(asset_name::eyes));
        QVERIFY(probe.layer("OutputImageLayer3D")->isVisible());

        PictureRectangle* start = probe.control("StartImage");
        QVERIFY(start->isVisible());
        QVERIFY(start->HitTest());
        // The whole list is compared, so a second item that takes presses fails the test even when
        // it lies somewhere the presses below never touch.
        QCOMPARE(PointerTakers(form), QStringList{"StartImage"});
        QCOMPARE(start->cursor().shape(), Qt::PointingHandCursor);

        // Drawn where the pulse keeps it from the first frame on, not at its corner.
        const QPointF first_frame = start->sceneBoundingRect().center();
        probe.start_screen().StartImageTimerTimer();
        const QPointF pulsed = start->sceneBoundingRect().center();
        // One tick changes the picture's size, so its corner moves, but its centre must stay
        // within half a scene unit. A picture first drawn elsewhere would jump at the first tick.
        QVERIFY2(std::abs(first_frame.x() - pulsed.x()) < 0.5 && std::abs(first_frame.y() - pulsed.y()) < 0.5,
                 qPrintable(QStringLiteral("%1,%2 then %3,%4").arg(first_frame.x()).arg(first_frame.y())
                                .arg(pulsed.x()).arg(pulsed.y())));
        // A press on the start picture reaches it through the window.
        const QPoint middle = MiddleOf(form, start);
        Press(form, middle);
        QVERIFY(start->pressed());
        Release(form, middle);
        QVERIFY(!start->pressed());
        // A press beside it does not.
        Press(form, QPoint(5, 5));
        // The point (5, 5) is by the window's corner, away from the start picture. The earlier
        // release left pressed() false, so a true here could come only from this press.
        QVERIFY(!start->pressed());
        Release(form, QPoint(5, 5));
    }

    // A press restarts the debounce stopwatch only once the click threshold has passed.
    void startPictureDebounce()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        probe.start_screen().StartImageTimer.stop();
        probe.start_screen().StartImageTimerTimer();
        const QPoint middle = MiddleOf(form, probe.control("StartImage"));
        // A reference, not a copy: each later reading shows what the presses have done to the
        // form's own stopwatch.
        const Stopwatch& debounce = probe.state().press.press_debounce_stopwatch;
        QVERIFY(debounce.IsRunning());
        QCOMPARE(debounce.ElapsedMilliseconds(), qint64(0));

        // The fixture's clock moves only when told to, which makes the threshold exact. At 499 ms
        // a press leaves the stopwatch at 499; one more millisecond makes 500, and the press sets
        // it back to 0. The last 20 ms then read as 20, so it was restarted and not merely
        // stopped.
        game.clock.Advance(499);
        Press(form, middle);
        Release(form, middle);
        QCOMPARE(debounce.ElapsedMilliseconds(), qint64(499));
        game.clock.Advance(1);
        Press(form, middle);
        Release(form, middle);
        QCOMPARE(debounce.ElapsedMilliseconds(), qint64(0));
        game.clock.Advance(20);
        QCOMPARE(debounce.ElapsedMilliseconds(), qint64(20));
    }

    // The start picture grows and shrinks by 5 % a tick around the doll's face, and
    // turns at its bounds: never more than one step past them.
    void startPicturePulses()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(probe.start_screen().StartImageTimer.isActive());
        QCOMPARE(probe.start_screen().StartImageTimer.interval(), 30);
        probe.start_screen().StartImageTimer.stop();

        const PictureRectangle* start = probe.control("StartImage");
        // The pulse is centred on a point given as fractions of the doll layer's width and height,
        // so the expected centre is worked out from that layer and not from the start picture.
        const SceneLayer* doll = probe.layer("OutputImageLayer3D");
        const double centre_x = doll->Width() * ScreenMetrics::face_axis_x;
        const double centre_y = doll->Height() * ScreenMetrics::lips_anchor_y;
        const double max_height = probe.start_screen().start_pulse_max_height;
        const double min_width = probe.start_screen().start_pulse_min_width;
        QVERIFY(min_width > 0 && max_height > min_width);

        // These count ticks in a row that went on growing although the height was already over the
        // maximum, or went on shrinking although the width was already under the minimum. One such
        // tick is allowed. With a maximum of 100, a height of 99 grows to 103.95, then once more
        // to about 109.15, and must shrink after that.
        int steps_past_max = 0, steps_past_min = 0, turns = 0;
        bool was_growing = true;
        double tallest = 0, narrowest = 1e9;
        for (int tick = 0; tick < 300; ++tick) {
            // Size before the tick: both the factor and the bounds are judged from it, as the
            // picture's new size is only known after the handler has run.
            const double width = start->Width(), height = start->Height();
            probe.start_screen().StartImageTimerTimer();
            const double factor = start->Width() / width;
            QVERIFY2(qFuzzyCompare(factor, 1.05) || qFuzzyCompare(factor, 0.95), qPrintable(QString::number(factor)));
            // Width and height must change by the same factor, or the picture would slowly lose
            // its proportions over many ticks.
            QVERIFY(qFuzzyCompare(start->Height() / height, factor));
            const bool growing = factor > 1;
            // The first tick is left out because was_growing starts as a mere assumption; without
            // this, a picture that began by shrinking would count a turn that never happened.
            if (tick > 0 && growing != was_growing)
                ++turns;
            was_growing = growing;
            steps_past_max = growing && height > max_height ? steps_past_max + 1 : 0;
            steps_past_min = !growing && width < min_width ? steps_past_min + 1 : 0;
            QVERIFY2(steps_past_max <= 1, qPrintable(QStringLiteral("tick %1").arg(tick)));
            QVERIFY2(steps_past_min <= 1, qPrintable(QStringLiteral("tick %1").arg(tick)));
            if (turns > 0) {  // the picture may start larger than the pulse's own range
                tallest = std::max(tallest, start->Height());
                narrowest = std::min(narrowest, start->Width());
            }
            // Checked at each of the 300 ticks, so a small drift that adds up would show as well
            // as a single jump.
            QVERIFY(qAbs(start->X() + start->Width() / 2 - centre_x) < 1e-6);
            QVERIFY(qAbs(start->Y() + start->Height() / 2 - centre_y) < 1e-6);
        }
        // Four turns mean that the picture came back from both bounds more than once, so the two
        // extremes below were really reached and are not the starting values 0 and 1e9.
        QVERIFY2(turns >= 4, qPrintable(QString::number(turns)));
        // The pulse must pass its bound before it turns, hence the strict comparison. From a
        // height just at the maximum, two growing steps give at most 1.05 * 1.05 = 1.1025 times
        // it; the same reasoning for the width gives 0.95 * 0.95 = 0.9025 times the minimum.
        QVERIFY2(tallest > max_height && tallest <= max_height * 1.05 * 1.05, qPrintable(QString::number(tallest)));
        QVERIFY2(narrowest < min_width && narrowest >= min_width * 0.95 * 0.95, qPrintable(QString::number(narrowest)));
    }

    // The same form lives through three shows: two without a pack, and a third after one has been
    // written. A failed start must therefore leave the form in a state from which the next show
    // can start afresh.
    void missingPackIsRetriedAtTheNextShow()
    {
        GameFixture game;
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(!form.game_engine_initialized());
        QVERIFY(probe.warning().visible());
        QCOMPARE(probe.warning().text(), missing_pack_text);
        QCOMPARE(probe.warning().warning_display_ticks, 50);
        PictureRectangle* start = probe.control("StartImage");
        QVERIFY(!start->isVisible());
        QVERIFY(PointerTakers(form).isEmpty());  // the window is inert
        // Nor does a new effects volume try itself on the lips before the engine is ready.
        probe.state().events.Tell(&PlayEvents::EffectsVolumeSet);
        QVERIFY(!probe.state().sound_request.Pending());
        QVERIFY(probe.control("BackgroundImage3D")->bitmap().isNull());

        // Still no pack. This show must fail just as the first did, which tells a true retry from
        // a show that merely clears the old callout.
        form.hide();
        form.show();
        QVERIFY(!form.game_engine_initialized());
        QCOMPARE(probe.warning().text(), missing_pack_text);

        game.WritePack(GameFixture::StartPack());
        form.hide();
        form.show();
        QVERIFY(form.game_engine_initialized());
        QVERIFY(!probe.warning().visible());
        QVERIFY(start->isVisible());
        QCOMPARE(probe.control("BackgroundImage3D")->bitmap(),
                 GameFixture::StartPackPicture(asset_name::background_start));
    }

    // A damaged pack stops the engine with a callout; a good pack put in its place is used at the next show.
    void damagedPackIsRetriedAtTheNextShow()
    {
        GameFixture game;
        // The file is written directly here and not through WritePack, so its folder is made
        // first.
        QVERIFY(QDir().mkpath(game.share_folder()));
        GameFixture::WriteFile(game.pack_file(),
                               "000000100000000006"
                               "0\r\n4\r\nabcd\r\n");
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(!form.game_engine_initialized());
        // Only the beginning is compared, so what the callout says after it may change without
        // touching this test.
        QVERIFY2(probe.warning().text().startsWith(QStringLiteral("Error: expansion pack is damaged")),
                 qPrintable(probe.warning().text()));
        QVERIFY(!probe.control("StartImage")->isVisible());

        game.WritePack(GameFixture::StartPack());
        form.hide();
        form.show();
        QVERIFY(form.game_engine_initialized());
        QVERIFY(!probe.warning().visible());
    }

    // Saving is optional, starting is not: without a settings folder the game must still come up,
    // and without any callout.
    void settingsFolderThatCannotBeMade()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        FolderRoots roots = game.roots();
        // A plain file stands where the configuration folder should be, so no folder can be made
        // beneath it. This fails for any user, root included, which taking away write permission
        // would not.
        roots.config_folder = game.path(QStringLiteral("a_file"));
        GameFixture::WriteFile(roots.config_folder, "");
        CurlywinkMainForm form(game.services(roots));
        GameProbe probe(form);
        form.show();
        // An empty settings file name is how the game marks that there is nowhere to save. The
        // cards checked below, 15 and 114, are the same ones that a start with a good folder and
        // no saved file gives.
        QVERIFY(probe.folders().settings_file_name.isEmpty());
        QVERIFY(form.game_engine_initialized());
        QVERIFY(probe.control("StartImage")->isVisible());
        QVERIFY(!probe.warning().visible());
        QCOMPARE(probe.selection().selected_hairstyle_card, 15);
        QCOMPARE(probe.selection().selected_dress_card, 114);
    }

    // Without a home Qt puts the settings in /.config and the pictures in
    // /Pictures (as root, folders at the top of the disk): the game says so
    // in one line, and saves nothing and makes no folder.
    void noHomeSavesNothing_data()
    {
        QTest::addColumn<QString>("home");  // "-" leaves HOME unset
        QTest::addColumn<bool>("usable");
        QTest::newRow("unset") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("relative") << "home" << false;
        QTest::newRow("the root") << "/" << false;
        QTest::newRow("the root, spelt long") << "//./" << false;
        QTest::newRow("no such folder") << "gone" << false;
        QTest::newRow("a home") << "home" << true;
    }
    void noHomeSavesNothing()
    {
        QFETCH(QString, home);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        // The rows hold bare names, which become absolute paths in the temporary folder here. The
        // "relative" row has the same name as the usable one but keeps it bare, and "gone" gets a
        // full path that is never created.
        if (usable || home == "gone")
            home = dir.filePath(home);
        if (usable)
            QVERIFY(QDir().mkpath(home));
        // The environment belongs to the whole process, so the old values are kept and put back
        // straight after the two calls under test. That comes before the checks, because a failed
        // check returns from the function at once and would leave later tests with the changed
        // variables.
        const QByteArray old_home = qgetenv("HOME");
        const QByteArray old_config = qgetenv("XDG_CONFIG_HOME");
        const QByteArray old_pictures = qgetenv("XDG_PICTURES_DIR");
        if (home == "-")
            qunsetenv("HOME");
        else
            qputenv("HOME", QFile::encodeName(home));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_PICTURES_DIR");
        if (!usable) {
            // ignoreMessage also demands its message: the test fails if the line does not come.
            // Together with failOnWarning, which does not count an ignored message, this means
            // exactly one warning.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^No home folder")));
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));  // that one line, no other
        }
        const FolderRoots roots = SystemFolderRoots();
        const GameFolders folders = DeriveGameFolders(roots);
        qputenv("HOME", old_home);
        qputenv("XDG_CONFIG_HOME", old_config);
        qputenv("XDG_PICTURES_DIR", old_pictures);
        // qputenv with a null value leaves a variable that is set but empty, so one that was unset
        // before is removed again here.
        if (old_config.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        if (old_pictures.isNull())
            qunsetenv("XDG_PICTURES_DIR");

        if (usable) {
            QCOMPARE(roots.config_folder, home + QStringLiteral("/.config"));
            QVERIFY2(roots.pictures_folder.startsWith(home + '/'), qPrintable(roots.pictures_folder));
            QVERIFY(QFileInfo(folders.settings_file_name).path() == home + QStringLiteral("/.config/Tavenkor"));
        } else {
            // Empty roots must stay empty all the way through DeriveGameFolders. If a name were
            // joined to an empty root, the result would be a path at the top of the disk or in the
            // current folder.
            QVERIFY2(roots.config_folder.isEmpty(), qPrintable(roots.config_folder));
            QVERIFY2(roots.pictures_folder.isEmpty(), qPrintable(roots.pictures_folder));
            QVERIFY(folders.settings_folder.isEmpty());
            QVERIFY(folders.settings_file_name.isEmpty());
            QVERIFY(QDir(dir.path()).isEmpty());  // a home that is not there is not made either
        }
    }

    void memoryWarningGoneAtTheFirstShow_data()
    {
        QTest::addColumn<bool>("pack");
        QTest::addColumn<QString>("callout");  // empty: none
        QTest::newRow("pack present") << true << QString();
        QTest::newRow("pack missing") << false << missing_pack_text;
    }
    void memoryWarningGoneAtTheFirstShow()
    {
        QFETCH(bool, pack);
        QFETCH(QString, callout);
        GameFixture game;
        // Set before the form is built, since the memory warning is already up when the
        // constructor returns, as the checks before show() require.
        game.memory = FixedMemory::Megabytes(249);
        if (pack)
            game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        QVERIFY(probe.warning().visible());
        QVERIFY(probe.warning().text().startsWith(QStringLiteral("Warning: your device has only 249 Mb")));
        form.show();
        // With a pack, the first show takes the memory warning away and stops its timer. Without
        // one, the missing pack callout takes its place, so a callout is still visible and only
        // the text tells the two apart.
        QCOMPARE(probe.warning().visible(), !callout.isEmpty());
        QCOMPARE(probe.warnings().WarningTimer.isActive(), !callout.isEmpty());
        if (!callout.isEmpty())
            QCOMPARE(probe.warning().text(), callout);
    }

    // Once started, showing the window again neither reloads nor hides anything.
    void secondShowDoesNotStartAgain()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(form.game_engine_initialized());
        const QImage background = probe.control("BackgroundImage3D")->bitmap();

        // Another pack and another saved outfit, which a second start would pick up.
        std::vector<AssetPackEntry> other = GameFixture::StartPack();
        // The added entry has the name of the start background but the bytes of the pack's second
        // entry, and it goes in front of the others.
        other.insert(other.begin(), {asset_name::background_start, GameFixture::StartPack()[1].bytes});
        game.WritePack(other);
        GameFixture::WriteFile(game.settings_file(), "[SavedSettings]\nselected_hairstyle=3\nselected_dress=9\n");
        // This callout is a marker. A show that starts the engine clears the callout, as the retry
        // tests rely on, so finding the text still there proves that the second show left things
        // alone.
        probe.warnings().ShowWarning(QStringLiteral("kept"), 50);

        form.hide();
        form.show();
        QCOMPARE(probe.control("BackgroundImage3D")->bitmap(), background);
        QCOMPARE(probe.selection().selected_hairstyle_card, 15);
        QVERIFY(probe.warning().visible());
        QCOMPARE(probe.warning().text(), QStringLiteral("kept"));

        // Called again directly, it only hides the callout.
        form.InitializeGameEngine();
        QVERIFY(!probe.warning().visible());
        QCOMPARE(probe.selection().selected_hairstyle_card, 15);
        QCOMPARE(probe.control("BackgroundImage3D")->bitmap(), background);
    }

    // A picture that is missing or cannot be decoded is reported, and the picture in hand stays.
    void pictureThatCannotBeLoaded_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("callout");  // the exact text, or its start followed by "..."
        QTest::newRow("not in the pack") << "no_such_picture"
                                         << "Error: no_such_picture not found.";
        QTest::newRow("other letter case") << "Background_start_001"
                                           << "Error: Background_start_001 not found.";
        // The name stands between two spaces in the message, so an empty one leaves both of them
        // side by side.
        QTest::newRow("empty name") << ""
                                    << "Error:  not found.";
        QTest::newRow("not a picture") << "not_a_picture"
                                       << "Error: not_a_picture ...";
        QTest::newRow("empty entry") << "empty_picture"
                                     << "Error: empty_picture ...";
        QTest::newRow("cut short") << "cut_picture"
                                   << "Error: cut_picture ...";
        // Refused from its header, before a byte of it is decoded.
        QTest::newRow("a doll picture claiming 5700 x 5700") << "hair_002_big"
                                                             << "Error: hair_002_big is too large a picture.";
        QTest::newRow("a text chunk claiming 1.5 GB") << "hair_003_big"
                                                      << "Error: hair_003_big is not a picture.";
    }
    void pictureThatCannotBeLoaded()
    {
        QFETCH(QString, name);
        QFETCH(QString, callout);
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(!probe.warning().visible());

        // Used for both ways of loading below. A failed check in here returns from the lambda
        // only: the test is marked as failed, but its remaining lines still run.
        const auto check_callout = [&] {
            QVERIFY(probe.warning().visible());
            QVERIFY(probe.warnings().WarningTimer.isActive());
            QCOMPARE(probe.warning().warning_display_ticks, 50);
            // The last three characters are the marker and not part of the text, so "Error:
            // cut_picture ..." asks only for a callout that starts with "Error: cut_picture ",
            // whatever reason follows.
            if (callout.endsWith(QStringLiteral("...")))
                QVERIFY2(probe.warning().text().startsWith(callout.chopped(3)), qPrintable(probe.warning().text()));
            else
                QCOMPARE(probe.warning().text(), callout);
        };
        // A small picture of a size and colour chosen here, so any change to it, even being
        // cleared or resized, shows up in the comparison after the failed load.
        QImage bitmap(7, 5, QImage::Format_ARGB32_Premultiplied);
        bitmap.fill(Qt::green);
        const QImage before = bitmap;
        probe.pictures().LoadBitmapFromResourceFile(bitmap, name.toStdString());
        QCOMPARE(bitmap, before);
        check_callout();

        // One tick of the first callout is spent by hand before the second load. The count checked
        // at the end can then be 0 only if the second callout started it again.
        probe.warnings().WarningTimerTimer();
        PictureRectangle* background = probe.control("BackgroundImage3D");
        const QImage shown = background->bitmap();
        LoadPicture(probe.pictures(), background, name.toStdString());
        QCOMPARE(background->bitmap(), shown);
        check_callout();
        QCOMPARE(probe.warning().warning_ticks, 0);  // a fresh 50 ticks
    }

    void pictureLoadsIntoAControl()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        PictureRectangle* background = probe.control("BackgroundImage3D");
        // Taken before the load, so that the control's size can be compared with itself and not
        // with that of the new picture.
        const QSizeF size(background->Width(), background->Height());
        LoadPicture(probe.pictures(), background, "hair_001_big");
        QCOMPARE(background->bitmap(), GameFixture::StartPackPicture("hair_001_big"));
        QCOMPARE(QSizeF(background->Width(), background->Height()), size);  // the control keeps its size
        QVERIFY(!probe.warning().visible());
    }

    void escapeClosesTheStartScreenAndSaves()
    {
        GameFixture game;
        game.WritePack(GameFixture::StartPack());
        CurlywinkMainForm form(game.services());
        GameProbe probe(form);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // No save is asked for anywhere in this test; closing the form by the key must write the
        // settings by itself.
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(!form.isVisible());
        ItemSelection saved;
        QVERIFY(QFileInfo::exists(game.settings_file()));
        // Read back from the disk into a fresh selection, so the values come from the file and not
        // from the form's memory. The check before it makes sure that there is a file to read.
        ReadSavedSettingsFile(game.settings_file(), MakeCardCatalogue(), saved);
        QCOMPARE(saved.selected_hairstyle_card, 15);
        QCOMPARE(saved.selected_dress_card, 114);
    }
};

// Graphics views are widgets and need a QApplication, so this main makes a full one, not the
// guiless kind that suits tests without a window.
QTEST_MAIN(StartupTest)
#include "test_startup.moc"
