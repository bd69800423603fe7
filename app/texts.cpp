#include "app/texts.h"

namespace kavra {

#if __has_include("ui/words/words.h")

QString ProductNameText(const Words& words) {
  return QString::fromStdString(ProductName(words.Language()));
}

QString ClubHeadingText(const Words& words, int clubViewMode) {
  return QString::fromStdString(
      words.Word(" The members of club    Games    Score ", clubViewMode == 2 ? 2 : 1));
}

QString LanguagePictureName(const char* prefix, int language) {
  return QString::fromStdString(LanguagePicture(prefix, language));
}

#else

QString ProductNameText(const Words& words) {
  return words.Language() == 1 ? QStringLiteral("Кавра") : QStringLiteral("Kavra");
}

QString ClubHeadingText(const Words&, int clubViewMode) {
  return clubViewMode == 2 ? QStringLiteral(" The members of club    Games   Rating ")
                           : QStringLiteral(" The members of club    Games    Score ");
}

QString LanguagePictureName(const char* prefix, int language) {
  static const char* codes[] = {"Eng", "Rus", "Deu", "Fra", "Spa", "Chi", "Ita", "Cze", "Eng", "Eng"};
  return QString::fromLatin1(prefix) + codes[language >= 0 && language < 10 ? language : 0];
}

#endif

}  // namespace kavra
