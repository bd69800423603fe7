// What the icons beside the main menu open: the help, the statistics window with its vote, the
// account window, the world top ten, the online tournament, and a notice in the player's language
// for the pages of a web site we do not have.
#pragma once

#include <QObject>

#include "ui/render/main_menu_view.h"

namespace kavra {

class MainWindow;

class SideIcons : public QObject {
    Q_OBJECT

public:
    explicit SideIcons(MainWindow& window);

    void Clicked(SideIcon which);
    // The help: the compiled help file when an installation supplies one, else our own manual.
    void ShowHelp();
    void ShowStatistics();
    // The tournament picture: the lobby of the online tournament, for a logged-in account.
    void OpenTournament();

private:
    void OpenHelpFile();
    void ShowNotice(SideIcon which);

    MainWindow& window_;
};

}  // namespace kavra
