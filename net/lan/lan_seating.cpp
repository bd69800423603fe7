#include "lan_seating.h"

#include "records/codec1251.h"

namespace kavra::lan {

void PlaceNames(Game& game, int ownPlayer, const NameTable& names) {
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        if (seat != 0) game.table.SeatName[seat] = Cp1251ToUtf8(WireName(names[player]));
    }
}

std::optional<TableStep> TableStepOf(GameStep step) {
    switch (step) {
        case GameStep::kHandStart:
            return TableStep::kHandStart;
        case GameStep::kAction:
            return TableStep::kAction;
        case GameStep::kRoundComplete:
            return TableStep::kRoundComplete;
        case GameStep::kLastSeat:
            return TableStep::kLastSeat;
    }
    return std::nullopt;
}

}  // namespace kavra::lan
