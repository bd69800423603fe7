/*
 * Both default decisions delegate to ComputerDecision; a ComputerSeat whose hook was emptied falls
 * back to check or call.
 */
#include "seat.h"

#include "computer_player.h"

namespace kavra {

int Seat::Decide(const TableState& table, int seat, Random& random) const {
    return ComputerDecision(table, seat, random);
}

ComputerSeat::ComputerSeat() : decide_(ComputerDecision) {}

int ComputerSeat::Decide(const TableState& table, int seat, Random& random) const {
    return decide_ ? decide_(table, seat, random) : kActionCheckCall;
}

}  // namespace kavra
