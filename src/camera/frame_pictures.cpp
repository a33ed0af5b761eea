// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/frame_pictures.h"

#include <libyuv/convert_argb.h>
#include <libyuv/convert.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace {

using F = QVideoFrameFormat;

bool IsYuv(F::PixelFormat format)
{
    switch (format) {
    case F::Format_YUYV:
    case F::Format_UYVY:
    case F::Format_NV12:
    case F::Format_NV21:
    case F::Format_YUV420P:
    case F::Format_YV12: return true;
    default: return false;
    }
}

// A webcam's frames, and what GStreamer takes a frame that says nothing to be.
bool IsVideoRange601(const QVideoFrameFormat& format)
{
    const auto space = format.colorSpace();
    return (space == F::ColorSpace_Undefined || space == F::ColorSpace_BT601)
           && format.colorRange() != F::ColorRange_Full;
}

const libyuv::YuvConstants* MatrixOf(const QVideoFrameFormat& format)
{
    const bool full = format.colorRange() == F::ColorRange_Full;
    switch (format.colorSpace()) {
    case F::ColorSpace_BT709: return full ? &libyuv::kYuvF709Constants : &libyuv::kYuvH709Constants;
    case F::ColorSpace_BT2020: return full ? &libyuv::kYuvV2020Constants : &libyuv::kYuv2020Constants;
    default: return full ? &libyuv::kYuvJPEGConstants : &libyuv::kYuvI601Constants;
    }
}

// OpenCV's conversions spread a frame over its thread pool, whose threads then
// spin for a while after every frame; a band this small it converts on the
// calling thread alone.
int RowsPerBand(int width)
{
    return std::max(2, (65536 / std::max(width, 1)) & ~1);
}

cv::Mat Rows(const QVideoFrame& frame, int plane, int first, int count, int columns, int type)
{
    const int stride = frame.bytesPerLine(plane);
    return cv::Mat(count, columns, type, const_cast<uchar*>(frame.bits(plane)) + std::size_t(first) * stride,
                   std::size_t(stride));
}

cv::Mat Rows(QImage& picture, int first, int count)
{
    return cv::Mat(count, picture.width(), CV_8UC4, picture.bits() + std::size_t(first) * picture.bytesPerLine(),
                   std::size_t(picture.bytesPerLine()));
}

}  // namespace

QImage FramePictures::Picture(const QVideoFrame& frame, QSize size)
{
    if (!frame.isValid())
        return {};
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    const QSize own = mapped.size();
    const bool scaled = size.isValid() && !size.isEmpty() && size != own;
    if (scaled && IsYuv(mapped.pixelFormat()) && own.width() % 2 == 0 && own.height() % 2 == 0) {
        QImage picture = ScaledYuv(mapped, size);
        mapped.unmap();
        return picture;
    }
    QImage whole;
    const bool converted = Convert(mapped, whole);
    mapped.unmap();
    if (!converted || !scaled)
        return converted ? whole : QImage();
    // libyuv's scaling of RGB loses two levels off white; these formats are rare in webcams.
    QImage picture(size, QImage::Format_RGB32);
    libyuv::ARGBScale(whole.constBits(), whole.bytesPerLine(), whole.width(), whole.height(), picture.bits(),
                      picture.bytesPerLine(), size.width(), size.height(), libyuv::kFilterBilinear);
    return picture;
}

