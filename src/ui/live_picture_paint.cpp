// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/live_picture_paint.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegion>

#include <cmath>

namespace {

// The device's pixels `pixels` land on, when the picture can be written
// there directly; null otherwise.
//
// Why writing behind the painter's back is safe here: Qt's raster engine
// draws every call into its image at once (nothing is queued), so what was
// drawn before is in the image now and what comes after is drawn over what
// we write, as if the picture had been blitted. An opaque RGB32 picture drawn
// 1:1 at full opacity with SourceOver is exactly a copy of its pixels, into
// RGB32 or premultiplied ARGB alike (its alpha is 255). So only then, and
// only where every pixel we write is inside the clip, the system's (the
// repainted region of the window) and the painter's own: never a pixel the
// painter itself would not have touched.
QImage* DirectTarget(QPainter& painter, const QRect& pixels, QRect* at)
{
    QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return nullptr;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    if ((image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        || image->devicePixelRatio() != 1.0 || !image->isDetached())
        return nullptr;
    if (painter.opacity() < 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return nullptr;
    // From the painter's coordinates to the image's: a whole-pixel shift (a
    // widget's place in its window), nothing else.
    const QTransform& to_device = painter.deviceTransform();
    if (to_device.type() > QTransform::TxTranslate || to_device.dx() != std::round(to_device.dx())
        || to_device.dy() != std::round(to_device.dy()))
        return nullptr;
    if (painter.hasClipping() && !QRegion(pixels).subtracted(painter.clipRegion()).isEmpty())
        return nullptr;
    const QRect rect = pixels.translated(int(to_device.dx()), int(to_device.dy()));
    if (!image->rect().contains(rect))
        return nullptr;
    const QRegion system = engine->systemClip();
    if (!system.isEmpty() && !QRegion(rect).subtracted(system).isEmpty())
        return nullptr;
    *at = rect;
    return image;
}

}  // namespace

void DrawLivePicture(QPainter& painter, const LivePicture& picture, const QRect& pixels)
{
    if (pixels.isEmpty())
        return;
    if (pixels.size() == picture.Size()) {
        QRect at;
        if (QImage* image = DirectTarget(painter, pixels, &at)) {
            const qsizetype stride = image->bytesPerLine();
            picture.MakeInto(image->bits() + at.top() * stride + at.left() * 4, stride);
            return;
        }
        painter.drawImage(pixels.topLeft(), picture.Picture());
        return;
    }
    painter.drawImage(QRectF(pixels), picture.Picture());
}
