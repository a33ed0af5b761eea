// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// One picture's bytes through the guard and the decoder; what passes is never
// larger than its kind allows and keeps no text (Qt's reader would hold every
// text chunk inflated), and what the fast PNG reader reads is what Qt's own
// reader reads of the same file without its text.
#include "assets/picture_decoding.h"
#include "assets/png_decoding.h"
#include "core/visible_bounds.h"
#include "effects/image_effects.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool png = bytes.startsWith(QByteArrayLiteral("\x89PNG\r\n\x1a\n"));
    for (const char* name : {"hair_007_big", "background_001", "about_icon_001"}) {
        QImage picture;
        QString why;
        if (!DecodePackPicture(bytes, name, &picture, &why))
            continue;
        const QSize largest = LargestPictureSize(name);
        // The game's own note of the visible pixels is the only text it keeps.
        QStringList text = picture.textKeys();
        text.removeAll(QString::fromLatin1(kVisibleBoundsKey));
        if (picture.width() > largest.width() || picture.height() > largest.height() || (png && !text.isEmpty()))
            __builtin_trap();
        // And it says where the visible pixels are.
        if (const std::optional<QRect> carried = CarriedVisibleBounds(picture);
            carried && *carried != VisiblePixelBounds(picture))
            __builtin_trap();
    }
    const QSize largest = LargestPictureSize("hair_007_big");
    const QImage plain = DecodePlainPng(bytes, largest);
    QByteArray for_qt;
    QString why;
    if (!plain.isNull() && PngForQtReader(bytes, largest, &for_qt, &why)) {
        QBuffer buffer;
        buffer.setData(for_qt);
        buffer.open(QIODevice::ReadOnly);
        QImage by_qt;
        if (!QImageReader(&buffer).read(&by_qt)
            || by_qt.convertToFormat(QImage::Format_ARGB32_Premultiplied) != plain)
            __builtin_trap();
    }
    return 0;
}
