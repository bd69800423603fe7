#pragma once
// The computer player's simulation loop, apart from the rating of each deal, so that the fast and the
// reference evaluators (and tests that watch the deals) see exactly the same draws.
#include <cstdint>

#include "cards.h"
#include "computer_player.h"
#include "fast_eval.h"
#include "random.h"

namespace kavra {

// The cards the seat cannot see, in card-number order; returns their count.
inline int BuildUnknownPool(const CardIndex hole[kHoleCards], const CardIndex* dealt, int dealtCount,
                            CardIndex pool[kDeckSize]) {
    std::uint64_t known = 0;
    for (int i = 0; i < kHoleCards; ++i) known |= std::uint64_t{1} << hole[i];
    for (int i = 0; i < dealtCount; ++i) known |= std::uint64_t{1} << dealt[i];
    int poolSize = 0;
    for (int card = 0; card < kDeckSize; ++card) {
        if (!(known >> card & 1)) pool[poolSize++] = static_cast<CardIndex>(card);
    }
    return poolSize;
}

// Draws `count` distinct places 1..n uniformly, redrawing a place already drawn, and returns their
// cards in drawing order.
inline void DrawDistinct(const CardIndex* cards, std::uint32_t n, int count, Random& random, CardIndex* out) {
    std::uint64_t drawn = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t place;
        do {
            place = random.Uniform(n);
        } while (drawn >> place & 1);
        drawn |= std::uint64_t{1} << place;
        out[i] = cards[place - 1];
    }
}

// The simulation: per imagined opponent hand, the boards drawn from the rest of the pool. The rater
// gets Opponent(four cards) once per opponent hand and SeatHolds(drawn board cards) per board, and
// answers whether the seat's hand is at least as good; returns the number of such deals.
template <typename Rater>
int CountHeldDeals(const CardIndex* pool, int poolSize, SimulationSize size, int cardsToDraw, Random& random,
                   Rater& rater) {
    int held = 0;
    CardIndex opponent[kHoleCards];
    CardIndex boardPool[kDeckSize];
    CardIndex drawn[kBoardCards];
    for (int outer = 0; outer < size.opponentHands; ++outer) {
        DrawDistinct(pool, static_cast<std::uint32_t>(poolSize), kHoleCards, random, opponent);
        // The rest of the pool, in pool order.
        int boardPoolSize = 0;
        for (int i = 0; i < poolSize; ++i) {
            const CardIndex card = pool[i];
            if (card != opponent[0] && card != opponent[1] && card != opponent[2] && card != opponent[3]) {
                boardPool[boardPoolSize++] = card;
            }
        }
        rater.Opponent(opponent);
        for (int inner = 0; inner < size.boardsPerOpponent; ++inner) {
            DrawDistinct(boardPool, static_cast<std::uint32_t>(boardPoolSize), cardsToDraw, random, drawn);
            held += rater.SeatHolds(drawn) ? 1 : 0;
        }
    }
    return held;
}

}  // namespace kavra