QImage FramePictures::ScaledYuv(QVideoFrame& mapped, QSize size)
{
    // Scaled as planes (exact on flat colour, a quarter of the bytes of RGB), then converted at the new size.
    const F::PixelFormat format = mapped.pixelFormat();
    const int w = mapped.width();
    const int h = mapped.height();
    // Chroma comes in pairs: scaled to even sizes, the odd column or row cut off after.
    const int to_w = (size.width() + 1) & ~1;
    const int to_h = (size.height() + 1) & ~1;
    const std::uint8_t* y = mapped.bits(0);
    int y_stride = mapped.bytesPerLine(0);
    const std::uint8_t* u = nullptr;
    const std::uint8_t* v = nullptr;
    int uv_stride = 0;
    int chroma_rows = h / 2;
    const std::size_t own = std::size_t(w) * h;
    planes_.resize(own * 2);
    if (format == F::Format_YUYV || format == F::Format_UYVY) {
        std::uint8_t* py = planes_.data();
        std::uint8_t* pu = py + own;
        std::uint8_t* pv = pu + own / 2;
        const auto split = format == F::Format_YUYV ? libyuv::YUY2ToI422 : libyuv::UYVYToI422;
        split(mapped.bits(0), mapped.bytesPerLine(0), py, w, pu, w / 2, pv, w / 2, w, h);
        y = py;
        y_stride = w;
        u = pu;
        v = pv;
        uv_stride = w / 2;
        chroma_rows = h;
    } else if (format == F::Format_NV12 || format == F::Format_NV21) {
        std::uint8_t* first = planes_.data();
        std::uint8_t* second = first + own / 4;
        libyuv::SplitUVPlane(mapped.bits(1), mapped.bytesPerLine(1), first, w / 2, second, w / 2, w / 2, h / 2);
        u = format == F::Format_NV12 ? first : second;
        v = format == F::Format_NV12 ? second : first;
        uv_stride = w / 2;
    } else {
        const int pu = format == F::Format_YUV420P ? 1 : 2;
        u = mapped.bits(pu);
        v = mapped.bits(3 - pu);
        uv_stride = mapped.bytesPerLine(pu);
        if (mapped.bytesPerLine(3 - pu) != uv_stride)
            return {};
    }
    // The scaled frame as NV12, in one piece: its luma, then its chroma interleaved.
    const std::size_t to_own = std::size_t(to_w) * to_h;
    scaled_.resize(to_own + to_own / 2 * 2);
    std::uint8_t* sy = scaled_.data();
    std::uint8_t* su = sy + to_own;
    std::uint8_t* sv = su + to_own / 4;
    std::uint8_t* suv = sv + to_own / 4;
    libyuv::ScalePlane(y, y_stride, w, h, sy, to_w, to_w, to_h, libyuv::kFilterBilinear);
    libyuv::ScalePlane(u, uv_stride, w / 2, chroma_rows, su, to_w / 2, to_w / 2, to_h / 2, libyuv::kFilterBilinear);
    libyuv::ScalePlane(v, uv_stride, w / 2, chroma_rows, sv, to_w / 2, to_w / 2, to_h / 2, libyuv::kFilterBilinear);
    libyuv::MergeUVPlane(su, to_w / 2, sv, to_w / 2, suv, to_w, to_w / 2, to_h / 2);
    QImage picture(to_w, to_h, QImage::Format_RGB32);
    if (picture.isNull())
        return {};
    if (IsVideoRange601(mapped.surfaceFormat())) {
        const int band = RowsPerBand(to_w);
        for (int row = 0; row < to_h; row += band) {
            const int rows = std::min(band, to_h - row);
            const cv::Mat luma(rows, to_w, CV_8UC1, sy + std::size_t(row) * to_w);
            const cv::Mat chroma(rows / 2, to_w / 2, CV_8UC2, suv + std::size_t(row / 2) * to_w);
            cv::Mat to = Rows(picture, row, rows);
            cv::cvtColorTwoPlane(luma, chroma, to, cv::COLOR_YUV2BGRA_NV12);
        }
    } else {
        libyuv::NV12ToARGBMatrix(sy, to_w, suv, to_w, picture.bits(), picture.bytesPerLine(),
                                 MatrixOf(mapped.surfaceFormat()), to_w, to_h);
    }
    if (picture.size() != size)
        return picture.copy(QRect(QPoint(0, 0), size));
    return picture;
}

bool FramePictures::Convert(QVideoFrame& mapped, QImage& into)
{
    const F::PixelFormat format = mapped.pixelFormat();
    const QSize own = mapped.size();
    // Chroma comes in pairs of columns (and rows, for the 4:2:0 formats).
    if (IsYuv(format) && own.width() % 2 == 0 && own.height() % 2 == 0) {
        if (into.size() != own || into.format() != QImage::Format_RGB32)
            into = QImage(own, QImage::Format_RGB32);
        if (into.isNull())
            return false;
        return IsVideoRange601(mapped.surfaceFormat()) ? ConvertVideoRange601(mapped, into)
                                                       : ConvertByMatrix(mapped, into);
    }
    if (format == F::Format_YUV422P) {
        // Qt's own conversion of this format writes past the picture it makes.
        if (own.width() % 2 != 0)
            return false;
        if (into.size() != own || into.format() != QImage::Format_RGB32)
            into = QImage(own, QImage::Format_RGB32);
        if (into.isNull())
            return false;
        return libyuv::I422ToARGBMatrix(mapped.bits(0), mapped.bytesPerLine(0), mapped.bits(1), mapped.bytesPerLine(1),
                                        mapped.bits(2), mapped.bytesPerLine(2), into.bits(), into.bytesPerLine(),
                                        MatrixOf(mapped.surfaceFormat()), own.width(), own.height())
               == 0;
    }
    // Nor is Qt's sound on odd-sized frames of the formats above: none comes from a webcam.
    if (IsYuv(format))
        return false;
    if (format == F::Format_Jpeg) {
        QImage decoded;
        if (!decoded.loadFromData(mapped.bits(0), mapped.mappedBytes(0), "JPG"))
            return false;
        into = decoded.convertToFormat(QImage::Format_RGB32);
        return !into.isNull();
    }
    const QImage::Format rgb = F::imageFormatFromPixelFormat(format);
    if (rgb != QImage::Format_Invalid) {
        const QImage view(mapped.bits(0), own.width(), own.height(), mapped.bytesPerLine(0), rgb);
        // Never the view itself: it lives in the frame's memory.
        into = rgb == QImage::Format_RGB32 ? view.copy() : view.convertToFormat(QImage::Format_RGB32);
        return !into.isNull();
    }
    mapped.unmap();
    into = mapped.toImage().convertToFormat(QImage::Format_RGB32);
    return !into.isNull();
}

