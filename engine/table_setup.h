#pragma once
// A table as whoever configures it sets it up: who sits at each of the four chairs, what this copy
// does at the table (its role), the seat orders of its numbering, and the kind of game. The hand
// flow and the driver read the seats, the role and the orders; the kind of game is for the records
// only (history, statistics, the end-of-game window). One configuration function per kind of table
// builds it (table_configuration.h).
#include <cstdint>
#include <memory>

#include "one_based.h"
#include "seat.h"
#include "seat_numbering.h"
#include "table_role.h"

namespace kavra {

enum class GameKind : std::uint8_t { kComputer, kAccountRated, kLan, kOnline };

struct TableSetup {
    GameKind kind = GameKind::kComputer;
    TableRole role;
    SeatOrders orders = LocalSeatOrders();
    OneBased<std::unique_ptr<Seat>, kSeats> seats;
};

}  // namespace kavra
