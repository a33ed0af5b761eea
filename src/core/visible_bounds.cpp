// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/visible_bounds.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>

// The text names the pixels it was found on by their cache key: a copy whose
// pixels changed has a key of its own, so its inherited text is not believed.
void CarryVisibleBounds(QImage& picture, QRect bounds)
{
    if (picture.isNull())
        return;
    picture.setText(QString::fromLatin1(kVisibleBoundsKey), QStringLiteral("%1 %2 %3 %4 %5")
                                                                 .arg(picture.cacheKey())
                                                                 .arg(bounds.x())
                                                                 .arg(bounds.y())
                                                                 .arg(bounds.width())
                                                                 .arg(bounds.height()));
}

std::optional<QRect> CarriedVisibleBounds(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QStringList words = picture.text(QString::fromLatin1(kVisibleBoundsKey)).split(QLatin1Char(' '));
    if (words.size() != 5 || words[0].toLongLong() != picture.cacheKey())
        return std::nullopt;
    const QRect bounds(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    if (!bounds.isEmpty() && !picture.rect().contains(bounds))
        return std::nullopt;
    return bounds;
}

namespace {

void FreePixels(void* pixels)
{
    std::free(pixels);
}

}  // namespace

QImage VisiblePartOf(const QImage& picture)
{
    const std::optional<QRect> bounds = CarriedVisibleBounds(picture);
    if (!bounds || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture;
    if (qint64(bounds->width()) * bounds->height() * 4 > qint64(picture.width()) * picture.height() * 3)
        return picture;
    QImage part = bounds->isEmpty() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : picture.copy(*bounds);
    if (part.isNull())
        return picture;
    if (bounds->isEmpty())
        part.fill(Qt::transparent);
    part.setText(QString::fromLatin1(kVisibleBoundsKey), QString());
    part.setText(QString::fromLatin1(kWholePictureKey), QStringLiteral("%1 %2 %3 %4 %5 %6")
                                                            .arg(part.cacheKey())
                                                            .arg(bounds->x())
                                                            .arg(bounds->y())
                                                            .arg(picture.width())
                                                            .arg(picture.height())
                                                            .arg(bounds->isEmpty() ? 0 : 1));
    return part;
}

QImage WholePictureOf(const QImage& part)
{
    if (part.isNull())
        return part;
    const QStringList words = part.text(QString::fromLatin1(kWholePictureKey)).split(QLatin1Char(' '));
    if (words.size() != 6 || words[0].toLongLong() != part.cacheKey())
        return part;
    const QPoint at(words[1].toInt(), words[2].toInt());
    const QSize size(words[3].toInt(), words[4].toInt());
    const bool any_visible = words[5] == QLatin1String("1");
    const QRect bounds = any_visible ? QRect(at, part.size()) : QRect();
    if (size.isEmpty() || (any_visible && !QRect(QPoint(), size).contains(bounds)))
        return part;
    // Zeroed memory is the transparent premultiplied pixel; a fresh large
    // block comes zeroed from the system without being written.
    const qsizetype line = qsizetype(size.width()) * 4;
    auto* pixels = static_cast<uchar*>(std::calloc(size_t(line) * size_t(size.height()), 1));
    if (!pixels)
        return part;
    QImage whole(pixels, size.width(), size.height(), line, QImage::Format_ARGB32_Premultiplied, FreePixels, pixels);
    for (int y = 0; any_visible && y < part.height(); ++y)
        std::memcpy(pixels + (at.y() + y) * line + qsizetype(at.x()) * 4, part.constScanLine(y),
                    size_t(part.width()) * 4);
    CarryVisibleBounds(whole, bounds);
    return whole;
}
