// What the main menu's buttons and pictures do: a club member's button and "New Player" start a
// session through the table's starter, "Top Ten", "History", "Mode", "Options" and "Exit", the
// caption's colours, and the radio set on the menu shelf.
#pragma once

#include <QObject>

#include "ui/render/main_menu_view.h"

namespace kavra {

class MainWindow;

class MenuActions : public QObject {
    Q_OBJECT

public:
    explicit MenuActions(MainWindow& window);

    // Member button 1..5 or "New Player" (6).
    void ChoosePlayer(int slot);
    void ButtonClicked(MenuButton which);
    // The caption picture takes the next of its seven colourings.
    void CaptionClicked();
    // The radio window (the radio picture, the pop-up item "Radio").
    void ShowRadio();
    void RadioUnavailable();

private:
    MainWindow& window_;
    // The history file chosen last while the program runs.
    int historySelection_ = 0;
};

}  // namespace kavra
