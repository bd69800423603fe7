#pragma once
// What makes a game a LAN table as seen by one player: cards, first seat and odd chips by player
// number, and the names of the name table at the seats the circle gives them.
#include "engine/game.h"
#include "protocol/lan_messages.h"
#include "seat_numbering.h"

namespace kavra::lan {

// The player number of the first to act before the flop, for HandsInSession % 4 = 1, 2, 3, 0.
inline constexpr OneBased<int, kSeats> kFirstPlayerOfHand{{3, 2, 4, 1}};

// Sets the kind, the host flag and the seat orders of `game` for player `ownPlayer` (1 = host).
void ConfigureLanGame(Game& game, int ownPlayer);

// Kind, seat orders, hole card places and odd chips of a copy holding online seat `seat` (online
// seats play the part of player numbers). The table server deals deck places 1-4 to seat 4, 5-8 to
// seat 3 and so on. Odd chips of a split pot go by online seat number, the same on every copy,
// whatever the local seats are. The server's own seat games are set up the same way.
void ConfigureOnlineGame(Game& game, int seat);

// Puts the names of players 1..4 (wire names) at their local seats.
void PlaceNames(Game& game, int ownPlayer, const protocol::lan::NameTable& names);

}  // namespace kavra::lan

namespace kavra::lan {

// Whether `code` is an action every copy applies the same way (fold, check or call, bet or raise).
constexpr bool IsSharedActionCode(int code) { return code >= kActionFold && code <= kActionBetRaise; }

// Runs a step received from another copy when the table is at a point where that step can happen,
// and reports whether it ran. A step that cannot happen there (a copy out of step, or a foreign
// program) is dropped rather than forced: forcing it would move this copy away from the others.
// An action is applied for the seat whose turn it is; `actedSeat` receives that seat.
bool ApplyReceivedStep(Game& game, protocol::lan::GameStep step, int code, int* actedSeat = nullptr);

}  // namespace kavra::lan
