#pragma once
// The account cycles as the server follows them. A cycle is five sessions of ten hands. The game
// books each session before it is played (a save of the game record with 10 more games) and settles
// it afterwards (a save with the same count of games); the save that settles the fifth session
// completes the cycle (one more finished cycle). The server counts the sessions it saw booked and
// settled, so a completed cycle is believed only after five of them, and the cycle's result is
// taken only within the scores that fifty hands can reach.
#include <cstdint>

#include "engine/cards.h"
#include "engine/table_state.h"
#include "store.h"

namespace kavra::server {

inline constexpr std::int32_t kHandsPerAccountSession = 10;  // Kon grows by this much per booking
inline constexpr std::int32_t kSessionsPerCycle = 5;
inline constexpr std::int32_t kHandsPerCycle = kHandsPerAccountSession * kSessionsPerCycle;

// Fixed-limit betting: two rounds at the small bet unit (before the turn card) and two at the big
// one, each capped at kBetCapLevels units. A seat puts in at most this much in a hand...
inline constexpr std::int32_t kMostChipsInAHand = 2 * kBetCapLevels * kSmallBetUnit + 2 * kBetCapLevels * kBigBetUnit;
// ...and wins at most what the other three put in.
inline constexpr std::int32_t kLowestCycleScore = -kHandsPerCycle * kMostChipsInAHand;
inline constexpr std::int32_t kHighestCycleScore = kHandsPerCycle * (kSeats - 1) * kMostChipsInAHand;
static_assert(kLowestCycleScore == -4800 && kHighestCycleScore == 14400);

inline constexpr bool IsReachableCycleScore(std::int32_t score) {
    return score >= kLowestCycleScore && score <= kHighestCycleScore;
}

// What the server keeps of an account's cycles beside its game record.
struct CycleState {
    std::int32_t kon = 0;              // games counted, as last saved
    std::int32_t sessions = 0;         // completed cycles, as last saved
    bool sessionBooked = false;        // a booked session waits for its settling save
    std::int32_t settledSessions = 0;  // settled since the last completed cycle
    bool cycleOpen = false;            // a completed cycle whose result may still be entered
};

// The state after a save of `record`. A save that neither keeps the count of games nor adds one
// session's games is the owner's edit of his record: it books and settles nothing.
CycleState AfterSave(const CycleState& stored, const GameRecord& record);

}  // namespace kavra::server
