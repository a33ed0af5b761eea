// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/frame_pictures.h"

#include "camera/two_to_three.h"

#include <libyuv/convert.h>
#include <libyuv/convert_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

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

// OpenCV spreads a resize over its thread pool, whose threads then spin
// after every frame; a call nested in a loop of one runs on this thread alone.
// (OpenCV marks the nesting for the whole process: another thread's OpenCV
// call in that millisecond also stays on its own thread.)
template <class Work>
void OnThisThreadAlone(Work&& work)
{
    cv::parallel_for_(cv::Range(0, 1), [&](const cv::Range&) { work(); });
}

constexpr const char* kMirroredKey = "curlywink-mirrored";

cv::Mat Rows(QImage& picture, int first, int count)
{
    return cv::Mat(count, picture.width(), CV_8UC4, picture.bits() + std::size_t(first) * picture.bytesPerLine(),
                   std::size_t(picture.bytesPerLine()));
}

}  // namespace

// The frame's planes as NV12 (NV21 keeps its order) at its own size,
// mirrored when asked, made half as large again band by band only as it is
// drawn: a quarter of the picture's bytes cross from the converter's thread.
class Nv12Frame final : public LivePicture {
public:
    // The converter's thread, while no one else holds it.
    void Fill(QVideoFrame& mapped, bool mirrored, std::vector<std::uint8_t>& scratch);

    QSize Size() const override { return {w_ * 3 / 2, h_ * 3 / 2}; }
    bool Mirrored() const override { return mirrored_; }
    void MakeInto(uchar* rows, qsizetype stride) const override;
    QImage Picture() const override;

private:
    std::vector<std::uint8_t> planes_;
    int w_ = 0;
    int h_ = 0;
    bool mirrored_ = false;
    bool vu_ = false;
    bool video_range_601_ = true;
    const libyuv::YuvConstants* matrix_ = nullptr;
    mutable TwoToThreeBands bands_;
    mutable QImage picture_;  // made the first time it is asked for
};

QImage FramePictures::Picture(const QVideoFrame& frame, QSize size, bool mirrored)
{
    if (!frame.isValid())
        return {};
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    const QSize own = mapped.size();
    if (!size.isValid() || size.isEmpty())
        size = own;
    QImage picture;
    if (IsYuv(mapped.pixelFormat()) && own.width() % 2 == 0 && own.height() % 2 == 0 && (size != own || mirrored)) {
        picture = TakePicture(size);
        const bool done = ScaledYuv(mapped, picture, mirrored);
        mapped.unmap();
        if (!done)
            return {};
    } else {
        QImage whole = TakePicture(own);
        const bool converted = Convert(mapped, whole);
        if (mapped.isMapped())
            mapped.unmap();
        if (!converted || whole.isNull())
            return {};
        if (mirrored) {
            QImage flipped = TakePicture(own);
            if (flipped.isNull())
                return {};
            libyuv::ARGBMirror(whole.constBits(), whole.bytesPerLine(), flipped.bits(), flipped.bytesPerLine(),
                               own.width(), own.height());
            KeepPicture(whole);
            whole = std::move(flipped);
        }
        if (size == own) {
            picture = std::move(whole);
        } else {
            // libyuv's scaling of RGB loses two levels off white; these formats are rare in webcams.
            picture = TakePicture(size);
            if (picture.isNull())
                return {};
            libyuv::ARGBScale(whole.constBits(), whole.bytesPerLine(), whole.width(), whole.height(), picture.bits(),
                              picture.bytesPerLine(), size.width(), size.height(), libyuv::kFilterBilinear);
            KeepPicture(whole);
        }
    }
    picture.setText(QString::fromLatin1(kMirroredKey), mirrored ? QStringLiteral("1") : QString());
    KeepPicture(picture);
    return picture;
}

QImage FramePictures::TakePicture(QSize size)
{
    for (QImage& kept : pictures_)
        if (kept.size() == size && kept.format() == QImage::Format_RGB32 && kept.isDetached()) {
            // The game's thread let it go: what it did with it comes before what is written now.
            std::atomic_thread_fence(std::memory_order_acquire);
            return std::exchange(kept, QImage());
        }
    return QImage(size, QImage::Format_RGB32);
}

