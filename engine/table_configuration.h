#pragma once
// One configuration function per kind of table: the seats, the role and the seat orders that make
// a game that kind of table. Whoever sets up the table calls one of them once: the session against
// the computer, the LAN host (again as clients join, until the first deal) and client, the online
// table connection, the table server for its view of a table and its computer players. A new kind
// of opponent is a new Seat (seat.h) placed by a function here.
#include "game.h"

namespace kavra {

// A session against the computer: seats 1 to 3 are the computer player.
void ConfigureComputerGame(Game& game, OwnChair own = OwnChair::kPerson);
// A rated game of an online account against the computer: ten hands, and it may end only then.
void ConfigureRatedAccountGame(Game& game, OwnChair own = OwnChair::kPerson);
// A LAN host with `clients` clients (players 2 .. clients + 1): it deals, starts the hands, closes
// the rounds and plays the free seats with the computer player.
void ConfigureLanHost(Game& game, int clients, OwnChair own = OwnChair::kPerson);
// A LAN client as player `player` (2 to 4): every other chair is played at the host's word.
void ConfigureLanClient(Game& game, int player, OwnChair own = OwnChair::kPerson);
// A copy holding online seat `seat` (1 to 4); seat 1 starts the hands and asks the table server
// for every next deal, and at a classic table it also closes the rounds (a fair table's server
// closes them as it deals the board).
void ConfigureOnlineSeat(Game& game, int seat, OwnChair own = OwnChair::kPerson, TableDeal deal = TableDeal::kClassic);
// The table server's view of an online table from online seat `seat`: four remote chairs, fed
// with every deal and step, to know whose step the table waits for.
void ConfigureTableFollower(Game& game, int seat);
// One of the table server's computer players at online seat `seat`: it acts for its own chair
// and follows the others; seat 1's copy runs the table.
void ConfigureServerComputerPlayer(Game& game, int seat);

// Every computer chair of `game` decides by `decide` instead of the computer player (tests, tools
// and benchmarks that script a table).
void DecideComputerSeatsBy(Game& game, const DecisionHook& decide);

}  // namespace kavra
