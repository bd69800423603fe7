/*
 * Helpers that walk the seat cycle over InHand, counting a seat as in the hand only where its
 * value is exactly 1.
 */
#include "table_state.h"

namespace kavra {

int NextSeatInHand(const TableState& table, int seat) {
    int next = seat;
    for (int step = 0; step < kSeats; ++step) {
        next = NextSeat(next);
        if (table.InHand[next] == 1) return next;
    }
    return seat;
}

int SeatsInHand(const TableState& table) {
    int count = 0;
    for (int seat = 1; seat <= kSeats; ++seat) count += table.InHand[seat] == 1;
    return count;
}

}  // namespace kavra
