/*
 * Writes each player's wire name, converted from Windows-1251 to UTF-8, at the local seat this
 * copy gives that player, skipping players with no local seat.
 */
#include "lan_seating.h"

#include "records/codec1251.h"

namespace kavra::lan {

using protocol::lan::NameTable;
using protocol::lan::WireName;

void PlaceNames(Game& game, int ownPlayer, const NameTable& names) {
    for (int player = 1; player <= kSeats; ++player) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        if (seat != 0) game.table.SeatName[seat] = Cp1251ToUtf8(WireName(names[player]));
    }
}

}  // namespace kavra::lan
