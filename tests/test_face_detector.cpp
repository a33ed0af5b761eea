// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/face_detector.h"

#include <QFile>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>
#include <thread>

namespace {

// The astronaut portrait (512 x 512) from Debian's python3-skimage, fetched by
// the build. Her pupils, read off the picture by eye and as the centroid of
// its darkest pixels, in Qt's pixel convention: the eye on the picture's left
// at (202.2, 99.9), the one on its right at (248.6, 102.4).
const QPointF left_pupil(202.2, 99.9);
const QPointF right_pupil(248.6, 102.4);
// The mission patch on her suit, which the detector also takes weakly for a face.
const QPointF mission_patch(171, 385);

QImage Astronaut()
{
    static const QImage picture(QStringLiteral(CURLYWINK_TEST_PHOTO));
    return picture;
}

// The picture drawn through `place` onto a grey canvas of the given size.
QImage Placed(const QImage& picture, const QTransform& place, QSize canvas)
{
    QImage out(canvas, QImage::Format_RGB32);
    out.fill(QColor(128, 128, 128));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(place);
    painter.drawImage(QPointF(0, 0), picture);
    return out;
}

QTransform TurnedAboutCentre(double degrees)
{
    return QTransform::fromTranslate(256, 256).rotate(degrees).translate(-256, -256);
}

double Distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The picture as a dim room shows it: every level times `light`.
QImage Dimmed(const QImage& picture, double light)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto dim = [&](int level) { return static_cast<int>(std::lround(level * light)); };
            row[x] = qRgb(dim(qRed(row[x])), dim(qGreen(row[x])), dim(qBlue(row[x])));
        }
    }
    return out;
}

// The portrait 1.5 times its size, turned by `degrees` about its centre, in a 1280 x 720 camera frame.
QTransform InCameraFrame(double degrees)
{
    return TurnedAboutCentre(degrees) * QTransform(1.5, 0, 0, 1.5, 256, -60);
}

// Both eyes within `part` of the pupils' distance of the pupils `place` puts them on.
void CheckEyesOnThePupils(const DetectedFace& face, const QTransform& place, double part)
{
    const QPointF left = place.map(left_pupil);
    const QPointF right = place.map(right_pupil);
    const double apart = Distance(left, right);
    const QString where = QStringLiteral("eyes at (%1, %2) and (%3, %4), pupils at (%5, %6) and (%7, %8)")
                              .arg(face.left_eye.x())
                              .arg(face.left_eye.y())
                              .arg(face.right_eye.x())
                              .arg(face.right_eye.y())
                              .arg(left.x())
                              .arg(left.y())
                              .arg(right.x())
                              .arg(right.y());
    QVERIFY2(Distance(face.left_eye, left) <= part * apart, qPrintable(where));
    QVERIFY2(Distance(face.right_eye, right) <= part * apart, qPrintable(where));
    QVERIFY(std::abs(face.eyes_distance - Distance(face.left_eye, face.right_eye)) < 1e-9);
    QVERIFY(face.bounds.contains(left) && face.bounds.contains(right));
}

}  // namespace

class TestFaceDetector : public QObject {
    Q_OBJECT

    std::unique_ptr<DlibFaceFinder> finder_;

private slots:
    void initTestCase()
    {
        if (Astronaut().isNull()) {
            QFile why(QStringLiteral(CURLYWINK_TEST_PHOTO ".error"));
            const QString reason = why.open(QIODevice::ReadOnly) ? QString::fromUtf8(why.readAll()).trimmed()
                                                                 : QStringLiteral("not built");
            QFAIL(qPrintable(QStringLiteral("The test photograph %1 is missing (it comes from the Debian package "
                                            "python3-skimage, fetched at build time): %2")
                                 .arg(QStringLiteral(CURLYWINK_TEST_PHOTO), reason)));
        }
        QVERIFY2(QFile::exists(QString::fromUtf8(default_face_model_path)),
                 "The face model is missing: install Debian's libdlib-data");
        finder_ = std::make_unique<DlibFaceFinder>();
        finder_->PrepareModel();
    }

    // Every case looks as camera mode does, with all the retries, unless it says otherwise.
    void init() { finder_->SetRetries(FaceRetries{}); }

