// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/decoded_picture_cache.h"

QImage DecodedPictureCache::Find(const std::string& name)
{
    const QImage* kept = pictures_.object(QByteArray::fromStdString(name));
    return kept ? *kept : QImage();
}

void DecodedPictureCache::Keep(const std::string& name, const QImage& picture)
{
    if (picture.isNull() || Contains(name))
        return;
    // Larger than the whole budget, it is let go at once.
    pictures_.insert(QByteArray::fromStdString(name), new QImage(picture), picture.sizeInBytes());
}
