// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <string>

// Decoding a pack picture, guarded: the header is read first, and a picture
// whose size is far beyond what its kind of picture is in this game, or a PNG
// whose chunks claim more bytes than the picture has, is refused before
// anything is decoded or allocated for it. No decode may take more memory
// than the game's largest picture needs.

// The largest size a picture of this name may have: twice each side of the
// largest picture of its kind (doll, card, background, icon, panel, eyes).
QSize LargestPictureSize(const std::string& name);

// The decoder's allocation limit in MB, set for every decode.
inline constexpr int kPictureAllocationLimitMb = 64;

// False with a short reason ("is not a picture", "is too large a picture")
// when the bytes are refused; otherwise `picture` holds the premultiplied
// ARGB picture, carrying its visible bounds (core/visible_bounds) when the
// fast reader read it. `picture` is left alone on failure.
bool DecodePackPicture(const QByteArray& bytes, const std::string& name, QImage* picture, QString* why);

// A PNG's chunk walk: true when every chunk fits in the bytes that follow it
// and no compressed text or colour-profile chunk is long enough to expand far.
// Bytes that are not a PNG pass.
bool PngChunksFit(const QByteArray& bytes);

// How far a PNG's image data may inflate past what its rows need before the
// picture counts as broken: any encoder's slack, and little to inflate.
inline constexpr int kImageDataMarginBytes = 64 * 1024;

// What Qt's reader is given of a PNG. Its text chunks are left out: the game
// never reads them, and Qt's reader keeps every one inflated, so a few
// hundred small compressed ones cost gigabytes. Only the first colour profile
// stays, as libpng reads only that one. And the image data is inflated here
// first, into a small buffer, only as far as the picture's rows need plus
// kImageDataMarginBytes: data that goes on past that is refused, where Qt's
// reader would inflate all of it (a 16 x 16 picture can carry gigabytes).
// What Qt inflates is then bounded by the rows, the margin and one profile.
// False with a reason ("is not a picture", "is too large a picture") when the
// bytes are refused. Bytes that are not a PNG come back as they are.
bool PngForQtReader(const QByteArray& bytes, QSize largest, QByteArray* for_qt, QString* why);

// One of the program's own pictures (the start picture, the lips, the
// window's icons), read from its resources by the fast reader and
// premultiplied, as the pack's are; any the fast reader leaves goes to Qt's
// reader. Null when the resource is missing or no reader can read it.
QImage DecodeProgramPicture(const QString& resource);
