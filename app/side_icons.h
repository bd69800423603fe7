// What the icons beside the main menu open: the help, the statistics window with its vote, the
// account window, the world top ten, the online tournament, and a notice in the player's language
// for the pages of a web site we do not have.
#pragma once

#include <QObject>

#include "ui/render/main_menu_view.h"

namespace kavra {

// The compiled help file an installation may supply in the application folder.
inline constexpr const char* kHelpFileName = "Kavra.chm";

class AccountWindows;
class WebServices;
class WindowHost;
class WorldWindows;
struct AccountData;

class SideIcons : public QObject {
    Q_OBJECT

public:
    SideIcons(WindowHost& host, const AccountData& account, AccountWindows& accountWindows, WebServices& web,
              WorldWindows& world);

    void Clicked(SideIcon which);
    // The help: the compiled help file when an installation supplies one, else our own manual.
    void ShowHelp();
    void ShowStatistics();
    // The tournament picture: the lobby of the online tournament, for a logged-in account.
    void OpenTournament();

signals:
    // A logged-in player asks for the tournament's lobby from the menu.
    void TournamentWanted();

private:
    void OpenHelpFile();
    void ShowNotice(SideIcon which);
    QString Word(const char* key) const;

    WindowHost& host_;
    const AccountData& account_;
    AccountWindows& accountWindows_;
    WebServices& web_;
    WorldWindows& world_;
};

}  // namespace kavra
