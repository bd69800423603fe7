// The seating circle: which local seat each player sits at on every copy.
#include <gtest/gtest.h>

#include "net/lan/seat_numbering.h"

namespace kavra::lan {
namespace {

TEST(SeatNumbering, SeatingTableForEveryOwnPlayer) {
    // Row: own player; column: player 1..4; value: local seat.
    const int expected[4][4] = {{4, 2, 1, 3}, {2, 4, 3, 1}, {3, 1, 4, 2}, {1, 3, 2, 4}};
    for (int own = 1; own <= 4; ++own) {
        for (int player = 1; player <= 4; ++player) {
            const int seat = expected[own - 1][player - 1];
            EXPECT_EQ(LocalSeatOfPlayer(own, player), seat) << "own " << own << " player " << player;
            EXPECT_EQ(PlayerAtLocalSeat(own, seat), player) << "own " << own << " seat " << seat;
        }
    }
    EXPECT_EQ(LocalSeatOfPlayer(0, 1), 0);
    EXPECT_EQ(LocalSeatOfPlayer(1, 5), 0);
    EXPECT_EQ(PlayerAtLocalSeat(2, 0), 0);
}

}  // namespace
}  // namespace kavra::lan
