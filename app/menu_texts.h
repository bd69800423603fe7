// What the main menu writes: its buttons, the club rows shortened to the room the menu has for
// them in its club font, the top three, the hints of the side icons, the account lamp and the
// status board, all in the current language.
#pragma once

#include <QFont>

#include "ui/layout/menu_layout.h"
#include "ui/render/main_menu_view.h"

namespace kavra {

class RecordsContext;
struct AccountData;
struct MemberPlace;
struct Settings;

// Pixel size of the fixed-pitch substitute that matches the 8 x 15 cell of Fixedsys.
inline constexpr int kFixedsysCellPixels = 13;

// The club rows' face of `choice` (one of the two special fonts of the settings).
QFont ClubFont(const Settings& settings, const ClubFontChoice& choice);
// While an online account is logged in for local games, member button 5 is the account's: it shows
// the account's record and starts the rated account game.
bool AccountHoldsMemberButton(const AccountData& account, const Settings& settings);
// The account's record as a club row: nick, games counted, cycle score and rating ("#" where the
// game record could not be read).
MemberPlace AccountMemberPlace(const AccountData& account);
MenuTexts BuildMenuTexts(RecordsContext& records, const AccountData& account);

}  // namespace kavra
