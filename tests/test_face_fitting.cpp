// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/face_fitting.h"

#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;
const QSizeF photo_size(1820, 1024);

bool Near(double a, double b, double tolerance = 1e-6)
{
    return std::abs(a - b) <= tolerance;
}
bool Near(QPointF a, QPointF b, double tolerance = 1e-6)
{
    return Near(a.x(), b.x(), tolerance) && Near(a.y(), b.y(), tolerance);
}

// Where a point of the photo ends: first the pre-shift, then the fit's transform.
QPointF Fitted(const FaceFit& fit, QPointF p)
{
    return fit.transform.map(p + fit.pre_shift);
}

// A box of the given size centred at (cx, cy).
QRectF BoxAround(double cx, double cy, double width, double height)
{
    return QRectF(cx - width / 2, cy - height / 2, width, height);
}

// The test portrait's landmarks as the detector reports them, looking ahead.
FaceLandmarks Portrait()
{
    return {QRectF(179, 83, 88, 88), QPointF(203, 102), QPointF(247, 104), QPointF(225, 127), QPointF(223, 146)};
}

// The same landmarks with every point turned about the box's centre (a tilted head).
FaceLandmarks Tilted(FaceLandmarks l, double degrees)
{
    const QTransform turn = TurnAbout(l.bounds.center(), degrees, l.bounds.center());
    for (QPointF* p : {&l.left_eye, &l.right_eye, &l.nose, &l.mouth})
        *p = turn.map(*p);
    return l;
}

FaceCandidate Candidate(double score, const FaceLandmarks& landmarks)
{
    DetectedFace face;
    face.bounds = landmarks.bounds;
    face.left_eye = landmarks.left_eye;
    face.right_eye = landmarks.right_eye;
    face.score = score;
    return {face, landmarks};
}

}  // namespace

Q_DECLARE_METATYPE(FaceLandmarks)
Q_DECLARE_METATYPE(LandmarksFault)

class TestFaceFitting : public QObject {
    Q_OBJECT

private slots:
    // Guards the move for level eyes: no turn, and the eyes' midpoint lands on the eyes box's centre.
    void levelEyesLandOnTheBoxCentre_data()
    {
        QTest::addColumn<QPointF>("left");
        QTest::addColumn<QPointF>("right");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<double>("scale");
        QTest::newRow("100 px into 50 px")
            << QPointF(800, 400) << QPointF(900, 400) << BoxAround(940, 390, 50, 20) << 0.35;
        QTest::newRow("left eye right of right eye")
            << QPointF(900, 400) << QPointF(800, 400) << BoxAround(940, 390, 50, 20) << 0.35;
        QTest::newRow("small face, zoomed")
            << QPointF(500, 700) << QPointF(540, 700) << BoxAround(940, 390, 200, 70) << 3.5;
    }
    void levelEyesLandOnTheBoxCentre()
    {
        QFETCH(QPointF, left);
        QFETCH(QPointF, right);
        QFETCH(QRectF, box);
        QFETCH(double, scale);
        const QRectF face(left.x() - 100, left.y() - 80, 300, 350);
        const auto fit = FitDetectedFaceIntoHairstyle(left, right, face, box, photo_size);
        QVERIFY(fit);
        QVERIFY(Near(fit->angle, 0));
        QVERIFY(Near(fit->scale, scale));
        QCOMPARE(fit->pre_shift, QPointF(0, 0));
        QCOMPARE(fit->fitted_draw_rect, QRectF(QPointF(0, 0), photo_size));
        // The move for level eyes: the box's centre minus k times the eyes' midpoint.
        const QPointF midpoint = (left + right) / 2;
        QVERIFY(Near(fit->tx, box.center().x() - scale * midpoint.x()));
        QVERIFY(Near(fit->ty, box.center().y() - scale * midpoint.y()));
        QVERIFY(Near(Fitted(*fit, midpoint), box.center()));
        QVERIFY(Near(Fitted(*fit, left).y(), box.center().y()));
    }

