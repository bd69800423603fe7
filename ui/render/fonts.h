// Font faces: the faces the settings name, mapped to faces that exist on this system.
#pragma once

#include <QFont>
#include <QString>

namespace kavra {

// Registers substitutes for the faces the settings may name ("Comic Sans MS", "Fixedsys",
// "Courier New", "MS Sans Serif"), with a face for Chinese, Japanese and Korean words behind each.
void InstallFontSubstitutes();

// A font of `family` with a pixel height.
QFont PixelFont(const QString& family, int pixelHeight, bool bold = false);

}  // namespace kavra
