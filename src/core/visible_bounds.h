// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

#include <optional>

// The rectangle of a picture's visible pixels, found once when the picture
// is decoded and carried with it, so a doll layer that wears it at a tap need
// not look at every pixel again. It travels with every copy of the picture
// that shares its pixels; a picture changed since (a coloured or scaled
// copy, a crop, a drawn-on one) no longer shares them and carries none.

// The key of the picture's text that holds the bounds.
inline constexpr char kVisibleBoundsKey[] = "curlywink-visible";

void CarryVisibleBounds(QImage& picture, QRect bounds);
std::optional<QRect> CarriedVisibleBounds(const QImage& picture);
