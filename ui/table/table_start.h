// How a session's table begins once the session has configured it: the first hand is set up at
// once, or, at an online table, the first deal being applied sets it up itself.
#pragma once

namespace kavra {

enum class TableStart { kSetUpFirstHand, kFirstDealApplied };

}  // namespace kavra
