// The account window's page "Services": which community's services the game uses. The player types
// the address of its service directory (or the base address the directory is under) and presses
// "Use": the address is kept, and the directory is read at once, so every later request goes to
// that community. An empty field goes back to the services built into the game. When
// KAVRA_DIRECTORY is set it decides instead: the page shows it and takes nothing else.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <functional>
#include <string>

#include "ui/graphics/cards_button.h"

namespace kavra {

class AuxWindow;
class Words;

struct ServicesPageSetup {
    std::string chosen;           // the player's choice; empty for the built-in services
    std::string fromEnvironment;  // KAVRA_DIRECTORY's value; empty when it is not set
    // Keeps a checked address (empty: the built-in services) and reads its directory; `done` gets
    // whether the directory answered. Runs its request off the window's thread.
    std::function<void(const std::string& address, std::function<void(bool answered)> done)> use;
};

class ServicesPage : public QWidget {
    Q_OBJECT  // found by findChild<ServicesPage*>, which needs the class's own meta-object

public:
    ServicesPage(const Words& words, const AuxWindow& window, ServicesPageSetup setup, QWidget* parent = nullptr);

    QLineEdit* AddressField() const { return address_; }
    CardsButton* UseButton() const { return use_; }
    QLabel* StatusLabel() const { return status_; }
    // The "Use" button's click.
    void UseClicked();

private:
    QString Word(const char* key) const;

    const Words& words_;
    ServicesPageSetup setup_;
    QLineEdit* address_ = nullptr;
    CardsButton* use_ = nullptr;
    QLabel* status_ = nullptr;
    bool busy_ = false;
};

}  // namespace kavra