bool FramePictures::ConvertVideoRange601(QVideoFrame& mapped, QImage& into)
{
    // OpenCV's conversions are BT.601 at video range, exact to the level.
    const F::PixelFormat format = mapped.pixelFormat();
    const int width = into.width();
    const int height = into.height();
    const int band = RowsPerBand(width);
    if (format == F::Format_YUYV || format == F::Format_UYVY) {
        const int code = format == F::Format_YUYV ? cv::COLOR_YUV2BGRA_YUY2 : cv::COLOR_YUV2BGRA_UYVY;
        for (int y = 0; y < height; y += band) {
            const int rows = std::min(band, height - y);
            cv::Mat to = Rows(into, y, rows);
            cv::cvtColor(Rows(mapped, 0, y, rows, width, CV_8UC2), to, code);
        }
        return true;
    }
    const std::uint8_t* uv = mapped.bits(1);
    int uv_stride = mapped.bytesPerLine(1);
    int code = format == F::Format_NV21 ? cv::COLOR_YUV2BGRA_NV21 : cv::COLOR_YUV2BGRA_NV12;
    if (format == F::Format_YUV420P || format == F::Format_YV12) {
        // Interleaved as NV12's chroma: OpenCV takes three planes only back to back.
        const int u = format == F::Format_YUV420P ? 1 : 2;
        const int v = 3 - u;
        chroma_.resize(std::size_t(width) * (height / 2));
        libyuv::MergeUVPlane(mapped.bits(u), mapped.bytesPerLine(u), mapped.bits(v), mapped.bytesPerLine(v),
                             chroma_.data(), width, width / 2, height / 2);
        uv = chroma_.data();
        uv_stride = width;
        code = cv::COLOR_YUV2BGRA_NV12;
    }
    for (int y = 0; y < height; y += band) {
        const int rows = std::min(band, height - y);
        const cv::Mat chroma(rows / 2, width / 2, CV_8UC2, const_cast<std::uint8_t*>(uv) + std::size_t(y / 2) * uv_stride,
                             std::size_t(uv_stride));
        cv::Mat to = Rows(into, y, rows);
        cv::cvtColorTwoPlane(Rows(mapped, 0, y, rows, width, CV_8UC1), chroma, to, code);
    }
    return true;
}

bool FramePictures::ConvertByMatrix(QVideoFrame& mapped, QImage& into)
{
    const F::PixelFormat format = mapped.pixelFormat();
    const libyuv::YuvConstants* matrix = MatrixOf(mapped.surfaceFormat());
    const int width = into.width();
    const int height = into.height();
    std::uint8_t* to = into.bits();
    const int to_stride = into.bytesPerLine();
    switch (format) {
    case F::Format_YUYV:
    case F::Format_UYVY: {
        // To 4:2:2 planes first: libyuv has no matrix of choice for the packed formats.
        const int half = width / 2;
        planes_.resize(std::size_t(width) * height * 2);
        std::uint8_t* y = planes_.data();
        std::uint8_t* u = y + std::size_t(width) * height;
        std::uint8_t* v = u + std::size_t(half) * height;
        const auto split = format == F::Format_YUYV ? libyuv::YUY2ToI422 : libyuv::UYVYToI422;
        split(mapped.bits(0), mapped.bytesPerLine(0), y, width, u, half, v, half, width, height);
        return libyuv::I422ToARGBMatrix(y, width, u, half, v, half, to, to_stride, matrix, width, height) == 0;
    }
    case F::Format_NV12:
    case F::Format_NV21: {
        const auto convert = format == F::Format_NV12 ? libyuv::NV12ToARGBMatrix : libyuv::NV21ToARGBMatrix;
        return convert(mapped.bits(0), mapped.bytesPerLine(0), mapped.bits(1), mapped.bytesPerLine(1), to, to_stride,
                       matrix, width, height)
               == 0;
    }
    case F::Format_YUV420P:
    case F::Format_YV12: {
        const int u = format == F::Format_YUV420P ? 1 : 2;
        const int v = 3 - u;
        return libyuv::I420ToARGBMatrix(mapped.bits(0), mapped.bytesPerLine(0), mapped.bits(u), mapped.bytesPerLine(u),
                                        mapped.bits(v), mapped.bytesPerLine(v), to, to_stride, matrix, width, height)
               == 0;
    }
    default: return false;
    }
}
