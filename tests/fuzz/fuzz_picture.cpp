// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// One picture's bytes through the guard and the decoder; what passes is never
// larger than its kind allows, and what the fast PNG reader reads is what
// Qt's own reader reads.
#include "assets/picture_decoding.h"
#include "assets/png_decoding.h"

#include <QBuffer>
#include <QImageReader>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const char* name : {"hair_007_big", "background_001", "about_icon_001"}) {
        QImage picture;
        QString why;
        if (!DecodePackPicture(bytes, name, &picture, &why))
            continue;
        const QSize largest = LargestPictureSize(name);
        if (picture.width() > largest.width() || picture.height() > largest.height())
            __builtin_trap();
    }
    const QImage plain = DecodePlainPng(bytes, LargestPictureSize("hair_007_big"));
    if (!plain.isNull()) {
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage by_qt;
        if (!QImageReader(&buffer).read(&by_qt)
            || by_qt.convertToFormat(QImage::Format_ARGB32_Premultiplied) != plain)
            __builtin_trap();
    }
    return 0;
}