    // Guards the turn's direction: the angle is -arctan of the eyes' slope, whichever eye is called left.
    void angleFollowsTheEyesSlope_data()
    {
        QTest::addColumn<QPointF>("left");
        QTest::addColumn<QPointF>("right");
        QTest::addColumn<double>("angle");
        QTest::newRow("left eye lower") << QPointF(800, 430) << QPointF(900, 400) << std::atan(0.3);
        QTest::newRow("left eye higher") << QPointF(800, 370) << QPointF(900, 400) << -std::atan(0.3);
        QTest::newRow("swapped, left eye lower") << QPointF(900, 400) << QPointF(800, 430) << std::atan(0.3);
        QTest::newRow("one above the other") << QPointF(850, 300) << QPointF(850, 400) << pi / 2;
    }
    void angleFollowsTheEyesSlope()
    {
        QFETCH(QPointF, left);
        QFETCH(QPointF, right);
        QFETCH(double, angle);
        const auto fit = FitDetectedFaceIntoHairstyle(left, right, QRectF(700, 250, 300, 350),
                                                      BoxAround(940, 390, 50, 20), photo_size);
        QVERIFY(fit);
        QVERIFY(Near(fit->angle, angle));
    }

    // Guards the whole fit of a tilted face: the eyes come out level, 0.7 of the
    // box apart and centred on it, and the turn goes about the face's centre.
    void tiltedFaceComesOutLevel_data()
    {
        QTest::addColumn<double>("tilt");  // degrees, the eye line's slope in the photo
        QTest::addColumn<bool>("swapped");
        QTest::newRow("15 degrees") << 15.0 << false;
        QTest::newRow("-30 degrees") << -30.0 << false;
        QTest::newRow("15 degrees, eyes swapped") << 15.0 << true;
        QTest::newRow("60 degrees") << 60.0 << false;
    }
    void tiltedFaceComesOutLevel()
    {
        QFETCH(double, tilt);
        QFETCH(bool, swapped);
        const double t = tilt * pi / 180;
        const QPointF middle(700, 450);
        const QPointF half(60 * std::cos(t), 60 * std::sin(t));
        QPointF left = middle - half;
        QPointF right = middle + half;
        if (swapped)
            std::swap(left, right);
        // The face's centre lies below the eyes, as in a real face.
        const QRectF face = BoxAround(middle.x() - 70 * std::sin(t), middle.y() + 70 * std::cos(t), 260, 300);
        const QRectF box = BoxAround(940, 390, 192, 64);
        const auto fit = FitDetectedFaceIntoHairstyle(left, right, face, box, photo_size);
        QVERIFY(fit);
        const QPointF l = Fitted(*fit, left);
        const QPointF r = Fitted(*fit, right);
        QVERIFY2(Near(l.y(), r.y()), qPrintable(QString("eyes at %1 and %2").arg(l.y()).arg(r.y())));
        QVERIFY(Near((l + r) / 2, box.center()));
        QVERIFY(Near(std::hypot(l.x() - r.x(), l.y() - r.y()), 0.7 * box.width()));
        // Turning about the face's centre: it only moves by the scale and the shift.
        QVERIFY(Near(Fitted(*fit, face.center()), fit->scale * face.center() + QPointF(fit->tx, fit->ty)));
        QCOMPARE(fit->fitted_draw_rect, QRectF(fit->pre_shift, photo_size));
    }

