// The account window and the profile editor it opens, over the main window, with the account
// service's requests and the user file behind them. Opened from the menu's account icon and, for
// a logged-in player, before a game starts.
#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "ui/windows/account_window.h"

namespace kavra {

class AccountService;
class WindowHost;

class AccountWindows : public QObject, public AccountOwner {
    Q_OBJECT

public:
    // The windows open over `host` and show and change `account`.
    AccountWindows(WindowHost& host, AccountData& account);
    ~AccountWindows() override;

    // `fromGameStart` allows choosing a rated game; `closed` runs when the window has closed.
    void Open(bool fromGameStart, std::function<void()> closed = {});

    // The community's services the player chose (empty: the built-in ones): kept, and their directory
    // read at once; `done` gets whether it answered.
    void UseServices(const std::string& address, std::function<void(bool answered)> done);

    // The account window's questions.
    const AccountRequests& Requests() const override;
    bool KeepLogIn(const std::string& nick, const std::string& cipheredPassword) override;
    bool ForgetLogIn() override;
    std::string Today() const override;
    void Message(MessageKind kind, const QString& text, MessageAnswered answered) override;
    void EditProfile(std::function<void()> closed) override;
    QString PointsPage() const override;
    bool SessionRunning() const override;

signals:
    // The account window has closed: the account may be logged in or out, or a rated game chosen.
    void AccountWindowClosed();

private:
    WindowHost& host_;
    AccountData& account_;
    std::unique_ptr<AccountService> requests_;
};

}  // namespace kavra
