// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/visible_bounds.h"

#include <QStringList>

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
