// What the main menu's buttons and pictures do: a club member's button and "New Player" start a
// session through the table's starter, "Top Ten", "History", "Mode", "Options" and "Exit", the
// caption's colours, and the radio set on the menu shelf.
#pragma once

#include <QObject>

#include "ui/render/main_menu_view.h"

namespace kavra {

class Radio;
class WindowHost;
class WorldWindows;
struct AccountData;

class MenuActions : public QObject {
    Q_OBJECT

public:
    // The buttons of `menu`; the texts of its member buttons follow `account`.
    MenuActions(WindowHost& host, MainMenuView& menu, const AccountData& account, WorldWindows& world, Radio& radio);

    // Member button 1..5 or "New Player" (6).
    void ChoosePlayer(int slot);
    void ButtonClicked(MenuButton which);
    // The caption picture takes the next of its seven colourings.
    void CaptionClicked();
    // The radio window (the radio picture, the pop-up item "Radio").
    void ShowRadio();
    void RadioUnavailable();

signals:
    // Member button 1..5 or "New Player" (6) starts a session through the table's starter.
    void PlayerChosen(int slot);
    void OptionsWanted();
    void ExitWanted();
    // The menu is built anew (the caption's colouring changed).
    void MenuRebuildWanted();

private:
    WindowHost& host_;
    MainMenuView& menu_;
    const AccountData& account_;
    WorldWindows& world_;
    Radio& radio_;
    // The history file chosen last while the program runs.
    int historySelection_ = 0;
};

}  // namespace kavra