    // Guards Qt's row-vector order: the transform turns first, then scales, then moves.
    void transformTurnsThenScalesThenMoves()
    {
        const auto fit = FitDetectedFaceIntoHairstyle(QPointF(800, 430), QPointF(900, 400), QRectF(700, 250, 300, 350),
                                                      BoxAround(940, 390, 150, 40), photo_size);
        QVERIFY(fit);
        const double c = std::cos(fit->angle);
        const double s = std::sin(fit->angle);
        for (const QPointF p : {QPointF(0, 0), QPointF(1820, 0), QPointF(123, 987), QPointF(-40, 2000)}) {
            const QPointF expected(fit->scale * (p.x() * c - p.y() * s) + fit->tx,
                                   fit->scale * (p.x() * s + p.y() * c) + fit->ty);
            QVERIFY(Near(fit->transform.map(p), expected));
        }
        QVERIFY(Near(fit->transform.dx(), fit->tx));
        QVERIFY(Near(fit->transform.dy(), fit->ty));
    }

    // Guards eyes reported at one point (a detector without landmarks gives
    // both at (0, 0)), nearly one point, or not as numbers: the photo stays unfitted.
    void eyesAtOnePointAreNotFitted_data()
    {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QPointF>("left");
        QTest::addColumn<QPointF>("right");
        QTest::newRow("both at the origin") << QPointF(0, 0) << QPointF(0, 0);
        QTest::newRow("both at one point") << QPointF(812.5, 401) << QPointF(812.5, 401);
        QTest::newRow("1.5 px apart") << QPointF(812, 401) << QPointF(813.5, 401);
        QTest::newRow("1.9 px apart, one above") << QPointF(812, 401) << QPointF(812, 402.9);
        QTest::newRow("not a number") << QPointF(nan, 401) << QPointF(900, 401);
        QTest::newRow("infinite") << QPointF(800, 401) << QPointF(std::numeric_limits<double>::infinity(), 401);
    }
    void eyesAtOnePointAreNotFitted()
    {
        QFETCH(QPointF, left);
        QFETCH(QPointF, right);
        QVERIFY(!FitDetectedFaceIntoHairstyle(left, right, QRectF(700, 250, 300, 350), BoxAround(940, 390, 150, 40),
                                              photo_size));
    }

    // Guards eyes straight above one another (2 px and more apart): still a quarter turn at scale 1.
    void eyesOneAboveTheOtherTurnAQuarter()
    {
        const auto fit = FitDetectedFaceIntoHairstyle(QPointF(850, 400), QPointF(850, 402), QRectF(700, 250, 300, 350),
                                                      BoxAround(940, 390, 150, 40), photo_size);
        QVERIFY(fit);
        QVERIFY(Near(fit->angle, pi / 2));
        QCOMPARE(fit->scale, 1.0);
        QVERIFY(Near(Fitted(*fit, QPointF(850, 401)), QPointF(940, 390)));
    }

    // Guards the zoom: eyes a few pixels apart, or far wider than the box, stay
    // within the scale bounds, still centred on the box.
    void scaleStaysWithinBounds_data()
    {
        QTest::addColumn<double>("eyes_apart");
        QTest::addColumn<double>("box_width");
        QTest::addColumn<double>("scale");
        QTest::newRow("3 px into 400 px") << 3.0 << 400.0 << fit_max_scale;
        QTest::newRow("2000 px into 20 px") << 2000.0 << 20.0 << fit_min_scale;
        QTest::newRow("inside, near the top") << 16.0 << 400.0 << 17.5;
        QTest::newRow("inside, near the bottom") << 250.0 << 20.0 << 0.056;
    }
    void scaleStaysWithinBounds()
    {
        QFETCH(double, eyes_apart);
        QFETCH(double, box_width);
        QFETCH(double, scale);
        const QPointF left(900 - eyes_apart / 2, 500);
        const QPointF right(900 + eyes_apart / 2, 500);
        const QRectF box = BoxAround(940, 390, box_width, 40);
        const auto fit = FitDetectedFaceIntoHairstyle(left, right, QRectF(800, 400, 200, 250), box, photo_size);
        QVERIFY(fit);
        QVERIFY(Near(fit->scale, scale, 1e-9));
        QVERIFY(Near(Fitted(*fit, QPointF(900, 500)), box.center()));
    }

