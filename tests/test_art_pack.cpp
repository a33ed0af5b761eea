// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The generated pictures: every name the game loads is in the pack with the
// size of its family, the doll's layers line up, the privacy page is plain and
// local, and the generator gives the same bytes every time.
#include "assets/asset_names.h"
#include "assets/asset_pack.h"
#include "assets/card_catalogue.h"
#include "layout/scene_layout.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

const QString share_dir = QStringLiteral(CURLYWINK_TEST_SHARE_DIR);

// The canvas of each family, as the game's layout expects it.
QSize CanvasOf(PictureGroup group)
{
    switch (group) {
    case PictureGroup::doll: return {803, 1173};
    case PictureGroup::card: return {220, 320};
    case PictureGroup::background: return {1820, 1024};
    case PictureGroup::icon: return {256, 256};
    case PictureGroup::panel: return {810, 1440};
    case PictureGroup::eyes: return {};  // sized to the eye openings, checked against the body
    }
    return {};
}

// Centroid of the pixels whose alpha is above `threshold`.
QPointF OpaqueCentre(const QImage& source, int threshold = 128)
{
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    double sx = 0, sy = 0, n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > threshold) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
    return n > 0 ? QPointF(sx / n, sy / n) : QPointF(-1, -1);
}

}  // namespace

class TestArtPack : public QObject {
    Q_OBJECT

    AssetPack pack_;
    std::map<std::string, QImage> cache_;

    QImage Picture(const std::string& name)
    {
        auto it = cache_.find(name);
        if (it != cache_.end())
            return it->second;
        const int index = pack_.Find(name);
        QByteArray bytes;
        QString error;
        QImage image;
        if (index >= 0 && pack_.ReadEntry(index, &bytes, &error))
            image.loadFromData(bytes);
        cache_[name] = image;
        return image;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(pack_.Open(share_dir + "/" + asset_name::pack_file_name), "the pack was not built");
        QString error;
        QVERIFY2(pack_.ReadIndex(&error), qPrintable(error));
    }

    void everyNameIsInThePackWithItsFamilySize()
    {
        const auto names = AllPackPictureNames(MakeCardCatalogue());
        std::set<std::string> in_pack;
        for (const auto& n : pack_.asset_names)
            QVERIFY2(in_pack.insert(n).second, ("duplicate entry " + n).c_str());
        QCOMPARE(pack_.asset_names.size(), names.size());
        for (const auto& picture : names) {
            QVERIFY2(in_pack.count(picture.name), ("missing " + picture.name).c_str());
            const QImage image = Picture(picture.name);
            QVERIFY2(!image.isNull(), ("does not decode: " + picture.name).c_str());
            const QSize expected = CanvasOf(picture.group);
            if (expected.isValid())
                QVERIFY2(image.size() == expected, ("wrong size: " + picture.name).c_str());
        }
    }

    // Guards the dark-skinned twins of the cards that show the doll: the same
    // card with her skin darker, nothing else changed, so blending the two
    // changes only her skin.
    void darkSkinCardsDifferOnlyInHerSkin()
    {
        int checked = 0;
        for (const auto& picture : AllPackPictureNames(MakeCardCatalogue())) {
            if (!CardShowsTheDoll(picture.name))
                continue;
            const QImage light = Picture(picture.name).convertToFormat(QImage::Format_ARGB32);
            const QImage dark = Picture(DarkSkinCardName(picture.name)).convertToFormat(QImage::Format_ARGB32);
            QVERIFY2(dark.size() == light.size(), picture.name.c_str());
            int differ = 0, darker = 0;
            for (int y = 0; y < light.height(); ++y)
                for (int x = 0; x < light.width(); ++x) {
                    const QRgb a = light.pixel(x, y), b = dark.pixel(x, y);
                    if (a == b)
                        continue;
                    ++differ;
                    darker += qGray(b) < qGray(a);
                }
            const int all = light.width() * light.height();
            QVERIFY2(differ > all / 100 && differ < all / 2, picture.name.c_str());
            QVERIFY2(darker >= differ * 95 / 100, picture.name.c_str());
            ++checked;
        }
        QCOMPARE(checked, 73);
    }

    void dollPicturesAreTransparentAroundTheItem()
    {
        // Item layers are stacked over the whole doll: their corners must be clear.
        for (const auto& picture : AllPackPictureNames(MakeCardCatalogue())) {
            if (picture.group != PictureGroup::doll)
                continue;
            const QImage image = Picture(picture.name);
            for (QPoint corner : {QPoint(0, 0), QPoint(802, 0), QPoint(0, 1172), QPoint(802, 1172)})
                QVERIFY2(qAlpha(image.pixel(corner)) == 0, ("opaque corner in " + picture.name).c_str());
        }
    }

