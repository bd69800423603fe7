#pragma once
// The steps a networked table's copies send each other, as the engine applies them when they are
// received: the hand start and the round steps of the copy that runs the table, and the actions of
// the chairs played elsewhere (remote seats).
#include <cstdint>

#include "game.h"

namespace kavra {

enum class TableStep : std::uint8_t { kHandStart, kAction, kRoundComplete, kLastSeat };

// Whether `code` is an action every copy applies the same way (fold, check or call, bet or raise).
constexpr bool IsSharedActionCode(int code) { return code >= kActionFold && code <= kActionBetRaise; }

// Applies a step received from another copy when the table is at a point where that step can
// happen, and reports whether it did. An action acts for the chair whose turn it is, and only when
// that chair is played elsewhere: this copy's own chairs act here, never from the wire. A step that
// cannot happen there (a copy out of step, or a foreign program) is dropped rather than forced:
// forcing it would move this copy away from the others. `actedSeat` receives an action's seat.
bool ApplyReceivedStep(Game& game, TableStep step, int code, int* actedSeat = nullptr);

}  // namespace kavra
