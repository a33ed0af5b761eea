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

// A doll-size picture is mostly transparent: kept between uses, only its
// visible part is worth its memory. The part carries where it lies in the
// whole picture and the whole picture's size, read the same way.
inline constexpr char kWholePictureKey[] = "curlywink-whole";

// The visible part of a premultiplied picture that carries its bounds, when
// that part is at most three quarters of it; else the picture as it is.
QImage VisiblePartOf(const QImage& picture);
// The whole picture again, transparent around its part and carrying its
// visible bounds, pixel for pixel the picture the part was taken from; any
// other picture comes back as it is.
QImage WholePictureOf(const QImage& part);