    void noItemIsDrawnWhereTheWindowCutsTheDollOff()
    {
        // Guards a hat's tip or a tall hairstyle cut off by the top of the window:
        // in a wide window the doll layer reaches a little above it.
        double hidden = 0;  // the largest part of the canvas above the window, as a fraction of its height
        for (QSize window : {QSize(1280, 720), QSize(1280, 800), QSize(1900, 700), QSize(600, 900), QSize(1024, 768),
                             QSize(2560, 1080), QSize(800, 1280)}) {
            ScreenMetrics metrics;
            GetScreenSize(metrics, WindowReadings{window.width(), window.height(), window.width(), window.height(),
                                                  false, ScreenOrientation::landscape, 1.0});
            SceneLayoutState primed;
            primed.doll_layer_primed = true;
            const SceneLayout layout = LayOutScene(metrics, primed, SceneLayoutInput{});
            const double top = layout.doll_layer_position.y() - layout.doll_layer_size.height() / 2;
            hidden = std::max(hidden, -top / layout.doll_layer_size.height());
        }
        QVERIFY2(hidden < 0.03, "the doll layer lies well above the window");
        // A few per cent of margin below the hidden part.
        const int first_free_row = int(std::ceil((hidden + 0.03) * 1173));
        for (const auto& picture : AllPackPictureNames(MakeCardCatalogue())) {
            if (picture.group != PictureGroup::doll)
                continue;
            const QImage image = Picture(picture.name).convertToFormat(QImage::Format_ARGB32);
            for (int y = 0; y < first_free_row; ++y)
                for (int x = 0; x < image.width(); ++x)
                    QVERIFY2(qAlpha(image.pixel(x, y)) <= 8,
                             qPrintable(QString("%1 is drawn at row %2, above row %3").arg(picture.name.c_str()).arg(y).arg(first_free_row)));
        }
    }