    // Guards the painting: the photo goes through the fit onto opaque black, so
    // two marked eyes of a tilted face come out level where the box says.
    void fittedPhotoShowsTheEyesInTheBox()
    {
        QImage photo(1820, 1024, QImage::Format_RGB32);
        photo.fill(QColor(90, 90, 90));
        const QPointF left(700.5, 480.5);
        const QPointF right(800.5, 420.5);
        {
            QPainter painter(&photo);
            painter.fillRect(QRectF(left - QPointF(3, 3), QSizeF(6, 6)), Qt::red);
            painter.fillRect(QRectF(right - QPointF(3, 3), QSizeF(6, 6)), Qt::blue);
        }
        const QRectF box = BoxAround(940, 390, 200, 60);
        const auto fit = FitDetectedFaceIntoHairstyle(left, right, QRectF(620, 380, 260, 300), box, photo_size);
        QVERIFY(fit);
        const QImage fitted = PaintFittedPhoto(photo, *fit);
        QCOMPARE(fitted.size(), photo.size());
        QVERIFY(!fitted.hasAlphaChannel() || fitted.pixelColor(0, 0).alpha() == 255);
        // 0.7 of 200 px: the eyes 70 px either side of the box's centre.
        QCOMPARE(fitted.pixelColor(940 - 70, 390), QColor(Qt::red));
        QCOMPARE(fitted.pixelColor(940 + 70, 390), QColor(Qt::blue));
        QCOMPARE(fitted.pixelColor(940, 390), QColor(90, 90, 90));
        // The photo grew by 140 / 116.6 = 1.2x and turned by 31 degrees: some corner is uncovered and black.
        int black_corners = 0;
        for (const QPoint corner : {QPoint(0, 0), QPoint(1819, 0), QPoint(0, 1023), QPoint(1819, 1023)})
            black_corners += fitted.pixelColor(corner) == QColor(Qt::black) ? 1 : 0;
        QVERIFY(black_corners > 0);
        QVERIFY(PaintFittedPhoto(QImage(), *fit).isNull());
    }