void FramePictures::KeepPicture(const QImage& picture)
{
    if (picture.isNull())
        return;
    // In an empty place, else in place of one still held elsewhere (that holder keeps it alive).
    for (QImage& kept : pictures_)
        if (kept.isNull()) {
            kept = picture;
            return;
        }
    for (QImage& kept : pictures_)
        if (!kept.isDetached() || kept.size() != picture.size()) {
            kept = picture;
            return;
        }
}

bool FramePictures::ScaledYuv(QVideoFrame& mapped, QImage& into, bool mirrored)
{
    if (into.isNull())
        return false;
    if (const auto live = TwoToThree(mapped, into.size())) {
        live->Fill(mapped, mirrored, planes_);
        live->MakeInto(into.bits(), into.bytesPerLine());
        return true;
    }
    // As NV12 (NV21 keeps its order) at the frame's own size, mirrored there
    // (a quarter of the bytes of RGB), scaled as planes (exact on flat
    // colour) and converted at the new size.
    const F::PixelFormat format = mapped.pixelFormat();
    const int w = mapped.width();
    const int h = mapped.height();
    const std::size_t own = std::size_t(w) * h;
    const std::uint8_t* y = mapped.bits(0);
    int y_stride = mapped.bytesPerLine(0);
    const std::uint8_t* uv = nullptr;
    int uv_stride = w;
    if (format == F::Format_YUYV || format == F::Format_UYVY) {
        planes_.resize(own + own / 2);
        const auto to_nv12 = format == F::Format_YUYV ? libyuv::YUY2ToNV12 : libyuv::UYVYToNV12;
        to_nv12(mapped.bits(0), mapped.bytesPerLine(0), planes_.data(), w, planes_.data() + own, w, w, h);
        y = planes_.data();
        y_stride = w;
        uv = planes_.data() + own;
    } else if (format == F::Format_NV12 || format == F::Format_NV21) {
        uv = mapped.bits(1);
        uv_stride = mapped.bytesPerLine(1);
    } else {
        const int u = format == F::Format_YUV420P ? 1 : 2;
        planes_.resize(own / 2);
        libyuv::MergeUVPlane(mapped.bits(u), mapped.bytesPerLine(u), mapped.bits(3 - u), mapped.bytesPerLine(3 - u),
                             planes_.data(), w, w / 2, h / 2);
        uv = planes_.data();
    }
    if (mirrored) {
        source_.resize(own + own / 2);
        libyuv::NV12Mirror(y, y_stride, uv, uv_stride, source_.data(), w, source_.data() + own, w, w, h);
        y = source_.data();
        y_stride = w;
        uv = source_.data() + own;
        uv_stride = w;
    }
    // Chroma comes in pairs: scaled to even sizes, the odd column or row cut off after.
    const int to_w = (into.width() + 1) & ~1;
    const int to_h = (into.height() + 1) & ~1;
    if (to_w != w || to_h != h) {
        const std::size_t to_own = std::size_t(to_w) * to_h;
        scaled_.resize(to_own + to_own / 2);
        std::uint8_t* sy = scaled_.data();
        std::uint8_t* suv = sy + to_own;
        OnThisThreadAlone([&] {
            cv::Mat luma(to_h, to_w, CV_8UC1, sy);
            cv::Mat chroma(to_h / 2, to_w / 2, CV_8UC2, suv);
            cv::resize(cv::Mat(h, w, CV_8UC1, const_cast<std::uint8_t*>(y), std::size_t(y_stride)), luma, luma.size(),
                       0, 0, cv::INTER_LINEAR);
            cv::resize(cv::Mat(h / 2, w / 2, CV_8UC2, const_cast<std::uint8_t*>(uv), std::size_t(uv_stride)), chroma,
                       chroma.size(), 0, 0, cv::INTER_LINEAR);
        });
        y = sy;
        y_stride = to_w;
        uv = suv;
        uv_stride = to_w;
    }
    const bool odd = into.width() != to_w || into.height() != to_h;
    if (odd && (odd_.width() != to_w || odd_.height() != to_h))
        odd_ = QImage(to_w, to_h, QImage::Format_RGB32);
    QImage& to = odd ? odd_ : into;
    if (to.isNull())
        return false;
    const bool vu = format == F::Format_NV21;
    if (IsVideoRange601(mapped.surfaceFormat())) {
        const int band = RowsPerBand(to_w);
        for (int row = 0; row < to_h; row += band) {
            const int rows = std::min(band, to_h - row);
            const cv::Mat luma(rows, to_w, CV_8UC1, const_cast<std::uint8_t*>(y) + std::size_t(row) * y_stride,
                               std::size_t(y_stride));
            const cv::Mat chroma(rows / 2, to_w / 2, CV_8UC2,
                                 const_cast<std::uint8_t*>(uv) + std::size_t(row / 2) * uv_stride,
                                 std::size_t(uv_stride));
            cv::Mat rgb = Rows(to, row, rows);
            cv::cvtColorTwoPlane(luma, chroma, rgb, vu ? cv::COLOR_YUV2BGRA_NV21 : cv::COLOR_YUV2BGRA_NV12);
        }
    } else {
        const auto convert = vu ? libyuv::NV21ToARGBMatrix : libyuv::NV12ToARGBMatrix;
        convert(y, y_stride, uv, uv_stride, to.bits(), to.bytesPerLine(), MatrixOf(mapped.surfaceFormat()), to_w, to_h);
    }
    if (odd) {
        // Mirrored, the odd column cut off is the frame's left one, now on the left.
        const std::size_t skip = mirrored ? std::size_t(to_w - into.width()) * 4 : 0;
        const std::size_t row_bytes = std::size_t(into.width()) * 4;
        for (int row = 0; row < into.height(); ++row)
            std::memcpy(into.scanLine(row), odd_.constScanLine(row) + skip, row_bytes);
    }
    return true;
}

