#pragma once
// A table as whoever configures it sets it up: who sits at each of the four chairs, what this copy
// does at the table (its role) and the seat orders of its numbering. The hand flow and the driver
// read all three. The kind of game is no part of it: only the records tell the kinds apart, and the
// session that plays one says which (records/game_kind.h). One configuration function per kind of
// table builds it (table_configuration.h).
#include <memory>

#include "one_based.h"
#include "seat.h"
#include "seat_numbering.h"
#include "table_role.h"

namespace kavra {

struct TableSetup {
    TableRole role;
    SeatOrders orders = LocalSeatOrders();
    OneBased<std::unique_ptr<Seat>, kSeats> seats;
};

}  // namespace kavra
