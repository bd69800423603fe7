/*
 * Turns per-language words and names into QStrings for the main window, and builds the text that
 * tells what leaving a running session costs.
 */
#include "app/texts.h"

#include "records/club.h"
#include "words/words.h"

namespace kavra {

QString ProductNameText(const Words& words) { return QString::fromStdString(ProductName(words.Language())); }

QString ClubHeadingText(const Words& words, int clubViewMode) {
    // Any mode other than 2 reads variant 1 of the heading, so modes 0 and 3 get the same row as
    // mode 1.
    return QString::fromStdString(words.Word(" The members of club    Games    Score ", clubViewMode == 2 ? 2 : 1));
}

QString LanguagePictureName(const char* prefix, int language) {
    return QString::fromStdString(LanguagePicture(prefix, language));
}

QString LeaveSessionLosses(const Words& words, const CurrentPlayer& player, bool ratedAccountGame) {
    const auto word = [&words](std::string_view key) { return QString::fromStdString(words.Word(key)); };
    // Slots 1 to kClubMembers count as club members; their deals, rating and points are trimmed of
    // spaces before filling %2 to %4.
    if (player.Slot >= 1 && player.Slot <= kClubMembers) {
        return word("%1 will be taken out of the club and the whole career will be lost (hands: %2, rating: %3, "
                    "points of the current game: %4).")
            .arg(QString::fromStdString(player.Name), QString::fromStdString(player.DealsAtStart).trimmed(),
                 QString::fromStdString(FormatTwoDecimals(player.RatingAtStart, 0)).trimmed(),
                 QString::fromStdString(player.PointsAtStart).trimmed());
    }
    // Outside the club a rated account game takes the booking text; slot 0 with ratedAccountGame
    // false gets the plain not-recorded line.
    if (ratedAccountGame) return word("The rated game stays booked on your account: 10 games with a result of -200.");
    return word("The hands of this session will not be recorded.");
}

}  // namespace kavra