void Nv12Frame::Fill(QVideoFrame& mapped, bool mirrored, std::vector<std::uint8_t>& scratch)
{
    const F::PixelFormat format = mapped.pixelFormat();
    w_ = mapped.width();
    h_ = mapped.height();
    mirrored_ = mirrored;
    vu_ = format == F::Format_NV21;
    video_range_601_ = IsVideoRange601(mapped.surfaceFormat());
    matrix_ = MatrixOf(mapped.surfaceFormat());
    picture_ = QImage();
    const int w = w_;
    const int h = h_;
    const std::size_t own = std::size_t(w) * h;
    planes_.resize(own + own / 2);
    std::uint8_t* to_y = planes_.data();
    std::uint8_t* to_uv = to_y + own;
    // A few rows at a time through scratch that stays in the core's cache, mirrored from there.
    constexpr int kRows = 16;
    const std::size_t band = std::size_t(w) * kRows;
    scratch.resize(band + band / 2);
    for (int row = 0; row < h; row += kRows) {
        const int rows = std::min(kRows, h - row);
        std::uint8_t* y = to_y + std::size_t(row) * w;
        std::uint8_t* uv = to_uv + std::size_t(row / 2) * w;
        const std::uint8_t* from_y = mapped.bits(0) + std::size_t(row) * mapped.bytesPerLine(0);
        int from_y_stride = mapped.bytesPerLine(0);
        const std::uint8_t* from_uv = nullptr;
        int from_uv_stride = w;
        if (format == F::Format_YUYV || format == F::Format_UYVY) {
            const auto to_nv12 = format == F::Format_YUYV ? libyuv::YUY2ToNV12 : libyuv::UYVYToNV12;
            if (!mirrored) {
                to_nv12(from_y, from_y_stride, y, w, uv, w, w, rows);
                continue;
            }
            to_nv12(from_y, from_y_stride, scratch.data(), w, scratch.data() + band, w, w, rows);
            from_y = scratch.data();
            from_y_stride = w;
            from_uv = scratch.data() + band;
        } else if (format == F::Format_NV12 || format == F::Format_NV21) {
            from_uv_stride = mapped.bytesPerLine(1);
            from_uv = mapped.bits(1) + std::size_t(row / 2) * from_uv_stride;
        } else {
            const int u = format == F::Format_YUV420P ? 1 : 2;
            const auto chroma_rows = [&](int plane) {
                return mapped.bits(plane) + std::size_t(row / 2) * mapped.bytesPerLine(plane);
            };
            std::uint8_t* merged = mirrored ? scratch.data() + band : uv;
            libyuv::MergeUVPlane(chroma_rows(u), mapped.bytesPerLine(u), chroma_rows(3 - u), mapped.bytesPerLine(3 - u),
                                 merged, w, w / 2, rows / 2);
            if (!mirrored) {
                libyuv::CopyPlane(from_y, from_y_stride, y, w, w, rows);
                continue;
            }
            from_uv = merged;
        }
        if (mirrored) {
            libyuv::NV12Mirror(from_y, from_y_stride, from_uv, from_uv_stride, y, w, uv, w, w, rows);
        } else {
            libyuv::CopyPlane(from_y, from_y_stride, y, w, w, rows);
            libyuv::CopyPlane(from_uv, from_uv_stride, uv, w, w, rows / 2);
        }
    }
}