    // Guards telling a face from a pattern by its landmarks: a face, tilted as
    // a child tilts it or turned away, counts; each broken rule is caught.
    void landmarksMakeAFaceOrNot_data()
    {
        QTest::addColumn<FaceLandmarks>("landmarks");
        QTest::addColumn<LandmarksFault>("fault");
        const FaceLandmarks ahead = Portrait();
        QTest::newRow("looking ahead") << ahead << LandmarksFault::none;
        QTest::newRow("tilted 30 degrees") << Tilted(ahead, 30) << LandmarksFault::none;
        QTest::newRow("tilted -35 degrees") << Tilted(ahead, -35) << LandmarksFault::none;
        QTest::newRow("tilted 50 degrees") << Tilted(ahead, 50) << LandmarksFault::too_tilted;
        QTest::newRow("upside down") << Tilted(ahead, 180) << LandmarksFault::too_tilted;
        FaceLandmarks turned_away = ahead;  // eyes closer, nose towards the near eye
        turned_away.left_eye = QPointF(215, 102);
        turned_away.right_eye = QPointF(240, 104);
        turned_away.nose = QPointF(215, 127);
        turned_away.mouth = QPointF(218, 146);
        QTest::newRow("turned away") << turned_away << LandmarksFault::none;
        FaceLandmarks l = ahead;
        l.left_eye = QPointF(150, 102);
        QTest::newRow("an eye left of the box") << l << LandmarksFault::eye_outside_box;
        l = ahead;
        l.right_eye = QPointF(247, 190);
        QTest::newRow("an eye below the box") << l << LandmarksFault::eye_outside_box;
        l = ahead;
        l.left_eye = QPointF(220, 102);
        l.right_eye = QPointF(235, 104);
        QTest::newRow("eyes 15 px apart in an 88 px box") << l << LandmarksFault::eyes_too_close;
        l = ahead;
        l.left_eye = QPointF(180, 102);
        l.right_eye = QPointF(265, 104);
        QTest::newRow("eyes 85 px apart in an 88 px box") << l << LandmarksFault::eyes_too_far;
        l = ahead;
        l.nose = QPointF(225, 100);
        QTest::newRow("nose level with the eyes") << l << LandmarksFault::nose_not_below_eyes;
        l = ahead;
        l.nose = QPointF(225, 170);
        l.mouth = QPointF(223, 175);
        QTest::newRow("nose far below the eyes") << l << LandmarksFault::nose_not_below_eyes;
        l = ahead;
        l.mouth = QPointF(223, 125);
        QTest::newRow("mouth above the nose") << l << LandmarksFault::mouth_not_below_nose;
        l = ahead;
        l.mouth = QPointF(223, 200);
        QTest::newRow("mouth far below the eyes") << l << LandmarksFault::mouth_not_below_nose;
        l = ahead;
        l.nose = QPointF(262, 127);
        QTest::newRow("nose beside an eye") << l << LandmarksFault::nose_beside_eyes;
        // Below means across the eyes' line: on a tilted head a nose on that
        // line is lower on the screen than the eyes' midpoint, yet no nose.
        l = Tilted(ahead, 30);
        l.nose = (l.left_eye + l.right_eye) / 2 + (l.right_eye - l.left_eye) * 0.5;
        QVERIFY(l.nose.y() > (l.left_eye.y() + l.right_eye.y()) / 2 + 10);
        QTest::newRow("tilted, nose on the eyes' line") << l << LandmarksFault::nose_not_below_eyes;
        l = ahead;
        l.nose = QPointF(qQNaN(), 127);
        QTest::newRow("not a number") << l << LandmarksFault::eye_outside_box;
        l = ahead;
        l.bounds = QRectF(179, 83, 0, 88);
        QTest::newRow("empty box") << l << LandmarksFault::eye_outside_box;
    }
    void landmarksMakeAFaceOrNot()
    {
        QFETCH(FaceLandmarks, landmarks);
        QFETCH(LandmarksFault, fault);
        QCOMPARE(CheckFaceLandmarks(landmarks), fault);
    }

    // Guards the choice among candidates: the surest face whose landmarks have
    // a face's shape, never a better-scoring pattern.
    void surestPlausibleFaceWins()
    {
        FaceLandmarks badge = Portrait();
        badge.bounds.translate(0, 280);
        badge.left_eye = QPointF(190, 360);
        badge.right_eye = QPointF(260, 420);  // steep and far apart
        badge.nose = badge.mouth = badge.bounds.center();
        const FaceLandmarks turned_face = Tilted(Portrait(), 20);
        const FaceCandidate both[] = {Candidate(0.58, badge), Candidate(0.45, turned_face)};
        const auto chosen = SurestPlausibleFace(both);
        QVERIFY(chosen);
        QCOMPARE(chosen->score, 0.45);
        QCOMPARE(chosen->left_eye, turned_face.left_eye);

        const FaceCandidate faces[] = {Candidate(0.5, Portrait()), Candidate(0.9, turned_face),
                                       Candidate(0.7, Portrait())};
        QCOMPARE(SurestPlausibleFace(faces)->score, 0.9);
        const FaceCandidate patterns[] = {Candidate(1.2, badge)};
        QVERIFY(!SurestPlausibleFace(patterns));
        QVERIFY(!SurestPlausibleFace({}));
    }

