/*
 * Maps between online player numbers and local seats through the circle 1, 3, 2, 4. A player's
 * local seat is how many steps ahead of the own player it sits, and the own player is at seat 4.
 */
#include "seat_numbering.h"

#include <array>
#include <cstddef>

#include "engine/cards.h"

namespace kavra::lan {
namespace {

constexpr std::array<int, kSeats> kCircle{1, 3, 2, 4};

int CirclePosition(int player) {
    for (int i = 0; i < kSeats; ++i) {
        if (kCircle[static_cast<std::size_t>(i)] == player) return i;
    }
    return -1;
}

}  // namespace

int LocalSeatOfPlayer(int ownPlayer, int player) {
    const int own = CirclePosition(ownPlayer);
    const int other = CirclePosition(player);
    if (own < 0 || other < 0) return 0;
    const int ahead = (other - own + kSeats) % kSeats;
    return ahead == 0 ? kSeats : ahead;  // the own player sits at seat 4
}

int PlayerAtLocalSeat(int ownPlayer, int seat) {
    const int own = CirclePosition(ownPlayer);
    if (own < 0 || seat < 1 || seat > kSeats) return 0;
    // seat % kSeats turns seat 4 into zero steps ahead. Example: own player 1 and seat 2 give
    // circle position 2, which is player 2.
    return kCircle[static_cast<std::size_t>((own + seat % kSeats) % kSeats)];
}

}  // namespace kavra::lan
