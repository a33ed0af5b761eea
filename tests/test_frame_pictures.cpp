// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// A camera frame's picture in each pixel format a camera offers, against
// GStreamer's own conversion of the very same frame (videoconvert, which
// shows a webcam in every GStreamer player) and against the colour formulas.
#include "camera/frame_pictures.h"
#include "ui/live_picture_paint.h"
#include "ui/picture_rectangle.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace {

using F = QVideoFrameFormat;

constexpr QSize kSize(112, 64);  // the colour bars 16 pixels wide, on pairs of columns

struct Planes {
    int count = 0;
    int bytes_per_line[3] = {};
    int rows[3] = {};
};

Planes PlanesOf(F::PixelFormat format, QSize size)
{
    const int w = size.width();
    const int h = size.height();
    switch (format) {
    case F::Format_YUYV:
    case F::Format_UYVY: return {1, {w * 2}, {h}};
    case F::Format_NV12:
    case F::Format_NV21: return {2, {w, w}, {h, h / 2}};
    default: return {3, {w, w / 2, w / 2}, {h, h / 2, h / 2}};
    }
}

// The frame as a camera hands it over, its planes copied from GStreamer's tightly packed bytes.
QVideoFrame FrameOf(const QByteArray& raw, F::PixelFormat format, QSize size, F::ColorSpace space)
{
    F surface(size, format);
    surface.setColorSpace(space);
    surface.setColorRange(F::ColorRange_Video);
    QVideoFrame frame(surface);
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    const Planes planes = PlanesOf(format, size);
    const char* from = raw.constData();
    for (int p = 0; p < planes.count; ++p)
        for (int row = 0; row < planes.rows[p]; ++row) {
            std::memcpy(frame.bits(p) + row * frame.bytesPerLine(p), from, std::size_t(planes.bytes_per_line[p]));
            from += planes.bytes_per_line[p];
        }
    frame.unmap();
    return frame;
}

int Clamped(double value)
{
    return std::clamp(int(std::lround(value)), 0, 255);
}

// The frame's colours by the formulas, at video range, each pixel with its own block's chroma.
QImage ExactPicture(const QByteArray& raw, F::PixelFormat format, QSize size, F::ColorSpace space)
{
    const double kr = space == F::ColorSpace_BT709 ? 0.2126 : 0.299;
    const double kb = space == F::ColorSpace_BT709 ? 0.0722 : 0.114;
    const double kg = 1 - kr - kb;
    const int w = size.width();
    const int h = size.height();
    const auto* b = reinterpret_cast<const uchar*>(raw.constData());
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int luma = 0;
            int cb = 0;
            int cr = 0;
            const int chroma = (y / 2) * (w / 2) + x / 2;
            switch (format) {
            case F::Format_YUYV:
                luma = b[y * w * 2 + x * 2];
                cb = b[y * w * 2 + (x & ~1) * 2 + 1];
                cr = b[y * w * 2 + (x & ~1) * 2 + 3];
                break;
            case F::Format_UYVY:
                luma = b[y * w * 2 + x * 2 + 1];
                cb = b[y * w * 2 + (x & ~1) * 2];
                cr = b[y * w * 2 + (x & ~1) * 2 + 2];
                break;
            case F::Format_NV12:
            case F::Format_NV21: {
                luma = b[y * w + x];
                const uchar* uv = b + w * h + (y / 2) * w + (x & ~1);
                cb = format == F::Format_NV12 ? uv[0] : uv[1];
                cr = format == F::Format_NV12 ? uv[1] : uv[0];
                break;
            }
            default: {
                luma = b[y * w + x];
                const uchar* first = b + w * h;
                const uchar* second = first + (w / 2) * (h / 2);
                cb = (format == F::Format_YUV420P ? first : second)[chroma];
                cr = (format == F::Format_YUV420P ? second : first)[chroma];
            }
            }
            const double l = (luma - 16) * 255.0 / 219;
            const double u = (cb - 128) * 255.0 / 224;
            const double v = (cr - 128) * 255.0 / 224;
            picture.setPixel(x, y,
                             qRgb(Clamped(l + 2 * (1 - kr) * v), Clamped(l - 2 * (1 - kb) * kb / kg * u - 2 * (1 - kr) * kr / kg * v),
                                  Clamped(l + 2 * (1 - kb) * u)));
        }
    return picture;
}

