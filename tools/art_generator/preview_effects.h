#pragma once

// Preview stand-ins for the game's colour effects, used only to judge the
// recolourable hair on the contact sheet.

#include <QColor>
#include <QImage>

namespace art::preview {

// Every pixel painted `colour`, keeping its alpha.
QImage FillKeepingAlpha(const QImage& image, const QColor& colour);
// Hue turned by `turn` (-1 .. 1 is a full turn each way).
QImage RotateHue(const QImage& image, double turn);
// What the game shows for recoloured hair: the hue-turned base, and over it
// the same picture filled with the chosen colour.
QImage RecolouredHair(const QImage& black_base, const QColor& colour, double turn);

}  // namespace art::preview
