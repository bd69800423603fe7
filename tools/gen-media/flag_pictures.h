#pragma once
// Flag pictures: the 14 x 12 flag lists by continent and the large flags of the interface languages.

#include <QImage>
#include <QString>

#include "country_table.h"

namespace kavra::media {

inline constexpr int kFlagWidth = 14;
inline constexpr int kFlagHeight = 12;

// One strip per continent: picture n (country number n) at x = n * kFlagWidth. Country 0 and any
// country without a flag code stay transparent. Flags are looked for as <code>.xpm in ownFlagDir
// first (drawn by us for the few the system package lacks), then as <code>.png in systemFlagDir.
bool MakeFlagStrip(const std::vector<Country>& countries, const QString& systemFlagDir, const QString& ownFlagDir,
                   QImage& strip, QString& error);

inline constexpr int kLanguageFlagWidth = 68;
inline constexpr int kLanguageFlagHeight = 100;

// The options dialog's flag box picture for a language picture code: "Eng", "Rus", "Deu", "Fra",
// "Spa", "Chi", "Ita", "Cze", "Jap", "Kor". Returns a null image for an unknown code.
QImage MakeLanguageFlag(const QString& languageCode);

}  // namespace kavra::media
