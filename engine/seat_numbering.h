#pragma once
// Seat numbers of networked tables. The players of a table are numbered 1 to 4: the LAN host is
// player 1 and its clients 2, 3 and 4 in the order they joined; at an online table the online seat
// number is the player number. Players act in the circle 1, 3, 2, 4, and every copy sits at its own
// seat 4 with the three players that follow it in the circle at seats 1, 2 and 3. Cards, the first
// seat to act and the odd chips of a split pot follow player numbers, so every copy plays the same
// hands although each numbers its seats differently; a local table keeps its own seat order.
#include "cards.h"
#include "one_based.h"

namespace kavra {

// Player 1 runs a networked table: the LAN host, or the holder of online seat 1.
inline constexpr int kHostPlayer = 1;

// The local seat of `player` on the copy of `ownPlayer`; 0 when either is not a player number.
int LocalSeatOfPlayer(int ownPlayer, int player);
// The player at local `seat` of the copy of `ownPlayer`; 0 when either is out of range.
int PlayerAtLocalSeat(int ownPlayer, int seat);

// The player who acts first before the flop, for HandsInSession % 4 = 1, 2, 3, 0.
inline constexpr OneBased<int, kSeats> kFirstPlayerOfHand{{3, 2, 4, 1}};

// The first deck place of a player's four hole cards: a LAN host deals places 1-4 to player 1,
// 5-8 to player 2 and so on; the table server deals them the other way round, 1-4 to seat 4.
constexpr int LanHoleStart(int player) { return 1 + (player - 1) * kHoleCards; }
constexpr int OnlineHoleStart(int seat) { return 1 + (kSeats - seat) * kHoleCards; }

// The orders the hand flow follows at one table, by local seat.
struct SeatOrders {
    // Each seat's first deck place of its hole cards.
    OneBased<int, kSeats> holeStartOfSeat;
    // The seat that acts first before the flop when the table's hand count % 4 is 1, 2, 3 or 0.
    OneBased<int, kSeats> firstToActOfHand;
    // The seats in the order they take the odd chips of a split pot.
    OneBased<int, kSeats> oddChipSeats;
};

// A table against the computer: the seats in their own order.
SeatOrders LocalSeatOrders();
// A LAN table on the copy of `ownPlayer`.
SeatOrders LanSeatOrders(int ownPlayer);
// An online table on the copy holding online seat `ownSeat`: as a LAN table, with the table
// server's hole card places.
SeatOrders OnlineSeatOrders(int ownSeat);

}  // namespace kavra
