#pragma once
// What a LAN table's messages mean to this copy's game: the names of the name table at the seats the
// circle gives them (the step of a game message is the protocol's TableStepOf). The seats, role and seat orders of
// a LAN table are the engine's (ConfigureLanHost, ConfigureLanClient in engine/table_configuration.h).
#include "engine/game.h"
#include "engine/seat_numbering.h"
#include "protocol/lan_messages.h"

namespace kavra::lan {

// Puts the names of players 1..4 (wire names) at their local seats.
void PlaceNames(Game& game, int ownPlayer, const protocol::lan::NameTable& names);

}  // namespace kavra::lan
