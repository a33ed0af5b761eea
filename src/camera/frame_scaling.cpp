// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "camera/frame_scaling.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

void DrawScaledCameraFrame(QImage& canvas, const QRect& target, const QImage& frame, bool mirrored)
{
    if (frame.isNull() || canvas.isNull() || target.isEmpty())
        return;
    // On the calling thread alone: spread over OpenCV's threads a 1080p frame
    // is 2 ms sooner, but a preview then costs half as much CPU again (25 ->
    // 37 % of a core at 30 fps), and 7 ms a frame is well within one frame.
    struct OneThread {
        int was = cv::getNumThreads();
        OneThread() { cv::setNumThreads(1); }
        ~OneThread() { cv::setNumThreads(was); }
    } one_thread;
    if (canvas.format() != QImage::Format_RGB32)
        canvas = canvas.convertToFormat(QImage::Format_RGB32);
    const QImage source = frame.format() == QImage::Format_RGB32 ? frame : frame.convertToFormat(QImage::Format_RGB32);
    const cv::Mat from(source.height(), source.width(), CV_8UC4, const_cast<uchar*>(source.constBits()),
                       size_t(source.bytesPerLine()));
    cv::Mat whole(canvas.height(), canvas.width(), CV_8UC4, canvas.bits(), size_t(canvas.bytesPerLine()));
    const QRect shown = target & canvas.rect();
    if (shown == target) {
        cv::Mat into = whole(cv::Rect(target.x(), target.y(), target.width(), target.height()));
        // A frame scaled already (by the camera, on its thread) is only copied, mirrored on the way.
        if (from.size() == into.size()) {
            if (mirrored)
                cv::flip(from, into, 1);
            else
                from.copyTo(into);
            return;
        }
        cv::resize(from, into, into.size(), 0, 0, cv::INTER_LINEAR);
        if (mirrored)
            cv::flip(into, into, 1);
        return;
    }
    // A target reaching past the canvas: scaled whole, then the part that shows copied in.
    if (shown.isEmpty())
        return;
    cv::Mat scaled;
    cv::resize(from, scaled, cv::Size(target.width(), target.height()), 0, 0, cv::INTER_LINEAR);
    if (mirrored)
        cv::flip(scaled, scaled, 1);
    const QRect part = shown.translated(-target.topLeft());
    scaled(cv::Rect(part.x(), part.y(), part.width(), part.height()))
        .copyTo(whole(cv::Rect(shown.x(), shown.y(), shown.width(), shown.height())));
}
