// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
//
// How long a photo waits for its face: finding the face and its eyes, then
// fitting the photo into the hairstyle, on a 1820 x 1024 background picture
// with the astronaut portrait in it; a 1280 x 720 camera frame with and
// without the retries; and, apart, reading the face model.
//   curlywink_face_bench [astronaut.png] [runs]
// The portrait is the one the tests fetch into the build folder.

#include "bench_figures.h"
#include "camera/face_detector.h"
#include "camera/face_fitting.h"
#include "doll/doll_snapshot.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// Before each photo is searched the game draws it into a picture it has
// filled black (Qt's AVX2 fill): done here too, untimed, for the search's
// threads start in whatever vector state the thread making them is in.
void DrawLikeTheGame(QSize size)
{
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
}

Figures Measure(int runs, const std::function<void()>& step, QSize drawn = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (!drawn.isEmpty())
            DrawLikeTheGame(drawn);
        const auto start = Clock::now();
        step();
        times.push_back(Milliseconds(Clock::now() - start));
    }
    return Summarise(times);
}

void Print(const char* what, const Figures& f)
{
    std::printf("%-40s median %7.2f ms   p90 %7.2f ms   best %7.2f ms\n", what, f.median, f.p90, f.best);
}

// The portrait scaled by `scale`, centred on a 1820 x 1024 grey picture.
QImage Background(const QImage& portrait, double scale)
{
    QImage out(1820, 1024, QImage::Format_ARGB32_Premultiplied);
    out.fill(QColor(60, 60, 60));
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF size = QSizeF(portrait.size()) * scale;
    painter.drawImage(QRectF(QPointF((1820 - size.width()) / 2, (1024 - size.height()) / 2), size), portrait);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CURLYWINK_BENCH_PHOTO);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const QImage portrait(path);
    if (portrait.isNull()) {
        std::fprintf(stderr, "No portrait at %s: build test_face_detector first, it fetches the picture.\n",
                     qPrintable(path));
        return 1;
    }

    // The machine's other work shows in every figure: say how busy it was.
    if (FILE* load = std::fopen("/proc/loadavg", "r")) {
        char line[128] = {};
        if (std::fgets(line, sizeof line, load))
            std::printf("load average: %s", line);
        std::fclose(load);
    }
    DlibFaceFinder finder;
    const auto load_start = Clock::now();
    finder.PrepareModel();
    const double prepare_ms = Milliseconds(Clock::now() - load_start);
    finder.DetectFacesFromImage(QImage(1, 1, QImage::Format_RGB888));
    std::printf("model: PrepareModel returned after %.2f ms, ready after %.0f ms\n", prepare_ms,
                Milliseconds(Clock::now() - load_start));
    if (!finder.Available()) {
        std::fprintf(stderr, "The face model could not be read.\n");
        return 1;
    }

    // The eyes box of a doll standing the picture's full height, with the doll's
    // 1095 x 1600 pictures and 300 x 100 eyes.
    DollSnapshotPictures pictures;
    pictures.face_picture_height = 1600;
    pictures.eyes_picture = QSize(300, 100);
    const double doll_width = 1024 * 1095.0 / 1600;
    const QRectF eyes_box = DollSnapshotBoxes(QRectF((1820 - doll_width) / 2, 0, doll_width, 1024), pictures).eyes_box;

    struct Case {
        const char* name;
        double scale;
    };
    for (const Case c : {Case{"face near the camera (portrait x2)", 2.0}, Case{"face farther away (portrait x1)", 1.0},
                         Case{"no face (portrait x0.4)", 0.4}}) {
        const QImage photo = Background(portrait, c.scale);
        std::vector<DetectedFace> faces;
        std::printf("%s\n", c.name);
        Print("  detect face + eyes", Measure(runs, [&] { faces = finder.DetectFacesFromImage(photo); }));
        Print("  the same after drawing, as the game", Measure(
                                                          runs, [&] { faces = finder.DetectFacesFromImage(photo); },
                                                          photo.size()));
        if (faces.empty()) {
            std::printf("  no face found\n");
            continue;
        }
        const DetectedFace& face = faces.front();
        std::printf("  face %.0f x %.0f, score %.2f, eyes at (%.1f, %.1f) and (%.1f, %.1f)\n", face.bounds.width(),
                    face.bounds.height(), face.score, face.left_eye.x(), face.left_eye.y(), face.right_eye.x(),
                    face.right_eye.y());
        QImage fitted;
        Print("  fit + draw the fitted photo", Measure(runs, [&] {
                  const auto fit = FitDetectedFaceIntoHairstyle(face.left_eye, face.right_eye, face.bounds, eyes_box,
                                                                QSizeF(photo.size()));
                  if (fit)
                      fitted = PaintFittedPhoto(photo, *fit);
              }));
        Print("  all of it", Measure(runs, [&] {
                  const auto found = finder.DetectFacesFromImage(photo);
                  if (found.empty())
                      return;
                  const auto fit = FitDetectedFaceIntoHairstyle(found[0].left_eye, found[0].right_eye, found[0].bounds,
                                                                eyes_box, QSizeF(photo.size()));
                  if (fit)
                      fitted = PaintFittedPhoto(photo, *fit);
              }));
    }

    // A camera frame, first look only and with the retries: a face found at
    // once costs the same both ways; a frame without one pays for them all.
    // Each is searched as in the game, after the picture is drawn.
    std::printf("1280 x 720 camera frame\n");
    QImage frame_with_face(1280, 720, QImage::Format_ARGB32_Premultiplied);
    frame_with_face.fill(QColor(60, 60, 60));
    {
        QPainter painter(&frame_with_face);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(256, -60, 768, 768), portrait);
    }
    QImage dim_frame = frame_with_face.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < dim_frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(dim_frame.scanLine(y));
        for (int x = 0; x < dim_frame.width(); ++x)
            row[x] = qRgb(qRed(row[x]) / 25, qGreen(row[x]) / 25, qBlue(row[x]) / 25);
    }
    QImage frame_without_face(1280, 720, QImage::Format_ARGB32_Premultiplied);
    frame_without_face.fill(QColor(60, 60, 60));
    {
        QPainter painter(&frame_without_face);
        painter.drawImage(QRectF(256, 200, 512, 262), portrait.copy(0, 250, 512, 262));
    }
    struct FrameCase {
        const char* name;
        const QImage* frame;
        FaceRetries retries;
    };
    for (const FrameCase c : {FrameCase{"  face, first look only", &frame_with_face, FaceRetries{false, false}},
                              FrameCase{"  face, with retries", &frame_with_face, FaceRetries{}},
                              FrameCase{"  no face, first look only", &frame_without_face, FaceRetries{false, false}},
                              FrameCase{"  no face, with retries (worst)", &frame_without_face, FaceRetries{}},
                              FrameCase{"  dim face, found by a retry", &dim_frame, FaceRetries{}}}) {
        finder.SetRetries(c.retries);
        std::size_t found = 0;
        Print(c.name, Measure(
                          runs, [&] { found = finder.DetectFacesFromImage(*c.frame).size(); }, QSize(1820, 1024)));
        std::printf("    %s\n", found ? "face found" : "no face found");
    }
    return 0;
}