    // Guards finding the real face and its eyes, wherever the photo puts them:
    // one face, the portrait's and not the mission patch, each eye on its pupil.
    void findsTheFaceAndItsPupils_data()
    {
        QTest::addColumn<QTransform>("place");  // from the portrait into the picture searched
        QTest::addColumn<QSize>("canvas");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("as photographed") << QTransform() << QSize(512, 512) << false;
        QTest::newRow("mirrored") << QTransform(-1, 0, 0, 1, 512, 0) << QSize(512, 512) << true;
        QTest::newRow("turned 15 degrees") << TurnedAboutCentre(15) << QSize(512, 512) << false;
        QTest::newRow("turned -15 degrees") << TurnedAboutCentre(-15) << QSize(512, 512) << false;
        QTest::newRow("twice the size in a background") << QTransform(2, 0, 0, 2, 398, 0) << QSize(1820, 1024) << false;
        QTest::newRow("small, in a camera frame") << QTransform(1, 0, 0, 1, 700, 150) << QSize(1280, 720) << false;
    }
    void findsTheFaceAndItsPupils()
    {
        QFETCH(QTransform, place);
        QFETCH(QSize, canvas);
        QFETCH(bool, mirrored);
        const QImage picture = Placed(Astronaut(), place, canvas);
        const std::vector<DetectedFace> faces = finder_->DetectFacesFromImage(picture);
        QCOMPARE(faces.size(), std::size_t{1});
        const DetectedFace& face = faces.front();
        // The mirror swaps which pupil is on the picture's left.
        const QPointF left = place.map(mirrored ? right_pupil : left_pupil);
        const QPointF right = place.map(mirrored ? left_pupil : right_pupil);
        const double scale = std::sqrt(std::abs(place.determinant()));
        QVERIFY2(face.bounds.contains(left) && face.bounds.contains(right), "the face's bounds hold both pupils");
        QVERIFY2(!face.bounds.contains(place.map(mission_patch)), "the mission patch is not the face");
        QVERIFY(face.bounds.width() < 200 * scale);
        const QString where = QStringLiteral("eyes at (%1, %2) and (%3, %4), pupils at (%5, %6) and (%7, %8)")
                                  .arg(face.left_eye.x())
                                  .arg(face.left_eye.y())
                                  .arg(face.right_eye.x())
                                  .arg(face.right_eye.y())
                                  .arg(left.x())
                                  .arg(left.y())
                                  .arg(right.x())
                                  .arg(right.y());
        QVERIFY2(Distance(face.left_eye, left) <= 3 * scale, qPrintable(where));
        QVERIFY2(Distance(face.right_eye, right) <= 3 * scale, qPrintable(where));
        QVERIFY(std::abs(face.eyes_distance - Distance(face.left_eye, face.right_eye)) < 1e-9);
        QVERIFY(face.score >= DlibFaceFinder::min_confidence);
    }

