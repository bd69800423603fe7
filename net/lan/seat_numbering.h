#pragma once
// The seating circle of a LAN or online table: players (online seats) act in the order 1, 3, 2, 4,
// and each copy sits at local seat 4 with the three players that follow it in the circle at seats
// 1, 2 and 3. Plain C++, shared by the copies' seating and the table server's seat games.
namespace kavra::lan {

// 0 when either number is not 1..4.
int LocalSeatOfPlayer(int ownPlayer, int player);
int PlayerAtLocalSeat(int ownPlayer, int seat);

}  // namespace kavra::lan
