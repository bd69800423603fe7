#include "app/texts.h"

#include "words/words.h"

namespace kavra {

QString ProductNameText(const Words& words) { return QString::fromStdString(ProductName(words.Language())); }

QString ClubHeadingText(const Words& words, int clubViewMode) {
    return QString::fromStdString(words.Word(" The members of club    Games    Score ", clubViewMode == 2 ? 2 : 1));
}

QString LanguagePictureName(const char* prefix, int language) {
    return QString::fromStdString(LanguagePicture(prefix, language));
}

}  // namespace kavra
