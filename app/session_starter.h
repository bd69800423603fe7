// Makes the session of the kind the player chooses on the menu and hands it to the window, which
// holds the one that runs: a club member or a new player through the name window (against the
// computer, or a LAN host or client in a network game), a rated game chosen in the account window,
// the online tournament's lobby. In a network game it is the name window's way to the LAN.
#pragma once

#include <QObject>
#include <QPointer>

#include "app/lan_entry.h"

namespace kavra {

class GameTable;
class OnlineTableSession;
struct SessionServices;

class SessionStarter : public QObject, public LanEntry {
    Q_OBJECT

public:
    SessionStarter(SessionServices& services, GameTable& table);
    ~SessionStarter() override;

    // Member button 1..5 or "New Player" (6) on the menu: the name window identifies the player,
    // after the account window when an account is logged in (it may choose a rated game instead).
    void ChoosePlayer(int slot);
    // The lobby of the online tournament, for the logged-in account (the menu's tournament picture).
    void OpenTournament();
    // A game against the computer at once, without the name window.
    void StartComputerGame();

    // NameWindowNetwork: the own address as the address-echo page sees it, and the start of a LAN
    // host or client, which the window then holds while the wait window shows.
    Job<std::optional<std::string>> PublicAddressJob() override;
    QString Start(QDialog* nameWindow, bool server, const QString& address, const QString& port) override;

private:
    void OpenNameWindow(int slot);
    void StartAccountSession();

    SessionServices& services_;
    GameTable& table_;
    // The online session last made, while the window holds it: its lobby, or the reading of the
    // own address before it, answers the tournament picture again.
    QPointer<OnlineTableSession> tournament_;
    // The tournament top ten's criterion, kept for the run.
    int topCriterion_ = 0;
};

}  // namespace kavra
