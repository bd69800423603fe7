// One session at the table, from the player's choice on the main menu to the return to the menu.
// There is one kind per kind of game: against the computer, a rated account game, a LAN host, a LAN
// client, an online table (app/sessions/). The main window holds the one that runs and asks only
// this of it; what a session asks of the window is SessionOwner.
#pragma once

#include <QString>
#include <memory>
#include <utility>

#include "records/game_kind.h"
#include "ui/layout/window_layout.h"

namespace kavra {

class GameSession {
public:
    virtual ~GameSession() = default;

    // The table opens for the identified player at this size; the session configures the table as
    // its kind of table and sets up the first hand (an online table's first deal sets it up itself).
    virtual void Start(const LayoutValues& layout) = 0;
    // The player leaves the running session ("Exit to menu" from the pop-up menu, closing the
    // window): the table stops where it stands and nothing reaches the records.
    virtual void Abandon() = 0;
    // "To change a name": the own seat shows the new name.
    virtual void PlayerRenamed() = 0;
    // Whether "To change a name" is offered while the session runs.
    virtual bool NameMayChange() const = 0;
    // The running session's career deal count and the own seat's chips so far.
    virtual std::pair<long long, long long> Progress() const = 0;
    // The kind of game, set once when the session is made.
    GameKind Kind() const { return kind_; }

protected:
    explicit GameSession(GameKind kind) : kind_(kind) {}

private:
    const GameKind kind_;
};

// What a session asks of the window that holds it.
class SessionOwner {
public:
    virtual ~SessionOwner() = default;

    // Holds `session` as the one that runs; a session held before, which had not opened its
    // table, goes.
    virtual void Hold(std::unique_ptr<GameSession> session) = 0;
    // The held session's table may open (a player identified, a booking made, a LAN table seated,
    // an online table's first deal): the menu goes and the session starts.
    virtual void StartSession() = 0;
    // The session has ended and its records are written, or it was cut off: the menu returns.
    virtual void SessionFinished() = 0;
    // `session` will not open its table after all (its lobby or wait window closed, its booking
    // failed): it goes once the work it is doing has returned.
    virtual void Drop(GameSession& session) = 0;
    virtual bool MenuShown() const = 0;
    // An information box over the window; it returns at once.
    virtual void Notice(const QString& text) = 0;
};

}  // namespace kavra