    void cardsOfOneFamilyDifferAtTheirSmallestSize_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("count");
        QTest::newRow("make-up") << "makeup" << 16;
        QTest::newRow("masks") << "mask" << 16;
    }

    void cardsOfOneFamilyDifferAtTheirSmallestSize()
    {
        // Guards two cards a child cannot tell apart in the strip of a small window.
        QFETCH(QString, family);
        QFETCH(int, count);
        std::vector<QImage> small;
        for (int n = 1; n <= count; ++n) {
            const QImage card = Picture(ItemPictureName(family.toStdString(), n, "_small"));
            QVERIFY(!card.isNull());
            small.push_back(card.scaled(80, 116, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                .convertToFormat(QImage::Format_ARGB32));
        }
        // Mean difference per channel, 0..255, between two cards.
        const auto difference = [](const QImage& a, const QImage& b) {
            double sum = 0;
            for (int y = 0; y < a.height(); ++y)
                for (int x = 0; x < a.width(); ++x) {
                    const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                    sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
                }
            return sum / (3.0 * a.width() * a.height());
        };
        double closest = 1e9;
        QString pair;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j) {
                const double d = difference(small[std::size_t(i)], small[std::size_t(j)]);
                if (d < closest) {
                    closest = d;
                    pair = QString("%1 and %2").arg(i + 1).arg(j + 1);
                }
            }
        qInfo("%s: closest pair %s, difference %.2f", qPrintable(family), qPrintable(pair), closest);
        QVERIFY2(closest >= 4.0, qPrintable(QString("%1 cards %2 look alike (%3)").arg(family, pair).arg(closest)));
    }

    void eyesShowThroughTheBodyAndIrisesSitOnThem()
    {
        const QImage body = Picture(asset_name::body_white).convertToFormat(QImage::Format_ARGB32);
        const QImage dark = Picture(asset_name::body_black).convertToFormat(QImage::Format_ARGB32);
        const QImage eyes = Picture(asset_name::eyes).convertToFormat(QImage::Format_ARGB32);
        const QImage irises = Picture(asset_name::colored_eyes).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!eyes.isNull() && !irises.isNull());
        // The game draws the eyes at the body's scale, centred at fixed fractions of the layer.
        const QPointF eyes_origin(0.532 * 803 - eyes.width() / 2.0, 0.382 * 1173 - eyes.height() / 2.0);
        const QPointF irises_origin(0.526 * 803 - irises.width() / 2.0, 0.384 * 1173 - irises.height() / 2.0);
        QVERIFY(eyes.height() < 1173 / 4 && eyes.width() < 803 / 2);

        // Every opaque iris pixel falls on an opaque pixel of the eyes picture and
        // inside an opening of both bodies, so the tint never paints the skin.
        int iris_pixels = 0;
        for (int y = 0; y < irises.height(); ++y)
            for (int x = 0; x < irises.width(); ++x) {
                if (qAlpha(irises.pixel(x, y)) < 64)
                    continue;
                ++iris_pixels;
                const QPointF canvas = irises_origin + QPointF(x + 0.5, y + 0.5);
                const QPoint in_eyes = (canvas - eyes_origin).toPoint();
                QVERIFY(eyes.rect().contains(in_eyes));
                QVERIFY(qAlpha(eyes.pixel(in_eyes)) == 255);
                QVERIFY2(qAlpha(body.pixel(canvas.toPoint())) == 0, "an iris lies under the light body's skin");
                QVERIFY2(qAlpha(dark.pixel(canvas.toPoint())) == 0, "an iris lies under the dark body's skin");
            }
        QVERIFY(iris_pixels > 1000);

        // Every opening (a clear pixel inside the head, along the rows of the eyes)
        // is covered by the eyes picture.
        int opening_pixels = 0;
        for (int y = 0.382 * 1173 - 40; y < 0.382 * 1173 + 40; ++y) {
            int left = -1, right = -1;
            for (int x = 0; x < body.width(); ++x)
                if (qAlpha(body.pixel(x, y)) == 255) {
                    if (left < 0)
                        left = x;
                    right = x;
                }
            for (int x = left; x <= right; ++x)
                if (qAlpha(body.pixel(x, y)) == 0) {
                    ++opening_pixels;
                    const QPoint in_eyes = (QPointF(x + 0.5, y + 0.5) - eyes_origin).toPoint();
                    QVERIFY2(eyes.rect().contains(in_eyes) && qAlpha(eyes.pixel(in_eyes)) == 255, "an eye opening shows nothing");
                }
        }
        QVERIFY2(opening_pixels > 2000, "the body has no eye openings");
    }

    void lipsSitOnTheMouth()
    {
        // The lips picture is drawn at the body's scale times 1.1, centred at (0.526, 0.492).
        QImage lips(":/form/lips.png");
        QImage frames(":/form/lips_frames.png");
        QVERIFY(!lips.isNull());
        QCOMPARE(frames.width(), lips.width() * 5);
        QCOMPARE(frames.height(), lips.height() * 9);
        const QPointF centre = OpaqueCentre(lips);
        QVERIFY(std::abs(centre.x() - lips.width() / 2.0) < lips.width() * 0.1);
        QVERIFY(std::abs(centre.y() - lips.height() / 2.0) < lips.height() * 0.2);
        // On the doll canvas the lips land on the face, below the eyes and above the chin.
        const double on_canvas_h = lips.height() * 1.1;
        QVERIFY(on_canvas_h > 30 && on_canvas_h < 140);
        const QImage body = Picture(asset_name::body_white).convertToFormat(QImage::Format_ARGB32);
        const QPoint mouth(int(0.526 * 803), int(0.492 * 1173));
        for (int dx : {-40, 0, 40})
            QVERIFY2(qAlpha(body.pixel(mouth + QPoint(dx, 0))) == 255, "the lips are not on the face");
        // The first and the last frame are the rest frame: the animation returns.
        const QImage first = frames.copy(0, 0, lips.width(), lips.height()).convertToFormat(QImage::Format_ARGB32);
        const QImage last = frames.copy(2 * lips.width(), 8 * lips.height(), lips.width(), lips.height()).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(first, lips.convertToFormat(QImage::Format_ARGB32));
        QCOMPARE(last, first);
        const QImage middle = frames.copy(lips.width() * 1, lips.height() * 2, lips.width(), lips.height()).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(middle != first);
    }

    void privacyPageIsPlainAndLocal()
    {
        QFile file(share_dir + "/Curlywink_privacy_policy.html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(file.readAll());
        QVERIFY(page.contains("Curlywink.ini"));
        // The one other file the game writes is named too: the saved doll pictures.
        QVERIFY(page.contains("Ctrl+S") && page.contains("Pictures/Curlywink"));
        QVERIFY(page.contains("camera", Qt::CaseInsensitive));
        QVERIFY(!page.contains("<script", Qt::CaseInsensitive));
        // No resource from elsewhere: no remote links, addresses or style imports.
        const QRegularExpression remote("(src|href)\\s*=\\s*[\"']?\\s*(https?:)?//", QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression style_url("url\\s*\\(", QRegularExpression::CaseInsensitiveOption);
        QVERIFY(!page.contains(remote));
        QVERIFY(!page.contains(style_url));
        QVERIFY(!page.contains("http://") && !page.contains("https://"));
    }

    void generatingTwiceGivesTheSameBytes()
    {
        QTemporaryDir a, b;
        QVERIFY(a.isValid() && b.isValid());
        for (const QTemporaryDir* dir : {&a, &b}) {
            QProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert("QT_QPA_PLATFORM", "offscreen");
            tool.setProcessEnvironment(env);
            tool.start(CURLYWINK_TEST_ART_TOOL, {"--share", dir->path() + "/share", "--form-pictures", dir->path() + "/form"});
            QVERIFY(tool.waitForFinished(240000));
            QCOMPARE(tool.exitCode(), 0);
        }
        const QStringList files = {"share/" + QString(asset_name::pack_file_name), "share/Curlywink_privacy_policy.html",
            "form/start_image.png", "form/lips.png", "form/lips_frames.png"};
        for (const QString& f : files) {
            QFile fa(a.path() + "/" + f), fb(b.path() + "/" + f);
            QVERIFY2(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly), qPrintable(f));
            QVERIFY2(fa.readAll() == fb.readAll(), qPrintable("differs between runs: " + f));
        }
        // And the build's own pack is that same pack.
        QFile built(share_dir + "/" + asset_name::pack_file_name), fresh(a.path() + "/share/" + asset_name::pack_file_name);
        QVERIFY(built.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
        QVERIFY(built.readAll() == fresh.readAll());
    }
};

QTEST_MAIN(TestArtPack)
#include "test_art_pack.moc"
