// Texts of the main window that come from the per-language tables rather than from single words.
#pragma once

#include <QString>

#include "words/words.h"

namespace kavra {

struct CurrentPlayer;

// The product name in the current language: the window title.
QString ProductNameText(const Words& words);
// The club list heading row for club view mode 1 or 2.
QString ClubHeadingText(const Words& words, int clubViewMode);
// A lettered picture's resource name: prefix + image language code ("Cap" + "Rus").
QString LanguagePictureName(const char* prefix, int language);

// What leaving a running session costs, said plainly under the question that asks: a club member
// loses his place and with it the whole career, a rated account game stays booked, anyone else's
// hands of the session are simply not recorded.
QString LeaveSessionLosses(const Words& words, const CurrentPlayer& player, bool ratedAccountGame);

}  // namespace kavra