    // Guards weak false faces in patterns: pictures without a face (her suit
    // with the mission patch, plain art) report none.
    void noFaceWhereThereIsNone_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::newRow("the suit and its patch") << Astronaut().copy(0, 250, 512, 262);
        QImage gradient(1820, 1024, QImage::Format_RGB32);
        {
            QPainter painter(&gradient);
            QLinearGradient sky(0, 0, 0, 1024);
            sky.setColorAt(0, QColor(120, 180, 250));
            sky.setColorAt(1, QColor(250, 220, 240));
            painter.fillRect(gradient.rect(), sky);
            painter.setBrush(QColor(250, 250, 120));
            painter.drawEllipse(QPointF(300, 200), 90, 90);
        }
        QTest::newRow("a sky") << gradient;
        QImage black(640, 480, QImage::Format_RGB32);
        black.fill(Qt::black);
        QTest::newRow("black") << black;
        // Evened out, the dark suit shows its folds and patch at full contrast.
        QTest::newRow("the suit in the dark") << Dimmed(Astronaut().copy(0, 250, 512, 262), 0.05);
        QImage dark_room(1280, 720, QImage::Format_RGB32);
        dark_room.fill(QColor(6, 5, 7));
        {
            QPainter painter(&dark_room);
            painter.setBrush(QColor(12, 10, 9));
            painter.drawRect(300, 200, 500, 300);
        }
        QTest::newRow("a dark room") << dark_room;
    }
    void noFaceWhereThereIsNone()
    {
        QFETCH(QImage, picture);
        QVERIFY(finder_->DetectFacesFromImage(picture).empty());
    }

    // Guards a child in a dim room: the darkened portrait is missed at the
    // first look and found by the evened-out retry alone, its eyes on the pupils.
    void dimFaceIsFoundEvenedOut()
    {
        const QTransform place = InCameraFrame(0);
        const QImage picture = Dimmed(Placed(Astronaut(), place, QSize(1280, 720)), 0.04);
        finder_->SetRetries(FaceRetries{false, false});
        QVERIFY(finder_->DetectFacesFromImage(picture).empty());
        finder_->SetRetries(FaceRetries{true, false});
        const std::vector<DetectedFace> faces = finder_->DetectFacesFromImage(picture);
        QCOMPARE(faces.size(), std::size_t{1});
        CheckEyesOnThePupils(faces.front(), place, 0.08);
        QVERIFY(faces.front().score >= DlibFaceFinder::min_confidence);
    }

    // Guards a tilted head beyond the detector's own reach: missed at the
    // first look, found by a turned retry, its eyes turned back onto the pupils.
    // (The portrait tilted 18 degrees is found at the first look already.)
    void tiltedFaceIsFoundTurned_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::newRow("tilted 45 degrees") << 45.0;
        QTest::newRow("tilted -45 degrees") << -45.0;
    }
    void tiltedFaceIsFoundTurned()
    {
        QFETCH(double, degrees);
        const QTransform place = InCameraFrame(degrees);
        const QImage picture = Placed(Astronaut(), place, QSize(1280, 720));
        finder_->SetRetries(FaceRetries{false, false});
        QVERIFY(finder_->DetectFacesFromImage(picture).empty());
        finder_->SetRetries(FaceRetries{false, true});
        const std::vector<DetectedFace> faces = finder_->DetectFacesFromImage(picture);
        QCOMPARE(faces.size(), std::size_t{1});
        CheckEyesOnThePupils(faces.front(), place, 0.08);
        // The fitting turns the photo by the eyes' slope: it is the head's tilt.
        const QPointF between = faces.front().right_eye - faces.front().left_eye;
        const QPointF pupils = place.map(right_pupil) - place.map(left_pupil);
        QVERIFY(std::abs(std::atan2(between.y(), between.x()) - std::atan2(pupils.y(), pupils.x())) < 0.1);
    }

    // Guards pictures of any shape and format: no crash, and the face is found
    // in every format the photo may come in.
    void oddPicturesAreSafe()
    {
        QVERIFY(finder_->DetectFacesFromImage(QImage()).empty());
        for (const QSize size : {QSize(1, 1), QSize(3000, 1), QSize(1, 2000), QSize(81, 81)}) {
            QImage picture(size, QImage::Format_ARGB32);
            picture.fill(Qt::transparent);
            QVERIFY(finder_->DetectFacesFromImage(picture).empty());
        }
        for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Indexed8,
                                            QImage::Format_Grayscale8, QImage::Format_RGBA64, QImage::Format_BGR888})
            QCOMPARE(finder_->DetectFacesFromImage(Astronaut().convertToFormat(format)).size(), std::size_t{1});
        QVERIFY(finder_->Available());
        QVERIFY(!finder_->TakeUnavailableMessage());
    }

    // Guards a missing or broken model: no faces, never a crash, and the
    // callout's message exactly once, once it is known.
    void unreadableModelSaysSoOnce_data()
    {
        QTest::addColumn<QByteArray>("contents");  // empty: no file at all
        QTest::newRow("no file") << QByteArray();
        QTest::newRow("empty file") << QByteArray("");
        QTest::newRow("not a model") << QByteArray("this is no landmark model\n").repeated(40);
    }
    void unreadableModelSaysSoOnce()
    {
        QFETCH(QByteArray, contents);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("shape_predictor_68_face_landmarks.dat"));
        if (!contents.isNull()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
        }
        DlibFaceFinder finder(path.toStdString());
        // Nothing is known before the model is asked for.
        QVERIFY(!finder.TakeUnavailableMessage());
        QVERIFY(!finder.Available());
        finder.PrepareModel();
        finder.PrepareModel();
        QVERIFY(finder.DetectFacesFromImage(Astronaut()).empty());
        QVERIFY(!finder.Available());
        QCOMPARE(finder.TakeUnavailableMessage(),
                 std::optional<QString>(QStringLiteral("Error: face detection is not available.")));
        QVERIFY(finder.DetectFacesFromImage(Astronaut()).empty());
        QVERIFY(!finder.TakeUnavailableMessage());
    }

    // Guards the search on a thread of its own, as the game runs it: a
    // search that asks first starts the model's load, the game's thread
    // asking meanwhile neither starts another nor waits; once the game
    // gives up, no search finds anything.
    void searchesOnItsOwnThreadUntilGivenUp()
    {
        DlibFaceFinder finder;
        std::vector<DetectedFace> found;
        std::thread search([&] { found = finder.DetectFacesFromImage(Astronaut()); });
        finder.PrepareModel();
        search.join();
        QCOMPARE(found.size(), std::size_t{1});
        QVERIFY(finder.Available());
        finder.GiveUp();
        search = std::thread([&] { found = finder.DetectFacesFromImage(Astronaut()); });
        search.join();
        QVERIFY(found.empty());
        QVERIFY(!finder.TakeUnavailableMessage());
    }

    // Guards the end of the game while the model is still being read: the finder waits for it.
    void endsWhileTheModelLoads()
    {
        auto finder = std::make_unique<DlibFaceFinder>();
        finder->PrepareModel();
        // A good model, loading or loaded, never brings the message.
        QVERIFY(!finder->TakeUnavailableMessage());
        finder.reset();
    }
};

QTEST_MAIN(TestFaceDetector)
#include "test_face_detector.moc"
