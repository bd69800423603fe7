// Font faces: the faces the settings name, mapped to faces that exist on this system.
#pragma once

#include <QFont>
#include <QString>

namespace kavra {

// Registers substitutes for the faces the settings may name ("Comic Sans MS", "Fixedsys",
// "Courier New", "MS Sans Serif", "Arial"). Each role's first face covers Latin and Cyrillic
// alike, so a mixed name such as "Иван Test" is drawn in one face; a face for Chinese, Japanese
// and Korean words stands behind each.
void InstallFontSubstitutes();

// A font of `family` with a pixel height.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

// `font` made smaller, if need be, until `text` is at most `width` pixels wide; never below
// `smallestPixelSize`.
QFont FontFittingWidth(const QFont& font, const QString& text, int width, int smallestPixelSize = 6);

}  // namespace kavra
