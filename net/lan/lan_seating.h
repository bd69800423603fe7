#pragma once
// What a LAN table's messages mean to this copy's game: the names of the name table at the seats the
// circle gives them, and the engine's step for a game message. The seats, role and seat orders of
// a LAN table are the engine's (ConfigureLanHost, ConfigureLanClient in engine/table_configuration.h).
#include <optional>

#include "engine/game.h"
#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "lan_wire.h"

namespace kavra::lan {

// Puts the names of players 1..4 (wire names) at their local seats.
void PlaceNames(Game& game, int ownPlayer, const NameTable& names);

// The engine's step for the step letter of a game message (the online table's frames carry the same
// letters); nothing for any other letter.
std::optional<TableStep> TableStepOf(GameStep step);

}  // namespace kavra::lan
