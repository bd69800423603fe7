#pragma once
// Groups of pictures of the graphics library, drawn with the shared helpers of the picture generator.
#include <QColor>
#include <QImage>

#include "art.h"

namespace kavra::art {

// Velvet: a base colour with soft cloudy light, a fine pile and a darker rim, deterministic by seed.
QImage Velvet(int width, int height, QColor base, uint32_t seed, double rimDarkening);

void DrawPurpleDesign(PictureSet& set);
void DrawWindowDesigns(PictureSet& set);
void DrawIconStrips(PictureSet& set);

}  // namespace kavra::art
