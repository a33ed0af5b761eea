// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/visible_bounds.h"

#include "core/picture_buffers.h"

#include <QStringList>

#include <cstring>

// The text names the pixels it was found on by their cache key: a copy whose
// pixels changed has a key of its own, so its inherited text is not believed.
void CarryVisibleBounds(QImage& picture, QRect bounds)
{
    // A null picture has no pixels a key could name, so it gets no text.
    if (picture.isNull())
        return;
    picture.setText(QString::fromLatin1(kVisibleBoundsKey), QStringLiteral("%1 %2 %3 %4 %5")
                                                                 .arg(picture.cacheKey())
                                                                 .arg(bounds.x())
                                                                 .arg(bounds.y())
                                                                 .arg(bounds.width())
                                                                 .arg(bounds.height()));
}

// Believes the text only when it has five words and the first is the picture's present cache key.
// Nullopt means the bounds are not known; an empty rectangle is a real answer, a picture with
// nothing visible.
std::optional<QRect> CarriedVisibleBounds(const QImage& picture)
{
    if (picture.isNull())
        return std::nullopt;
    const QStringList words = picture.text(QString::fromLatin1(kVisibleBoundsKey)).split(QLatin1Char(' '));
    if (words.size() != 5 || words[0].toLongLong() != picture.cacheKey())
        return std::nullopt;
    const QRect bounds(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
    // Bounds reaching outside the picture are refused here, because VisiblePartOf copies rows by
    // them without a test of its own.
    if (!bounds.isEmpty() && !picture.rect().contains(bounds))
        return std::nullopt;
    return bounds;
}

QImage VisiblePartOf(const QImage& picture)
{
    const std::optional<QRect> bounds = CarriedVisibleBounds(picture);
    // The row copy below counts four bytes to a pixel, so another format is handed back whole.
    if (!bounds || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture;
    // Width times height is compared as 4 * part > 3 * whole, in 64 bits so large sizes do not
    // overflow. In a 1000 x 1000 picture, bounds of 800 x 900 are cut out (2,880,000 against
    // 3,000,000), while 800 x 950 are not (3,040,000).
    if (qint64(bounds->width()) * bounds->height() * 4 > qint64(picture.width()) * picture.height() * 3)
        return picture;
    // Empty bounds still get one transparent pixel: an image of no size is null and could not
    // carry the text that describes the whole.
    QImage part = PictureBufferPool::Shared().NewPicture(bounds->isEmpty() ? QSize(1, 1) : bounds->size(),
                                                         QImage::Format_ARGB32_Premultiplied);
    if (part.isNull())
        return picture;
    if (bounds->isEmpty())
        part.fill(Qt::transparent);
    for (int y = 0; !bounds->isEmpty() && y < part.height(); ++y)
        std::memcpy(part.scanLine(y), picture.constScanLine(bounds->y() + y) + qsizetype(bounds->x()) * 4,
                    size_t(part.width()) * 4);
    part.setDotsPerMeterX(picture.dotsPerMeterX());
    part.setDotsPerMeterY(picture.dotsPerMeterY());
    part.setDevicePixelRatio(picture.devicePixelRatio());
    for (const QString& key : picture.textKeys())
        part.setText(key, picture.text(key));
    // The loop above also copied the bounds text, which speaks of the whole picture's pixels; it
    // is blanked for the part.
    part.setText(QString::fromLatin1(kVisibleBoundsKey), QString());
    // Written after the pixels, because altering an image changes its cache key. The words are
    // key, x, y, whole width, whole height and whether anything is visible.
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
    // A picture without this text, or one altered since it was cut, fails here and is returned
    // untouched.
    if (words.size() != 6 || words[0].toLongLong() != part.cacheKey())
        return part;
    const QPoint at(words[1].toInt(), words[2].toInt());
    const QSize size(words[3].toInt(), words[4].toInt());
    const bool any_visible = words[5] == QLatin1String("1");
    const QRect bounds = any_visible ? QRect(at, part.size()) : QRect();
    // The rows written below must lie inside the new buffer, so a part that does not fit the
    // stated size is refused.
    if (size.isEmpty() || (any_visible && !QRect(QPoint(), size).contains(bounds)))
        return part;
    // Zero is the transparent premultiplied pixel. The buffer is a reused
    // one, warm from the last picture: the rows of the part are written over,
    // the rest given back to the system, so the picture holds only the rows
    // it shows.
    QImage whole = PictureBufferPool::Shared().NewPicture(size, QImage::Format_ARGB32_Premultiplied);
    if (whole.isNull())
        return part;
    const qsizetype line = whole.bytesPerLine();
    const qsizetype end = line * size.height();
    if (!any_visible) {
        PictureBufferPool::Clear(whole, 0, end);
    } else {
        PictureBufferPool::Clear(whole, 0, line * bounds.top());
        // QRect's bottom is the last row inside it: a part at top 100 and 50 high has bottom 149,
        // and clearing goes on from row 150.
        PictureBufferPool::Clear(whole, line * (bounds.bottom() + 1), end);
        uchar* const pixels = whole.bits();
        const size_t left = size_t(bounds.left()) * 4;
        const size_t middle = size_t(bounds.width()) * 4;
        for (int y = bounds.top(); y <= bounds.bottom(); ++y) {
            uchar* const row = pixels + y * line;
            std::memset(row, 0, left);
            std::memcpy(row + left, part.constScanLine(y - bounds.top()), middle);
            // Counted from bytesPerLine, so any padding at the row's end is cleared too.
            std::memset(row + left + middle, 0, size_t(line) - left - middle);
        }
    }
    // Only now are the pixels final, so the key stored with the bounds is the one a reader will
    // compare.
    CarryVisibleBounds(whole, bounds);
    return whole;
}
