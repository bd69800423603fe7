// The account window and the profile editor it opens, over the main window, with the account
// service's requests and the user file behind them. Opened from the menu's account icon and, for
// a logged-in player, before a game starts.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kavra {

class AccountRequests;
class MainWindow;

class AccountWindows {
public:
    explicit AccountWindows(MainWindow& window) : window_(window) {}

    // `fromGameStart` allows choosing a rated game; `closed` runs when the window has closed.
    void Open(bool fromGameStart, std::function<void()> closed = {});

    // The community's services the player chose (empty: the built-in ones): kept, and their directory
    // read at once; `done` gets whether it answered.
    void UseServices(const std::string& address, std::function<void(bool answered)> done);

private:
    void OpenProfile(std::shared_ptr<const AccountRequests> requests, std::function<void()> closed);

    MainWindow& window_;
};

}  // namespace kavra
