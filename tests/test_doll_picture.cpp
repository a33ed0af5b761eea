// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture a parent keeps with Ctrl+S: where it goes and what it is called,
// that it shows the dressed doll on the plain game background and never the
// camera's picture, and that a folder it cannot write gets the callout and no file.
#include "app/game_folders.h"
#include "doll/doll_layers.h"
#include "doll/doll_picture.h"
#include "layout/screen_metrics.h"
#include "support/play_fixture.h"
#include "ui/picture_rectangle.h"
#include "ui/scene_layer.h"
#include "ui/warning_callout.h"

#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

void PressSave(CurlywinkMainForm& form)
{
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
}

// The wide, the small and the narrow window.
void WindowSizes()
{
    QTest::addColumn<QSize>("window");
    QTest::newRow("1280x720") << QSize(1280, 720);
    QTest::newRow("800x600") << QSize(800, 600);
    QTest::newRow("600x900") << QSize(600, 900);
}

bool HasColour(const QImage& source, QRgb colour)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return true;
    return false;
}

}  // namespace

class TestDollPicture : public QObject {
    Q_OBJECT

private slots:
    // Guards the file name: sortable by time, no colons, never the same name twice.
    void FileName_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<int>("copy");
        QTest::addColumn<QString>("name");
        const QDateTime morning(QDate(2026, 3, 5), QTime(9, 7, 3));
        QTest::newRow("first") << morning << 1 << "Curlywink 2026-03-05 09-07-03.png";
        QTest::newRow("second in the same second") << morning << 2 << "Curlywink 2026-03-05 09-07-03 (2).png";
        QTest::newRow("tenth") << morning << 10 << "Curlywink 2026-03-05 09-07-03 (10).png";
        QTest::newRow("evening, 24-hour clock")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << 1 << "Curlywink 2026-12-31 23-59-59.png";
    }
    void FileName()
    {
        QFETCH(QDateTime, when);
        QFETCH(int, copy);
        QFETCH(QString, name);
        QCOMPARE(DollPictureFileName(when, copy), name);
        QVERIFY(!name.contains(QLatin1Char(':')));
    }

    // Guards what the callout tells a parent: the home folder as "~", and only a real home prefix.
    void ShownPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside home") << "/home/anna/Pictures/Curlywink"
                                     << "/home/anna"
                                     << "~/Pictures/Curlywink";
        QTest::newRow("home with a slash") << "/home/anna/Pictures"
                                           << "/home/anna/"
                                           << "~/Pictures";
        QTest::newRow("home itself") << "/home/anna"
                                     << "/home/anna"
                                     << "~";
        QTest::newRow("a neighbour's name") << "/home/annabel/Pictures"
                                            << "/home/anna"
                                            << "/home/annabel/Pictures";
        QTest::newRow("elsewhere") << "/media/usb/Pictures/Curlywink"
                                   << "/home/anna"
                                   << "/media/usb/Pictures/Curlywink";
        QTest::newRow("home is the root") << "/Pictures"
                                          << "/"
                                          << "/Pictures";
        QTest::newRow("no home") << "/srv/Pictures"
                                 << ""
                                 << "/srv/Pictures";
    }
    void ShownPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, home);
        QFETCH(QString, shown);
        QCOMPARE(::ShownPath(path, home), shown);
    }

    // Guards the folder: the desktop's own Pictures folder (XDG_PICTURES_DIR), then Curlywink in it.
    void FolderFollowsTheDesktop()
    {
        QTemporaryDir home;
        const QByteArray old_home = qgetenv("HOME"), old_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral(".config")).toUtf8());
        QDir(home.path()).mkpath(QStringLiteral(".config"));
        QDir(home.path()).mkpath(QStringLiteral("Bilder"));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
        dirs.close();
        const QString pictures = SystemFolderRoots().pictures_folder;
        qputenv("HOME", old_home);
        qputenv("XDG_CONFIG_HOME", old_config);
        QCOMPARE(pictures, home.filePath(QStringLiteral("Bilder")));
        QCOMPARE(DollPicturesFolder(pictures), home.filePath(QStringLiteral("Bilder/Curlywink")));
        QCOMPARE(DollPicturesFolder(QString()), QString());
    }

    // Guards the saved picture: a PNG of the dressed doll, named by time, and a callout that says where.
    void CtrlSSavesTheDressedDoll()
    {
        PlayFixture play;
        play.EnterGame();
        PressSave(play.form());
        const QString folder = play.pictures_folder() + QStringLiteral("/Curlywink");
        const QStringList files = FilesUnder(folder);
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression(QStringLiteral("/Curlywink \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d-\\d\\d\\.png$"))
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        QImage saved;
        QVERIFY(saved.load(files[0], "PNG"));
        // At the doll pictures' own resolution, not the window's.
        const PictureRectangle* dress = play.probe().doll().layer(DollLayerId::dress);
        QVERIFY(saved.height() >= dress->bitmap().height() * 0.95);
        QVERIFY(play.probe().warning().visible());
        QVERIFY2(play.probe().warning().text().contains(QFileInfo(files[0]).fileName()),
                 qPrintable(play.probe().warning().text()));
        QVERIFY(play.probe().warning().text().contains(::ShownPath(folder, QDir::homePath())));

        // A second picture never replaces the first; and the doll is in them: with
        // her layers hidden, much of the picture is another.
        for (QGraphicsItem* layer : play.probe().layer(QStringLiteral("OutputImageLayer3D"))->childItems())
            layer->setVisible(false);
        PressSave(play.form());
        QStringList both = FilesUnder(folder);
        QCOMPARE(both.size(), 2);
        both.removeOne(files[0]);
        const QImage bare = QImage(both[0]).convertToFormat(QImage::Format_RGB32);
        const QImage dressed = saved.convertToFormat(QImage::Format_RGB32);
        QCOMPARE(bare.size(), dressed.size());
        qint64 differing = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x)
                differing += bare.pixel(x, y) != dressed.pixel(x, y);
        QVERIFY2(differing > qint64(bare.width()) * bare.height() / 5, qPrintable(QString::number(differing)));
    }

    // Guards the picture's edges: the doll layer reaches above the window, and
    // the picture had a flat band of window colour across its top, 13 px high
    // at 1280 x 720. The room reaches every edge at every window size.
    void TheRoomReachesTheTopEdge_data() { WindowSizes(); }
    void TheRoomReachesTheTopEdge()
    {
        QFETCH(QSize, window);
        PlayFixture play;
        play.EnterGame();
        play.form().resize(window);
        PressSave(play.form());
        const QStringList files = FilesUnder(play.pictures_folder() + QStringLiteral("/Curlywink"));
        QCOMPARE(files.size(), 1);
        const QImage saved = QImage(files[0]).convertToFormat(QImage::Format_RGB32);
        QVERIFY(!saved.isNull());
        const QRgb window_colour = 0xFFFFF0F3;
        const auto flat_row = [&](int y) {
            int same = 0;
            for (int x = 0; x < saved.width(); ++x)
                same += (saved.pixel(x, y) & 0xFFFFFF) == (window_colour & 0xFFFFFF);
            return same > saved.width() * 9 / 10;
        };
        for (int y : {0, 1, saved.height() / 2, saved.height() - 1})
            QVERIFY2(!flat_row(y), qPrintable(QStringLiteral("row %1 of %2").arg(y).arg(saved.height())));
    }

    // Guards the doll's face: the "Picture saved in ..." bubble stood in the
    // middle of the window, over her face. It stands below her chin, pointing
    // up at her, wholly inside the window; a warning still stands in the middle.
    void TheAnswerStandsBelowTheFace_data() { WindowSizes(); }
    void TheAnswerStandsBelowTheFace()
    {
        QFETCH(QSize, window);
        PlayFixture play;
        play.EnterGame();
        play.form().resize(window);
        PressSave(play.form());
        const WarningCallout* bubble = play.probe().warnings().callout();
        QVERIFY(bubble->isVisible());
        QVERIFY(bubble->PointerUp());
        const QRectF shown = bubble->sceneBoundingRect();
        QVERIFY2(QRectF(QPointF(0, 0), QSizeF(window)).contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(shown.x())
                                                                           .arg(shown.y())
                                                                           .arg(shown.width())
                                                                           .arg(shown.height())));
        const SceneLayer* doll = play.probe().layer(QStringLiteral("OutputImageLayer3D"));
        const QRectF doll_rect = doll->sceneBoundingRect();
        const double chin = doll_rect.y() + ScreenMetrics::chin_anchor_y * doll_rect.height();
        QVERIFY2(shown.top() >= chin, qPrintable(QStringLiteral("%1 above the chin at %2").arg(shown.top()).arg(chin)));
        QVERIFY(std::abs(shown.center().x() - (doll_rect.x() + ScreenMetrics::face_axis_x * doll_rect.width())) < 3);

        play.probe().warnings().ShowWarning(QStringLiteral("Error: hair_001_big not found."));
        QVERIFY(!bubble->PointerUp());
        QVERIFY(std::abs(bubble->sceneBoundingRect().center().x() - window.width() / 2.0) < 3);
    }

    // Guards the privacy promise: with the camera's picture on the doll and the
    // background cleared for it, the saved picture is the doll without camera mode.
    void NeverTheCameraPicture()
    {
        PlayFixture play;
        play.EnterGame();
        play.FinishTransition();
        CurlywinkMainForm& form = play.form();
        const GameProbe probe = play.probe();
        PressSave(form);
        const QString folder = play.pictures_folder() + QStringLiteral("/Curlywink");
        QStringList files = FilesUnder(folder);
        QCOMPARE(files.size(), 1);
        const QString plain_file = files[0];
        QImage plain(plain_file);
        QVERIFY(!plain.isNull());

        // Camera mode as the player sees it: the live picture in the doll layer,
        // the doll's face, dress, eyes and lips hidden, the background black.
        const QRgb camera_colour = 0xFFFF00FF;
        DollProbe d = probe.doll();
        QImage frame(64, 64, QImage::Format_ARGB32_Premultiplied);
        frame.fill(camera_colour);
        d.layer(DollLayerId::camera)->SetBitmap(frame);
        d.layer(DollLayerId::camera)->SetSize(probe.layer(QStringLiteral("OutputImageLayer3D"))->Width(),
                                   probe.layer(QStringLiteral("OutputImageLayer3D"))->Height());
        d.layer(DollLayerId::camera)->SetPosition(0, 0);
        d.layer(DollLayerId::camera)->setVisible(true);
        for (PictureRectangle* hidden : {d.layer(DollLayerId::face), d.layer(DollLayerId::dress), d.layer(DollLayerId::eyes), d.layer(DollLayerId::lips)})
            hidden->setVisible(false);
        QImage black(32, 32, QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        probe.control(QStringLiteral("BackgroundImage3D"))->SetBitmap(black);
        probe.camera_mode() = true;

        PressSave(form);
        files = FilesUnder(folder);
        QCOMPARE(files.size(), 2);
        files.removeOne(plain_file);
        QCOMPARE(files.size(), 1);
        QImage second(files[0]);
        QVERIFY(!second.isNull());
        QVERIFY(!HasColour(second, camera_colour));
        QVERIFY(SamePicture(second, plain));
    }

    // Guards the unwritable Pictures folder: the callout says so, and nothing is written anywhere.
    void UnwritableFolderGetsOnlyTheCallout_data()
    {
        QTest::addColumn<bool>("read_only_folder");
        QTest::newRow("a file where the folder should be") << false;
        QTest::newRow("a read-only folder") << true;
    }
    void UnwritableFolderGetsOnlyTheCallout()
    {
        QFETCH(bool, read_only_folder);
        if (read_only_folder && geteuid() == 0)
            QSKIP("root writes into read-only folders; the blocking file covers the case");
        PlayFixture play;
        play.EnterGame();
        const QString pictures = play.pictures_folder();
        if (read_only_folder) {
            QVERIFY(QDir().mkpath(pictures));
            QVERIFY(QFile::setPermissions(pictures, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else {
            QFile blocker(pictures);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString parent = QFileInfo(pictures).absolutePath();
        const QStringList before = FilesUnder(parent);
        PressSave(play.form());
        const QStringList after = FilesUnder(parent);
        if (read_only_folder)
            QFile::setPermissions(pictures, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(after, before);
        QVERIFY(play.probe().warning().visible());
        QVERIFY2(play.probe().warning().text().startsWith(QStringLiteral("The picture could not be saved")),
                 qPrintable(play.probe().warning().text()));
    }

    // Guards the start screen: there is no dressed doll yet, so nothing is saved.
    void StartScreenSavesNothing()
    {
        PlayFixture play;
        PressSave(play.form());
        QVERIFY(!QFileInfo::exists(play.pictures_folder()));
    }
};

QTEST_MAIN(TestDollPicture)
#include "test_doll_picture.moc"
