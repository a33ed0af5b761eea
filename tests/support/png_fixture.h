// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QImage>

// Small PNG files made by hand, for pictures that lie about themselves.
namespace png_fixture {

// A plain picture as PNG bytes.
QByteArray Plain(int width, int height);
// A real 1 x 1 PNG whose header claims `width` x `height`: a few hundred
// bytes that a trusting decoder would allocate the full size for.
QByteArray ClaimingSize(int width, int height);
// A real small PNG with a chunk after its header whose length field says
// `claimed` while only `present` bytes of it follow.
QByteArray WithChunk(const QByteArray& type, quint32 claimed, int present);

}  // namespace png_fixture
