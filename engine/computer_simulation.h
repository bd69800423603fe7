#pragma once
// The computer player's simulation loop, apart from the rating of each deal, so that the fast and the
// reference evaluators (and tests that watch the deals) see exactly the same draws.
#include <algorithm>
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

// The most boards drawn per imagined opponent hand.
inline constexpr int kMaxBoardsPerOpponent = 40;

// Draws the last `kCards` places of each board; a fixed count lets the compiler unroll the draws.
template <int kCards>
inline void DrawBoardTails(const CardIndex* pool, std::uint32_t n, Random& random, CardIndex (*boards)[kBoardCards],
                           int count) {
    for (int board = 0; board < count; ++board) {
        DrawDistinct(pool, n, kCards, random, boards[board] + (kBoardCards - kCards));
    }
}

inline void DrawBoards(const CardIndex* pool, std::uint32_t n, int cardsToDraw, Random& random,
                       CardIndex (*boards)[kBoardCards], int count) {
    switch (cardsToDraw) {
        case 5:
            DrawBoardTails<5>(pool, n, random, boards, count);
            break;
        case 2:
            DrawBoardTails<2>(pool, n, random, boards, count);
            break;
        case 1:
            DrawBoardTails<1>(pool, n, random, boards, count);
            break;
        default:
            break;  // the river draws nothing
    }
}

// The simulation: per imagined opponent hand, the boards drawn from the rest of the pool. `dealt`
// holds the dealt community cards; the last `cardsToDraw` places of each board are drawn. The rater
// gets Opponent(four cards), then Boards(boards, count) with all boards of that opponent hand, and
// counts the deals in which the seat's hand is at least as good; returns Held(), that count.
// Handing over the boards of one opponent hand at once lets a rater fetch their table rows together.
template <typename Rater>
int CountHeldDeals(const CardIndex* pool, int poolSize, SimulationSize size, const CardIndex dealt[kBoardCards],
                   int cardsToDraw, Random& random, Rater& rater) {
    // A local copy lets the compiler keep the generator's state in registers (the card stores could
    // otherwise alias it); the caller's generator continues from where the simulation leaves off.
    Random local = random;
    CardIndex opponent[kHoleCards];
    CardIndex boardPool[kDeckSize];
    CardIndex boards[kMaxBoardsPerOpponent][kBoardCards];
    const int boardCount = std::min(size.boardsPerOpponent, kMaxBoardsPerOpponent);
    for (auto& board : boards) std::copy(dealt, dealt + kBoardCards, board);  // drawing overwrites only the tail
    for (int outer = 0; outer < size.opponentHands; ++outer) {
        DrawDistinct(pool, static_cast<std::uint32_t>(poolSize), kHoleCards, local, opponent);
        // The rest of the pool, in pool order; the river draws no board cards and needs none.
        int boardPoolSize = 0;
        if (cardsToDraw > 0) {
            const std::uint64_t taken = std::uint64_t{1} << opponent[0] | std::uint64_t{1} << opponent[1] |
                                        std::uint64_t{1} << opponent[2] | std::uint64_t{1} << opponent[3];
            for (int i = 0; i < poolSize; ++i) {
                boardPool[boardPoolSize] = pool[i];
                boardPoolSize += static_cast<int>(~taken >> pool[i] & 1);
            }
        }
        DrawBoards(boardPool, static_cast<std::uint32_t>(boardPoolSize), cardsToDraw, local, boards, boardCount);
        rater.Opponent(opponent);
        rater.Boards(boards, boardCount);
    }
    random = local;
    return rater.Held();
}

}  // namespace kavra
