// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The pack's pictures are all plain 8-bit RGBA PNGs, and Qt's reader spends
// most of its time in zlib: the start background (1820 × 1024) takes it about
// 25 ms, libdeflate inflates the same picture in 1.3 ms. This reads exactly
// that kind of PNG, 8-bit RGB or RGBA without interlacing and without chunks
// that change the colours (a transparent colour, gamma, colour profiles),
// checking every chunk's CRC and the zlib checksum. Anything else, and
// anything it finds broken, it leaves to Qt's reader: it answers null, so a
// picture it cannot read is decoded exactly as before.
//
// The picture comes back premultiplied, as the game keeps its pictures, with
// the same pixels and resolution as Qt's reader and conversion would give,
// never larger than `largest` on either side. `visible`, when given, gets the
// rectangle of its pixels that are not fully transparent (empty when none is),
// found on the way.
QImage DecodePlainPng(const QByteArray& bytes, QSize largest, QRect* visible = nullptr);