// GStreamer's picture, 16 bits a channel (its 8-bit output rounds white down to 253), back to 8.
QImage PictureOfArgb64(const QByteArray& argb64, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    const auto* words = reinterpret_cast<const quint16*>(argb64.constData());
    for (int i = 0; i < size.width() * size.height(); ++i)
        picture.setPixel(i % size.width(), i / size.width(),
                         qRgb((words[i * 4 + 1] + 128) / 257, (words[i * 4 + 2] + 128) / 257, (words[i * 4 + 3] + 128) / 257));
    return picture;
}

int WorstDifference(const QImage& a, const QImage& b, QPoint* where = nullptr)
{
    if (a.size() != b.size())
        return 256;
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > worst && where)
                *where = QPoint(x, y);
            worst = std::max(worst, d);
        }
    return worst;
}

// A plane scaled bilinearly in exact arithmetic, sampled at the pixels'
// middles with the edge pixels repeated: what every scaling of the game's
// should give, to the rounding.
QByteArray ScaledPlane(const uchar* from, QSize own, int size, QSize to)
{
    QByteArray scaled(to.width() * to.height() * size, '\0');
    const auto sample = [](int at, int count, int to_count, int& near, double& far_weight) {
        const double where = std::clamp((at + 0.5) * count / to_count - 0.5, 0.0, count - 1.0);
        near = std::min(int(where), count - 1);
        far_weight = where - near;
    };
    for (int y = 0; y < to.height(); ++y) {
        int row = 0;
        double down = 0;
        sample(y, own.height(), to.height(), row, down);
        const int next_row = std::min(row + 1, own.height() - 1);
        for (int x = 0; x < to.width(); ++x) {
            int column = 0;
            double across = 0;
            sample(x, own.width(), to.width(), column, across);
            const int next_column = std::min(column + 1, own.width() - 1);
            for (int c = 0; c < size; ++c) {
                const auto at = [&](int r, int k) { return double(from[(r * own.width() + k) * size + c]); };
                const double top = at(row, column) * (1 - across) + at(row, next_column) * across;
                const double bottom = at(next_row, column) * (1 - across) + at(next_row, next_column) * across;
                scaled[(y * to.width() + x) * size + c] = char(std::lround(top * (1 - down) + bottom * down));
            }
        }
    }
    return scaled;
}

// A live picture that counts how often its picture was made: drawn straight
// into a device, it never is.
class CountedLivePicture final : public LivePicture {
public:
    explicit CountedLivePicture(std::shared_ptr<const LivePicture> live) : live_(std::move(live)) {}
    QSize Size() const override { return live_->Size(); }
    bool Mirrored() const override { return live_->Mirrored(); }
    void MakeInto(uchar* rows, qsizetype stride) const override { live_->MakeInto(rows, stride); }
    QImage Picture() const override
    {
        ++pictures;
        return live_->Picture();
    }
    mutable int pictures = 0;

private:
    std::shared_ptr<const LivePicture> live_;
};

// Noise in a frame's planes, where a pixel from the wrong place is tens of levels off.
QByteArray Noise(int bytes)
{
    QByteArray raw(bytes, '\0');
    std::uint32_t noise = 12345;
    for (char& byte : raw) {
        noise = noise * 1664525 + 1013904223;
        byte = char(16 + (noise >> 24) % 220);
    }
    return raw;
}

}  // namespace

class FramePicturesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
            QSKIP("GStreamer's gst-launch-1.0 is missing (package gstreamer1.0-tools)");
        QVERIFY(dir_.isValid());
    }

    // Each format's frame of colour bars, as GStreamer makes it, converted as the
    // camera's frames are. Webcams' BT.601 frames come out exact to the level;
    // BT.709 through libyuv's tables, whose deepest blue is a little muted.
    void barsMatchGStreamer_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("gst_format");
        QTest::addColumn<int>("space");
        QTest::addColumn<int>("to_formula");
        QTest::addColumn<int>("to_gstreamer");
        const std::pair<F::PixelFormat, const char*> formats[] = {
            {F::Format_YUYV, "YUY2"}, {F::Format_UYVY, "UYVY"},    {F::Format_NV12, "NV12"},
            {F::Format_NV21, "NV21"}, {F::Format_YUV420P, "I420"}, {F::Format_YV12, "YV12"}};
        for (const auto& [format, name] : formats) {
            // videoconvert itself strays 2 levels from the formulas here and there.
            QTest::newRow(qPrintable(QStringLiteral("%1 BT.601").arg(QLatin1String(name))))
                << int(format) << QString::fromLatin1(name) << int(F::ColorSpace_BT601) << 1 << 2;
            QTest::newRow(qPrintable(QStringLiteral("%1 BT.709").arg(QLatin1String(name))))
                << int(format) << QString::fromLatin1(name) << int(F::ColorSpace_BT709) << 14 << 14;
        }
    }

    void barsMatchGStreamer()
    {
        QFETCH(int, format);
        QFETCH(QString, gst_format);
        QFETCH(int, space);
        QFETCH(int, to_formula);
        QFETCH(int, to_gstreamer);
        const auto pixel_format = F::PixelFormat(format);
        const auto colour_space = F::ColorSpace(space);
        const QString colorimetry = colour_space == F::ColorSpace_BT709 ? QStringLiteral("bt709") : QStringLiteral("bt601");
        const QString raw_path = dir_.filePath(gst_format + colorimetry + QStringLiteral(".raw"));
        const QString reference_path = dir_.filePath(gst_format + colorimetry + QStringLiteral(".argb64"));
        // One frame, saved as it is and as videoconvert shows it (each pixel with its own block's chroma).
        const QString pipeline =
            QStringLiteral("videotestsrc num-buffers=1 pattern=smpte ! video/x-raw,format=%1,width=%2,height=%3,"
                           "colorimetry=%4 ! tee name=t t. ! queue ! filesink location=%5 t. ! queue ! videoconvert "
                           "chroma-mode=none ! video/x-raw,format=ARGB64 ! filesink location=%6")
                .arg(gst_format)
                .arg(kSize.width())
                .arg(kSize.height())
                .arg(colorimetry, raw_path, reference_path);
        QProcess gst;
        gst.setProcessChannelMode(QProcess::MergedChannels);
        gst.start(QStringLiteral("gst-launch-1.0"), QStringList{QStringLiteral("-q")} + pipeline.split(QLatin1Char(' ')));
        QVERIFY(gst.waitForFinished(30'000));
        QVERIFY2(gst.exitCode() == 0, gst.readAll().constData());
        QFile raw_file(raw_path);
        QFile reference_file(reference_path);
        QVERIFY(raw_file.open(QIODevice::ReadOnly) && reference_file.open(QIODevice::ReadOnly));
        const QByteArray raw = raw_file.readAll();
        const QByteArray reference = reference_file.readAll();
        QCOMPARE(reference.size(), kSize.width() * kSize.height() * 8);

        const QVideoFrame frame = FrameOf(raw, pixel_format, kSize, colour_space);
        QVERIFY(frame.isValid());
        FramePictures pictures;
        const QImage picture = pictures.Picture(frame);
        QCOMPARE(picture.size(), kSize);
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        QPoint where;
        const int to_exact = WorstDifference(picture, ExactPicture(raw, pixel_format, kSize, colour_space), &where);
        QVERIFY2(to_exact <= to_formula, qPrintable(QStringLiteral("%1 levels at (%2, %3)").arg(to_exact).arg(where.x()).arg(where.y())));
        const int to_gst = WorstDifference(picture, PictureOfArgb64(reference, kSize), &where);
        QVERIFY2(to_gst <= to_gstreamer, qPrintable(QStringLiteral("%1 levels at (%2, %3)").arg(to_gst).arg(where.x()).arg(where.y())));
        qInfo("%s: worst %d levels from the formulas, %d from videoconvert", QTest::currentDataTag(), to_exact, to_gst);

        // Scaled on the way: twice the size, each bar keeps its colour at its middle.
        const QImage twice = pictures.Picture(frame, kSize * 2);
        QCOMPARE(twice.size(), kSize * 2);
        for (int bar = 0; bar < 7; ++bar) {
            const QPoint middle(bar * 16 + 8, 10);
            const QRgb small = picture.pixel(middle);
            const QRgb large = twice.pixel(middle * 2);
            QVERIFY2(std::abs(qRed(small) - qRed(large)) <= 1 && std::abs(qGreen(small) - qGreen(large)) <= 1
                         && std::abs(qBlue(small) - qBlue(large)) <= 1,
                     qPrintable(QStringLiteral("bar %1: %2 scaled to %3").arg(bar).arg(small, 0, 16).arg(large, 0, 16)));
        }
    }

    // The front camera's pictures come mirrored and marked so, whatever the
    // format or size; a picture handed out is never written over while it is
    // held, and one let go is used again rather than a new one made.
    void mirroredAndReusedPictures_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QSize>("size");
        QTest::newRow("YUY2 scaled") << int(F::Format_YUYV) << QSize(96, 48);
        QTest::newRow("YUY2 own size") << int(F::Format_YUYV) << QSize(64, 32);
        QTest::newRow("NV12 scaled, odd") << int(F::Format_NV12) << QSize(97, 49);
        QTest::newRow("I420 scaled") << int(F::Format_YUV420P) << QSize(128, 64);
        QTest::newRow("BGRX scaled") << int(F::Format_BGRX8888) << QSize(96, 48);
        QTest::newRow("BGRX own size") << int(F::Format_BGRX8888) << QSize(64, 32);
    }
    void mirroredAndReusedPictures()
    {
        QFETCH(int, format);
        QFETCH(QSize, size);
        // Left to right: dark to bright, and a colour that changes along the row.
        const QSize own(64, 32);
        QVideoFrame frame{F(own, F::PixelFormat(format))};
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        for (int plane = 0; plane < frame.planeCount(); ++plane) {
            const int rows = frame.mappedBytes(plane) / frame.bytesPerLine(plane);
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < frame.bytesPerLine(plane); ++x)
                    frame.bits(plane)[y * frame.bytesPerLine(plane) + x] = uchar(40 + (x * 150) / frame.bytesPerLine(plane));
        }
        frame.unmap();
        FramePictures pictures;
        const QImage plain = pictures.Picture(frame, size);
        const QImage mirrored = pictures.Picture(frame, size, true);
        QCOMPARE(plain.size(), size);
        QCOMPARE(mirrored.size(), size);
        QVERIFY(!IsMirroredPicture(plain));
        QVERIFY(IsMirroredPicture(mirrored));
        // Mirrored before the scaling or after, the same to a level.
        QPoint where;
        const int off = WorstDifference(mirrored, plain.mirrored(true, false), &where);
        QVERIFY2(off <= 1, qPrintable(QStringLiteral("%1 levels at (%2, %3)").arg(off).arg(where.x()).arg(where.y())));
        QVERIFY(plain.pixel(2, 2) != plain.pixel(size.width() - 3, 2));

        // Both are still held: the next pictures go elsewhere and leave them be.
        const QImage plain_then = plain.copy();
        const QImage mirrored_then = mirrored.copy();
        QImage next;
        std::set<const uchar*> used;
        for (int i = 0; i < 6; ++i) {
            next = pictures.Picture(frame, size, i % 2 == 0);
            used.insert(next.constBits());
        }
        QVERIFY(!used.count(plain.constBits()) && !used.count(mirrored.constBits()));
        QVERIFY(plain == plain_then);
        QVERIFY(mirrored == mirrored_then);
        // Let go, pictures' memory takes the next frames: no new picture is made.
        next = QImage();
        for (int i = 0; i < 3; ++i)
            QVERIFY(used.count(pictures.Picture(frame, size).constBits()));
    }

    // A scaled picture is the frame's planes scaled bilinearly, then
    // converted: checked on noise, where a pixel taken from the wrong place
    // is tens of levels off. Two pixels to three (a 720p camera in a 1080p
    // window) has a way of its own, in bands down the picture.
    void scaledPicturesAreBilinear_data()
    {
        QTest::addColumn<QSize>("own");
        QTest::addColumn<QSize>("to");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("two to three") << QSize(64, 32) << QSize(96, 48) << false;
        QTest::newRow("two to three, mirrored") << QSize(64, 32) << QSize(96, 48) << true;
        QTest::newRow("two to three, a row's end on no block") << QSize(52, 36) << QSize(78, 54) << true;
        QTest::newRow("two to three, many bands") << QSize(40, 196) << QSize(60, 294) << false;
        QTest::newRow("five to four") << QSize(100, 40) << QSize(80, 32) << true;
        QTest::newRow("to twice") << QSize(32, 16) << QSize(64, 32) << false;
    }
    void scaledPicturesAreBilinear()
    {
        QFETCH(QSize, own);
        QFETCH(QSize, to);
        QFETCH(bool, mirrored);
        const int luma = own.width() * own.height();
        QByteArray raw(luma * 3 / 2, '\0');
        std::uint32_t noise = 12345;
        for (char& byte : raw) {
            noise = noise * 1664525 + 1013904223;
            byte = char(16 + (noise >> 24) % 220);
        }
        const auto* bytes = reinterpret_cast<const uchar*>(raw.constData());
        QByteArray scaled = ScaledPlane(bytes, own, 1, to) + ScaledPlane(bytes + luma, own / 2, 2, to / 2);
        QImage expected = ExactPicture(scaled, F::Format_NV12, to, F::ColorSpace_BT601);
        if (mirrored)
            expected = expected.mirrored(true, false);
        FramePictures pictures;
        const QImage picture = pictures.Picture(FrameOf(raw, F::Format_NV12, own, F::ColorSpace_BT601), to, mirrored);
        QPoint where;
        const int off = WorstDifference(picture, expected, &where);
        // The rounding of each pass, made larger by the colour matrix.
        QVERIFY2(off <= 8, qPrintable(QStringLiteral("%1 levels at (%2, %3)").arg(off).arg(where.x()).arg(where.y())));
    }

    // A 720p camera in a 1080p window comes as a live picture, its rows made
    // straight into the window's backing store as it is drawn; anywhere else
    // its picture is drawn. Both give the same pixels as the picture the
    // converter makes of the frame, and touch nothing beside it.
    void livePicturesDrawTheSameStraightOrNot_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("space");
        QTest::addColumn<bool>("mirrored");
        QTest::newRow("YUY2, BT.709, mirrored") << int(F::Format_YUYV) << int(F::ColorSpace_BT709) << true;
        QTest::newRow("NV12, BT.601") << int(F::Format_NV12) << int(F::ColorSpace_BT601) << false;
        QTest::newRow("I420, BT.601, mirrored") << int(F::Format_YUV420P) << int(F::ColorSpace_BT601) << true;
    }
    void livePicturesDrawTheSameStraightOrNot()
    {
        QFETCH(int, format);
        QFETCH(int, space);
        QFETCH(bool, mirrored);
        const auto pixel_format = F::PixelFormat(format);
        const QSize own(64, 136);  // three bands of new rows
        const QSize to(96, 204);
        const Planes planes = PlanesOf(pixel_format, own);
        int bytes = 0;
        for (int p = 0; p < planes.count; ++p)
            bytes += planes.bytes_per_line[p] * planes.rows[p];
        const QVideoFrame video = FrameOf(Noise(bytes), pixel_format, own, F::ColorSpace(space));
        FramePictures pictures;
        const CameraFrame frame = pictures.Frame(video, to, mirrored);
        QVERIFY(frame.Live());
        QCOMPARE(frame.Live()->Size(), to);
        QCOMPARE(frame.Live()->Mirrored(), mirrored);
        FramePictures others;
        const QImage expected = others.Picture(video, to, mirrored);
        QCOMPARE(WorstDifference(frame.Picture(), expected), 0);
        QCOMPARE(IsMirroredPicture(frame.Picture()), mirrored);

        // Drawn at (5, 3) of a larger device, its pixels otherwise one colour.
        const QRect at(QPoint(5, 3), to);
        const QColor beside(200, 30, 90);
        const auto drawn = [&](QPaintDevice& device, QRect clip, int* made) {
            CountedLivePicture counted(frame.Live());
            QPainter painter(&device);
            painter.translate(2, 1);  // a widget's place in its window
            if (!clip.isNull())
                painter.setClipRect(clip.translated(-2, -1));
            DrawLivePicture(painter, counted, at.translated(-2, -1));
            *made = counted.pictures;
        };
        const auto device_image = [&](QImage::Format format) {
            QImage image(to + QSize(12, 9), format);
            image.fill(beside);
            return image;
        };
        QImage whole_at_once = device_image(QImage::Format_RGB32);
        whole_at_once.fill(beside);
        {
            QPainter painter(&whole_at_once);
            painter.drawImage(at.topLeft(), expected);
        }
        // Straight into the rows of an image, RGB32 or premultiplied ARGB, the picture never made.
        for (const QImage::Format device_format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
            QImage straight = device_image(device_format);
            int made = -1;
            drawn(straight, {}, &made);
            QCOMPARE(made, 0);
            QCOMPARE(WorstDifference(straight.convertToFormat(QImage::Format_RGB32), whole_at_once), 0);
        }
        // A pixmap (a grab) is an image underneath: the same pixels, however drawn.
        QPixmap grab(to + QSize(12, 9));
        grab.fill(beside);
        int made = -1;
        drawn(grab, {}, &made);
        QCOMPARE(WorstDifference(grab.toImage().convertToFormat(QImage::Format_RGB32), whole_at_once), 0);
        // An image of another pixel ratio: its picture, drawn as Qt draws any.
        QImage dense = device_image(QImage::Format_RGB32);
        dense.setDevicePixelRatio(2);
        QImage dense_expected = dense.copy();
        {
            QPainter painter(&dense_expected);
            painter.drawImage(at, expected);
        }
        drawn(dense, {}, &made);
        QVERIFY(made > 0);
        QCOMPARE(WorstDifference(dense, dense_expected), 0);
        // A clip that cuts it: its picture, drawn inside the clip alone.
        const QRect clip(20, 10, 40, 100);
        QImage clipped = device_image(QImage::Format_RGB32);
        drawn(clipped, clip, &made);
        QVERIFY(made > 0);
        for (int y = 0; y < clipped.height(); ++y)
            for (int x = 0; x < clipped.width(); ++x)
                QCOMPARE(clipped.pixel(x, y), clip.contains(x, y) ? whole_at_once.pixel(x, y) : beside.rgb());

        // Through the control in a view: rendered whole into an image
        // (straight) and a part at a time, as a window repaints (its picture).
        QGraphicsScene scene(0, 0, to.width() + 20, to.height() + 20);
        scene.setBackgroundBrush(beside);
        auto* control = new PictureRectangle(QStringLiteral("camera"));
        scene.addItem(control);
        control->SetSize(to.width(), to.height());
        control->SetPosition(7, 4);
        auto counted = std::make_shared<CountedLivePicture>(frame.Live());
        control->SetLivePicture(counted);
        QVERIFY(control->bitmap().isNull());
        QVERIFY(!control->OpaqueSceneRect().isEmpty());
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(int(scene.width()), int(scene.height()));
        QImage rendered(view.size(), QImage::Format_RGB32);
        rendered.fill(Qt::white);
        view.viewport()->render(&rendered);
        QCOMPARE(counted->pictures, 0);
        QImage in_parts(view.size(), QImage::Format_RGB32);
        in_parts.fill(Qt::white);
        const int half = view.height() / 2;
        view.viewport()->render(&in_parts, {}, QRegion(0, 0, view.width(), half));
        view.viewport()->render(&in_parts, QPoint(0, half), QRegion(0, half, view.width(), view.height() - half));
        QVERIFY(counted->pictures > 0);
        QCOMPARE(WorstDifference(rendered, in_parts), 0);
        QCOMPARE(WorstDifference(rendered.copy(QRect(QPoint(7, 4), to)), expected), 0);
        // A fill picture takes the live picture's place again.
        control->SetBitmap(expected);
        QVERIFY(!control->bitmap().isNull());

        // A live picture still held is left be; let go, it takes the next
        // frames: a preview makes no new one.
        std::vector<std::weak_ptr<const LivePicture>> used;
        CameraFrame shown;
        for (int i = 0; i < 8; ++i) {
            // The one shown is held while the next is made, as in a window.
            const CameraFrame next = pictures.Frame(video, to, mirrored);
            used.push_back(next.Live());
            shown = next;
        }
        shown = {};
        std::set<const LivePicture*> distinct;
        for (const auto& seen : used) {
            QVERIFY(!seen.expired());  // kept to be taken again, never made anew
            distinct.insert(seen.lock().get());
        }
        QVERIFY(!distinct.count(frame.Live().get()));
        QCOMPARE(int(distinct.size()), 2);
        QCOMPARE(WorstDifference(frame.Picture(), expected), 0);
    }

    // A camera's JPEG frames are decoded; other formats and broken frames never crash.
    void otherFramesGiveAPictureOrNone()
    {
        QImage patches(64, 32, QImage::Format_RGB32);
        patches.fill(QColor(200, 40, 60));
        for (int y = 0; y < 32; ++y)
            for (int x = 32; x < 64; ++x)
                patches.setPixel(x, y, qRgb(30, 90, 220));
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(patches.save(&buffer, "JPG", 100));
        QVideoFrame frame(F(patches.size(), F::Format_Jpeg));
        QVERIFY(frame.map(QVideoFrame::WriteOnly));
        QVERIFY(frame.mappedBytes(0) >= jpeg.size());
        std::memset(frame.bits(0), 0, std::size_t(frame.mappedBytes(0)));
        std::memcpy(frame.bits(0), jpeg.constData(), std::size_t(jpeg.size()));
        frame.unmap();
        FramePictures pictures;
        const QImage decoded = pictures.Picture(frame, QSize(128, 64));
        QCOMPARE(decoded.size(), QSize(128, 64));
        for (const auto& [at, colour] : {std::pair{QPoint(30, 30), patches.pixel(16, 16)}, {QPoint(96, 30), patches.pixel(48, 16)}}) {
            const QRgb got = decoded.pixel(at);
            QVERIFY2(std::abs(qRed(got) - qRed(colour)) <= 3 && std::abs(qGreen(got) - qGreen(colour)) <= 3
                         && std::abs(qBlue(got) - qBlue(colour)) <= 3,
                     qPrintable(QStringLiteral("%1 at %2").arg(got, 0, 16).arg(at.x())));
        }

        // A broken JPEG: no picture, the next frame comes as ever.
        QVideoFrame broken(F(QSize(64, 32), F::Format_Jpeg));
        QVERIFY(broken.map(QVideoFrame::WriteOnly));
        std::memset(broken.bits(0), 0x5a, std::size_t(broken.mappedBytes(0)));
        broken.unmap();
        QVERIFY(pictures.Picture(broken).isNull());
        QVERIFY(pictures.Picture(QVideoFrame()).isNull());

        // RGB is copied, and a rare format goes through Qt.
        QVideoFrame rgb(F(QSize(8, 4), F::Format_BGRX8888));
        QVERIFY(rgb.map(QVideoFrame::WriteOnly));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x) {
                uchar* p = rgb.bits(0) + y * rgb.bytesPerLine(0) + x * 4;
                p[0] = 10;   // blue
                p[1] = 20;   // green
                p[2] = 30;   // red
                p[3] = 0;
            }
        rgb.unmap();
        const QImage copied = pictures.Picture(rgb);
        QCOMPARE(copied.size(), QSize(8, 4));
        QCOMPARE(copied.pixel(3, 2), qRgb(30, 20, 10));
        // Mid-grey in every plane. Qt's conversion of YUV422P wrote past its picture, so that one is the game's own.
        for (const auto& [format, size] : {std::pair{F::Format_YUV422P, QSize(64, 32)}, {F::Format_AYUV, QSize(64, 32)}}) {
            QVideoFrame rare{F(size, format)};
            QVERIFY(rare.map(QVideoFrame::WriteOnly));
            for (int plane = 0; plane < rare.planeCount(); ++plane)
                std::memset(rare.bits(plane), 0x80, std::size_t(rare.mappedBytes(plane)));
            rare.unmap();
            const QImage grey = pictures.Picture(rare);
            QCOMPARE(grey.size(), size);
            QVERIFY2(std::abs(qRed(grey.pixel(9, 9)) - 130) <= 3 && std::abs(qBlue(grey.pixel(9, 9)) - 130) <= 3,
                     qPrintable(QString::number(grey.pixel(9, 9), 16)));
        }
        // An odd-sized YUV frame is no webcam's, and Qt's conversion of one broke memory: no picture.
        QVideoFrame odd{F(QSize(7, 4), F::Format_YUYV)};
        QVERIFY(odd.map(QVideoFrame::WriteOnly));
        std::memset(odd.bits(0), 0x80, std::size_t(odd.mappedBytes(0)));
        odd.unmap();
        QVERIFY(pictures.Picture(odd).isNull());
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(FramePicturesTest)
#include "test_frame_pictures.moc"