    // Guards the turn of a search copy: the known quarter turn, the size that
    // holds the whole turned picture.
    void turnGoesClockwiseAndFits_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("turned");
        QTest::newRow("none") << 0.0 << QSize(640, 360) << QSize(640, 360);
        QTest::newRow("a quarter") << 90.0 << QSize(640, 360) << QSize(360, 640);
        QTest::newRow("15 degrees") << 15.0 << QSize(640, 360) << QSize(712, 514);
        QTest::newRow("-15 degrees") << -15.0 << QSize(640, 360) << QSize(712, 514);
    }
    void turnGoesClockwiseAndFits()
    {
        QFETCH(double, degrees);
        QFETCH(QSize, size);
        QFETCH(QSize, turned);
        QCOMPARE(TurnedSize(size, degrees), turned);
        const QPointF centre(size.width() / 2.0, size.height() / 2.0);
        const QPointF centre_there(turned.width() / 2.0, turned.height() / 2.0);
        const QTransform turn = TurnAbout(centre, degrees, centre_there);
        QVERIFY(Near(turn.map(centre), centre_there));
        // Every corner lands inside the turned copy.
        for (const QPointF corner : {QPointF(0, 0), QPointF(size.width(), 0), QPointF(0, size.height()),
                                     QPointF(size.width(), size.height())}) {
            const QPointF there = turn.map(corner);
            QVERIFY(there.x() > -1e-6 && there.y() > -1e-6);
            QVERIFY(there.x() < turned.width() + 1e-6 && there.y() < turned.height() + 1e-6);
        }
        // Clockwise on screen, y pointing down: a point right of the centre goes below it.
        const QPointF right = turn.map(centre + QPointF(100, 0)) - centre_there;
        QVERIFY(Near(right, QPointF(100 * std::cos(degrees * pi / 180), 100 * std::sin(degrees * pi / 180))));
    }

    // Guards the face found in a turned (and smaller) copy: its eyes and box
    // come back onto the photo's own.
    void faceTurnsBackOntoThePhoto_data()
    {
        QTest::addColumn<double>("degrees");
        QTest::addColumn<double>("scale");  // of the copy searched
        QTest::newRow("15 degrees") << 15.0 << 1.0;
        QTest::newRow("-15 degrees") << -15.0 << 1.0;
        QTest::newRow("15 degrees, half size") << 15.0 << 0.5;
        QTest::newRow("-15 degrees, 960 of 1280") << -15.0 << 0.75;
        QTest::newRow("none, half size") << 0.0 << 0.5;
    }
    void faceTurnsBackOntoThePhoto()
    {
        QFETCH(double, degrees);
        QFETCH(double, scale);
        const QSize photo(1280, 720);
        const QSize copy = TurnedSize(QSize(qRound(photo.width() * scale), qRound(photo.height() * scale)), degrees);
        const QTransform to_copy = QTransform::fromScale(scale, scale)
                                   * TurnAbout(QPointF(photo.width(), photo.height()) * scale / 2, degrees,
                                               QPointF(copy.width(), copy.height()) / 2);
        DetectedFace original;
        original.left_eye = QPointF(603, 201);
        original.right_eye = QPointF(646, 204);
        original.bounds = QRectF(582, 179, 87, 87);
        original.score = 0.8;
        // As the copy shows it: the eyes turned, the box upright about the turned centre.
        DetectedFace there = original;
        there.left_eye = to_copy.map(original.left_eye);
        there.right_eye = to_copy.map(original.right_eye);
        const QSizeF box = original.bounds.size() * scale;
        const QPointF centre = to_copy.map(original.bounds.center());
        there.bounds = QRectF(centre - QPointF(box.width(), box.height()) / 2, box);
        const DetectedFace back = FaceTurnedBack(there, to_copy);
        QVERIFY(Near(back.left_eye, original.left_eye, 1e-6));
        QVERIFY(Near(back.right_eye, original.right_eye, 1e-6));
        QVERIFY(Near(back.bounds.topLeft(), original.bounds.topLeft(), 1e-6));
        QVERIFY(Near(back.bounds.bottomRight(), original.bounds.bottomRight(), 1e-6));
        QVERIFY(Near(back.eyes_distance, std::hypot(43, 3), 1e-6));
        QCOMPARE(back.score, 0.8);
    }
};

QTEST_MAIN(TestFaceFitting)
#include "test_face_fitting.moc"
