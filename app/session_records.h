// The end of a session as every kind of game shares it. The kind fills in what its game adds to
// the engine's result (the kind for the history, the names at a networked table, an account's or
// the online service's figures); this part writes the rating, the history and the club, posts the
// session's statistics, plays the sound, and shows the end-of-game window of a completed game
// before the table closes and the menu returns.
#pragma once

#include <functional>

#include "records/session_end.h"
#include "ui/windows/club_windows.h"

namespace kavra {

struct SessionResult;
struct SessionServices;
class TableSession;

// How a completed game of 50 hands (or an account's cycle) is shown at its end.
struct CompletedGame {
    GameKind kind = GameKind::Computer;
    int place = 0;
    int points = 0;
    // After a local game against the computer the world top ten is offered the game's points.
    bool offerWorldResult = false;
    int worldScore = 0;
};

class SessionRecords {
public:
    SessionRecords(SessionServices& services, TableSession& table);

    // The engine has ended the session: the table controls go and "Please, wait..." shows. The
    // input is filled as for a game against the computer; the kind changes what differs.
    SessionEndInput Begin(const SessionResult& result, GameKind kind);
    // Writes the records of `input`; `networkHost` counts the session's deals as the host's. The
    // notice goes, a damaged history file is named, and the statistics and the sound follow.
    const SessionEndOutcome& Write(const SessionEndInput& input, bool networkHost = false);
    // After Write: the end-of-game window when the game is complete, then the table closes and
    // the menu returns.
    void Close(const CompletedGame& game);

    const SessionEndOutcome& LastOutcome() const { return lastOutcome_; }
    // Replaces the end-of-game window for a completed game (tests); by default the club's window
    // opens, and the menu returns when it closes.
    std::function<void(const SessionEndOutcome& outcome)> showEndOfGame;

private:
    SessionServices& services_;
    TableSession& table_;
    SessionEndOutcome lastOutcome_;
};

}  // namespace kavra
