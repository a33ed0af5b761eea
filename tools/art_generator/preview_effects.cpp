/*
 * Recolours pictures pixel by pixel on ARGB32 copies, leaving the source untouched. RecolouredHair
 * combines the other two: it turns the hue of the base, then paints a flat fill of the same shape
 * over it. Both layers keep the source's alpha, so the turned base shows through only where the
 * hair is partly transparent.
 */
#include "preview_effects.h"

#include <QPainter>

#include <cmath>

namespace art::preview {

QImage FillKeepingAlpha(const QImage& source, const QColor& colour)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] = qRgba(colour.red(), colour.green(), colour.blue(), qAlpha(row[x]));
    }
    return image;
}

QImage RotateHue(const QImage& source, double turn)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            QColor c = QColor::fromRgba(row[x]);
            float h, s, v, a;
            c.getHsvF(&h, &s, &v, &a);
            // Greys report hue -1 and are left alone. Adding 2.0 keeps fmod positive for negative
            // turns: 0.1 - 0.5 + 2.0 = 1.6 becomes 0.6.
            if (h >= 0) {
                h = float(std::fmod(h + turn + 2.0, 1.0));
                c = QColor::fromHsvF(h, s, v, a);
            }
            row[x] = c.rgba();
        }
    }
    return image;
}

QImage RecolouredHair(const QImage& black_base, const QColor& colour, double turn)
{
    QImage out = RotateHue(black_base, turn).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter p(&out);
    p.drawImage(0, 0, FillKeepingAlpha(black_base, colour));
    return out;
}

}  // namespace art::preview
