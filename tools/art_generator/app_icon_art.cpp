// SPDX-FileCopyrightText: 2026 Tavenkor
// SPDX-License-Identifier: GPL-3.0-or-later

// The game's own icon for the desktop's menus and docks: a curly-haired doll
// giving a wink on a pastel tile. Each size is drawn on its own pixel grid
// with the detail it can carry (the small ones keep only the shapes that read
// at a glance), so none is a scaled copy of another.
#include "art_kit.h"
#include "families.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <vector>

namespace art {
namespace {

const QColor hair_colour(0xC9, 0x7B, 0x4A);
const QColor skin_colour(0xFD, 0xDA, 0xC0);

enum class Detail { tiny, small, full };

Detail DetailFor(int size)
{
    if (size <= 24)
        return Detail::tiny;
    if (size <= 48)
        return Detail::small;
    return Detail::full;
}

// The curls around the face, in the 64-unit design grid: a crown over the
// head and ringlets down both sides. Fewer, fatter curls at the small sizes.
QPainterPath Curls(Detail detail)
{
    QPainterPath hair;
    const QPointF head(32, 33);
    const int crown = detail == Detail::tiny ? 5 : detail == Detail::small ? 7 : 9;
    const double curl = detail == Detail::tiny ? 7.0 : detail == Detail::small ? 7.0 : 6.0;
    for (int i = 0; i < crown; ++i) {
        const double a = M_PI * (1.05 + 0.9 * i / (crown - 1));
        hair.addPath(Circle(head + QPointF(std::cos(a) * 18, std::sin(a) * 17), curl));
    }
    const int ringlets = detail == Detail::tiny ? 1 : 2;
    for (int side : {-1, 1})
        for (int r = 0; r < ringlets; ++r)
            hair.addPath(Circle(head + QPointF(side * (19.5 - r * 1.0), 9 + r * 9), curl * (1.0 - r * 0.12)));
    hair.setFillRule(Qt::WindingFill);
    return hair.simplified();
}

QImage Icon(int size)
{
    const Detail detail = DetailFor(size);
    QImage image = Canvas(size, size);
    QPainter p(&image);
    Prepare(p);
    const double unit = size / 64.0;
    p.scale(unit, unit);
    // Outlines stay at least one screen pixel wide, whatever the size.
    const double line = std::max(1.0 / unit, detail == Detail::full ? 1.4 : 1.1);

    // The tile: a soft lilac-to-pink square with round corners.
    const double inset = detail == Detail::tiny ? 0.5 / unit : 2.0;
    const QRectF tile(inset, inset, 64 - 2 * inset, 64 - 2 * inset);
    QLinearGradient back(tile.topLeft(), tile.bottomLeft());
    back.setColorAt(0, pal::lavender);
    back.setColorAt(1, pal::pink);
    p.setPen(QPen(OutlineOf(pal::pink), line));
    p.setBrush(back);
    p.drawPath(RoundRect(tile.adjusted(line / 2, line / 2, -line / 2, -line / 2), 13));

    // Hair behind the face, the face, then the fringe over the forehead.
    Shape(p, Curls(detail), hair_colour, line);
    // The small sizes give the face more room: it is what must read at 16 px.
    const bool tiny = detail == Detail::tiny;
    const QPointF face(32, tiny ? 37 : 36);
    Shape(p, tiny ? Ellipse(face, 16, 16.5) : Ellipse(face, 14, 15), skin_colour, line);
    QPainterPath fringe;
    const int fringe_curls = tiny ? 2 : 3;
    for (int i = 0; i < fringe_curls; ++i) {
        const double x = 32 + (i - (fringe_curls - 1) / 2.0) * (tiny ? 10.0 : 8.0);
        fringe.addPath(Circle(QPointF(x, tiny ? 21.5 : 22.5), tiny ? 5.0 : 5.0));
    }
    Shape(p, fringe.simplified(), hair_colour, line);

    // One eye open, one eye winking.
    const QColor ink = pal::ink;
    const double eye_y = tiny ? 37.5 : 37;
    Flat(p, Ellipse(QPointF(tiny ? 25 : 26, eye_y), tiny ? 3.0 : 2.0, tiny ? 3.6 : 2.6), ink);
    QPainterPath wink;
    wink.moveTo(tiny ? 34 : 34.5, eye_y + 0.5);
    wink.quadTo(tiny ? 38.5 : 38, eye_y - 3.5, tiny ? 43 : 41.5, eye_y + 0.5);
    Line(p, wink, ink, tiny ? std::max(3.0, 1.0 / unit) : 1.9);

    // A smile; from 32 px on, rosy cheeks and red lips.
    QPainterPath smile;
    smile.moveTo(27, tiny ? 46 : 44);
    smile.quadTo(32, tiny ? 51 : 48, 37, tiny ? 46 : 44);
    if (detail == Detail::tiny) {
        Line(p, smile, pal::berry, std::max(2.0, 1.0 / unit));
    } else {
        Flat(p, Ellipse(QPointF(23, 42.5), 3.0, 2.0), WithAlpha(pal::rose, 0.45));
        Flat(p, Ellipse(QPointF(41, 42.5), 3.0, 2.0), WithAlpha(pal::rose, 0.45));
        Line(p, smile, pal::red, 2.2);
    }

    // The full sizes carry the little things: a lash on the open eye, a shine
    // in the hair and an eye-catch, and a heart for a wink.
    if (detail == Detail::full) {
        Flat(p, Circle(QPointF(26.7, eye_y - 1.0), 0.7), QColor(255, 255, 255));
        QPainterPath lash;
        lash.moveTo(23.6, eye_y - 2.2);
        lash.lineTo(22.4, eye_y - 3.4);
        Line(p, lash, ink, 0.9);
        Shine(p, QPointF(22, 19), 4.5, 2.2, 0.5);
        Shine(p, QPointF(26, 30), 3.0, 1.6, 0.35);
        Shape(p, Heart(QPointF(50, 17), 6), pal::rose, 0.9);
        Flat(p, Star(QPointF(13, 52), 3.2, 1.2, 4), QColor(255, 255, 255, 230));
    } else if (detail == Detail::small) {
        Shape(p, Heart(QPointF(50, 17), 7), pal::rose, line);
    }
    return image;
}

}  // namespace

const std::vector<int>& AppIconSizes()
{
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

QImage AppIconPicture(int size)
{
    return Icon(size);
}

bool WriteAppIcons(const QString& folder, QString* error)
{
    for (int size : AppIconSizes()) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        QFile file(dir + QStringLiteral("/com.tavenkor.Curlywink.png"));
        const QByteArray bytes = Png(AppIconPicture(size));
        if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            *error = QStringLiteral("cannot write the %1 px icon in %2").arg(size).arg(dir);
            return false;
        }
    }
    return true;
}

}  // namespace art
