// A rated game of the online account against the computer: booked on the account service before
// the table opens, ten hands long, settled with the service at its end (which gives the new
// rating), and a completed cycle shown with its place in the account table.
#pragma once

#include <QObject>

#include "app/session.h"
#include "engine/game.h"

namespace kavra {

class GameTable;
struct SessionServices;

class AccountSession final : public QObject, public GameSession, private RecordsSink {
    Q_OBJECT

public:
    AccountSession(SessionServices& services, GameTable& table);
    ~AccountSession() override;

    // Books the session on the account service; once it is booked the account plays in its own
    // slot and the table opens, else (the account is logged out) the session goes.
    void Book();

    // GameSession.
    void Start(const LayoutValues& layout) override;
    void Abandon() override;
    void PlayerRenamed() override;
    bool NameMayChange() const override { return false; }
    std::pair<long long, long long> Progress() const override;

private:
    // RecordsSink: the account's game record is settled first; its answer gives the rating.
    void RecordSessionEnd(const SessionResult& result) override;

    SessionServices& services_;
    GameTable& table_;
};

}  // namespace kavra