void Nv12Frame::MakeInto(uchar* rows, qsizetype stride) const
{
    const int to_w = w_ * 3 / 2;
    const int to_h = h_ * 3 / 2;
    const std::uint8_t* y = planes_.data();
    const std::uint8_t* uv = y + std::size_t(w_) * h_;
    constexpr int kBand = TwoToThreeBands::kBand;
    for (int row = 0; row < to_h; row += kBand) {
        const int band = std::min(kBand, to_h - row);
        bands_.Scale(y, w_, uv, w_, w_, h_, row, band);
        std::uint8_t* to = rows + std::size_t(row) * std::size_t(stride);
        if (video_range_601_) {
            const cv::Mat luma(band, to_w, CV_8UC1, const_cast<std::uint8_t*>(bands_.Luma()));
            const cv::Mat chroma(band / 2, to_w / 2, CV_8UC2, const_cast<std::uint8_t*>(bands_.Chroma()));
            cv::Mat rgb(band, to_w, CV_8UC4, to, std::size_t(stride));
            cv::cvtColorTwoPlane(luma, chroma, rgb, vu_ ? cv::COLOR_YUV2BGRA_NV21 : cv::COLOR_YUV2BGRA_NV12);
        } else {
            const auto convert = vu_ ? libyuv::NV21ToARGBMatrix : libyuv::NV12ToARGBMatrix;
            convert(bands_.Luma(), to_w, bands_.Chroma(), to_w, to, int(stride), matrix_, to_w, band);
        }
    }
}

QImage Nv12Frame::Picture() const
{
    if (picture_.isNull()) {
        QImage picture(Size(), QImage::Format_RGB32);
        if (picture.isNull())
            return {};
        MakeInto(picture.bits(), picture.bytesPerLine());
        picture.setText(QString::fromLatin1(kMirroredKey), mirrored_ ? QStringLiteral("1") : QString());
        picture_ = picture;
    }
    return picture_;
}

std::shared_ptr<Nv12Frame> FramePictures::TwoToThree(QVideoFrame& mapped, QSize size)
{
    const QSize own = mapped.size();
    if (!IsYuv(mapped.pixelFormat()) || !TwoToThreeAtHand() || own.width() % 4 != 0 || own.height() % 4 != 0
        || size.width() * 2 != own.width() * 3 || size.height() * 2 != own.height() * 3)
        return {};
    // One that only this pool holds any more (the game's thread let it go:
    // what it did with it comes before what is written now), else a new one.
    for (std::shared_ptr<Nv12Frame>& kept : live_)
        if (kept && kept.use_count() == 1) {
            std::atomic_thread_fence(std::memory_order_acquire);
            return kept;
        }
    // Kept in an empty place, else in place of one still held (its holder keeps it alive).
    auto made = std::make_shared<Nv12Frame>();
    auto place = std::find(std::begin(live_), std::end(live_), nullptr);
    *(place != std::end(live_) ? place : std::begin(live_)) = made;
    return made;
}

CameraFrame FramePictures::Frame(const QVideoFrame& frame, QSize size, bool mirrored)
{
    if (!frame.isValid())
        return {};
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    if (const auto live = TwoToThree(mapped, size)) {
        live->Fill(mapped, mirrored, planes_);
        return CameraFrame(std::shared_ptr<const LivePicture>(live));
    }
    mapped.unmap();
    return Picture(frame, size, mirrored);
}

bool IsMirroredPicture(const QImage& picture)
{
    return picture.text(QString::fromLatin1(kMirroredKey)) == QLatin1String("1");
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
        // Never the view itself: it lives in the frame's memory. Copied into
        // the picture at hand when it fits, so a preview makes no new one.
        if (rgb == QImage::Format_RGB32 && into.size() == own && into.format() == QImage::Format_RGB32) {
            const std::size_t row_bytes = std::size_t(own.width()) * 4;
            for (int y = 0; y < own.height(); ++y)
                std::memcpy(into.scanLine(y), view.constScanLine(y), row_bytes);
            return true;
        }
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
        const cv::Mat chroma(rows / 2, width / 2, CV_8UC2,
                             const_cast<std::uint8_t*>(uv) + std::size_t(y / 2) * uv_stride, std::size_t(uv_stride));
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
