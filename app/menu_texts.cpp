/*
 * Collects the main menu's texts from the word table, the settings and the club records: button
 * captions, the club heading, member rows, medal rows and the icon, account and board hints.
 * BuildMenuTexts reads the club listing and lets a logged-in account take the last member place.
 * It then measures each row in the club font chosen for the small window layout, and shortens the
 * row to fit.
 */
#include "app/menu_texts.h"

#include <QFontMetrics>

#include "app/texts.h"
#include "records/club.h"
#include "records/records_context.h"
#include "records/settings.h"
#include "records/text_lines.h"
#include "ui/render/club_list.h"
#include "ui/render/fonts.h"
#include "ui/render/menu_displays.h"
#include "ui/windows/account_data.h"
#include "ui/windows/aux_window.h"

namespace kavra {

QFont ClubFont(const Settings& settings, const ClubFontChoice& choice) {
    const QString face =
        QString::fromStdString(choice.useSpecial1 ? settings.FontSpecial1Name : settings.FontSpecial2Name);
    int pixels = choice.height;
    // Fixedsys is a bitmap face with one size, an 8 x 15 cell, whatever height is asked for; its
    // substitute is drawn at the size that gives the same cell.
    if (face.compare(QStringLiteral("Fixedsys"), Qt::CaseInsensitive) == 0) {
        // For example, a requested height of 22 gives 13 * 22 / 11 = 26.0 before RoundEven; the
        // division by 11.0 keeps the scaling in floating point.
        pixels = RoundEven(kFixedsysCellPixels * choice.height / 11.0);
    }
    QFont font = PixelFont(face, pixels, choice.bold);
    // Fixed pitch and the TypeWriter hint make a substitute face keep the club columns aligned.
    font.setFixedPitch(true);
    font.setStyleHint(QFont::TypeWriter);
    return font;
}

bool AccountHoldsMemberButton(const AccountData& account, const Settings& settings) {
    return account.AccountState >= kLoggedIn && !settings.NetworkGame;
}

MemberPlace AccountMemberPlace(const AccountData& account) {
    MemberPlace place;
    place.name = account.user.Nick;
    place.buttonActive = true;
    if (!account.gameRead) {
        // The '#' fillers for deals and points are 7 and 6 wide, the same widths PadLeft gives the
        // read figures below, so an unread record keeps the row's columns.
        place.rating = std::string(10, '#');
        place.deals = std::string(7, '#');
        place.points = std::string(6, '#');
        return place;
    }
    place.rating = FormatRating(account.game.Rating);
    place.deals = PadLeft(std::to_string(account.game.Kon), 7);
    place.points = PadLeft(std::to_string(account.game.Score), 6);
    return place;
}

MenuTexts BuildMenuTexts(RecordsContext& records, const AccountData& account) {
    const Settings& settings = records.settings;
    const Words& words = records.words;
    const auto text = [&words](std::string_view key) { return WordText(words, key); };
    MenuTexts texts;
    texts.newPlayer = text("New Player");
    texts.topTen = text("Top Ten");
    texts.options = text("Options");
    texts.history = text("History");
    texts.mode = text("Mode");
    texts.exit = text("Exit");
    texts.header = ClubHeadingText(words, settings.ClubViewMode);
    ClubListing club = ReadClubListing(records);
    // The account overwrites the last member slot, not an empty one; otherwise the listing's own
    // member at that index shows.
    if (AccountHoldsMemberButton(account, settings)) club.members[kClubMembers - 1] = AccountMemberPlace(account);
    // The rows are shortened to the room of the small window, whatever the size.
    const ClubFontChoice smallChoice = ClubRowFont(LayoutForWindowSize(kSmallWindowSize, 0, 0),
                                                   settings.FontSpecial1Scale, settings.FontSpecial2Scale);
    // One QFontMetrics serves every row, so the width callback passed to ShortenClubRow measures
    // each candidate text in the same font.
    const QFontMetrics metrics(ClubFont(settings, smallChoice));
    for (int i = 0; i < kClubRows; ++i) {
        const MemberPlace& place = club.members[static_cast<std::size_t>(i)];
        texts.rows[i] = ShortenClubRow(ClubRowText(place, settings.ClubViewMode),
                                       [&](const QString& row) { return metrics.horizontalAdvance(row); });
        texts.rowActive[i] = place.buttonActive;
    }
    for (int i = 0; i < kMedalPanels; ++i) texts.medalRows[i] = TopTenRowText(club.topTen[static_cast<std::size_t>(i)]);
    // The second icon gets an empty hint.
    texts.iconHints = {text("Help"),        QString(),
                       text("Our games"),   text("Support us"),
                       text("Download"),    text("World Top Ten"),
                       text("WORLD STATS"), text("World Online Tournament")};
    texts.accountHints = {text("You are not logged in to your account!"), text("You are logged in to your account!"),
                          text("There is a game on the rating!")};
    // Board pages are numbered from 1 while boardHints is indexed from 0, so page 1 fills index 0
    // and page 7 fills index 6.
    for (int page = 1; page <= 7; ++page) {
        texts.boardHints[page - 1] = text(BoardPageFor(page).hintWord.toStdString());
    }
    return texts;
}

}  // namespace kavra
