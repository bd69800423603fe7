/*
 * Maps player numbers to each copy's local seats by their positions in the acting circle and
 * builds a table's seat orders from that map.
 */
#include "seat_numbering.h"

#include <array>

namespace kavra {
namespace {

constexpr std::array<int, kSeats> kCircle{1, 3, 2, 4};

int CirclePosition(int player) {
    for (int i = 0; i < kSeats; ++i) {
        if (kCircle[static_cast<std::size_t>(i)] == player) return i;
    }
    return -1;
}

// Orders by player number, with each player's hole cards at `holeStart(player)`.
template <typename HoleStart>
SeatOrders NetworkSeatOrders(int ownPlayer, HoleStart holeStart) {
    SeatOrders orders{};
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        // Indexed by player, so every copy gives a player the same hole places and the odd chips
        // in player order, whatever that player's local seat.
        orders.holeStartOfSeat[seat] = holeStart(player);
        orders.oddChipSeats[player] = seat;
    }
    for (int hand = 1; hand <= kSeats; ++hand) {
        orders.firstToActOfHand[hand] = LocalSeatOfPlayer(ownPlayer, kFirstPlayerOfHand[hand]);
    }
    return orders;
}

}  // namespace

int LocalSeatOfPlayer(int ownPlayer, int player) {
    const int own = CirclePosition(ownPlayer);
    const int other = CirclePosition(player);
    if (own < 0 || other < 0) return 0;
    // On player 3's copy, player 2 is one step ahead (seat 1) and player 1 three steps (seat 3);
    // zero steps is the own seat 4.
    const int ahead = (other - own + kSeats) % kSeats;
    return ahead == 0 ? kSeats : ahead;  // the own player sits at seat 4
}

int PlayerAtLocalSeat(int ownPlayer, int seat) {
    const int own = CirclePosition(ownPlayer);
    if (own < 0 || seat < 1 || seat > kSeats) return 0;
    // seat % kSeats turns seat 4 into zero steps, so it gives ownPlayer back, inverting
    // LocalSeatOfPlayer.
    return kCircle[static_cast<std::size_t>((own + seat % kSeats) % kSeats)];
}

SeatOrders LocalSeatOrders() {
    SeatOrders orders{};
    for (int seat = 1; seat <= kSeats; ++seat) {
        orders.holeStartOfSeat[seat] = DealPositions::HoleStart(seat);
        orders.firstToActOfHand[seat] = seat;
        orders.oddChipSeats[seat] = seat;
    }
    return orders;
}

SeatOrders LanSeatOrders(int ownPlayer) { return NetworkSeatOrders(ownPlayer, LanHoleStart); }

SeatOrders OnlineSeatOrders(int ownSeat) { return NetworkSeatOrders(ownSeat, OnlineHoleStart); }

}  // namespace kavra
