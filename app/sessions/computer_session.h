// A session against the computer: the identified club member or new player at seat 4, the
// computer player at seats 1 to 3, the club file of local games.
#pragma once

#include "app/session.h"
#include "engine/game.h"

namespace kavra {

class GameTable;
struct SessionServices;

class ComputerSession final : public GameSession, private RecordsSink {
public:
    ComputerSession(SessionServices& services, GameTable& table);
    ~ComputerSession() override;
    ComputerSession(const ComputerSession&) = delete;
    ComputerSession& operator=(const ComputerSession&) = delete;

    // GameSession.
    void Start(const LayoutValues& layout) override;
    void Abandon() override;
    void PlayerRenamed() override;
    bool NameMayChange() const override { return true; }
    std::pair<long long, long long> Progress() const override;

private:
    // RecordsSink: the end of the session, in its order of work.
    void RecordSessionEnd(const SessionResult& result) override;

    SessionServices& services_;
    GameTable& table_;
};

}  // namespace kavra
