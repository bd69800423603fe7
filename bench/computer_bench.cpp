// One whole computer decision per iteration: reseed, dealing the imagined cards, rating, choosing.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/computer_player.h"
#include "engine/fast_eval.h"
#include "engine/random.h"

namespace kavra {
namespace {

// Random situations of a street, so that no single hand's tables stay warm.
std::vector<SeatView> RandomViews(int street) {
    SteppingClock clock(500 + static_cast<std::uint64_t>(street));
    Random random(clock);
    random.ReseedFromClock();
    std::vector<SeatView> views(4096);
    int deck[kDeckSize];
    for (int i = 0; i < kDeckSize; ++i) deck[i] = i;
    // Only the first nine cards are shuffled into place, enough for four hole cards and at most
    // five board cards; each view reuses the deck as the previous view left it.
    for (SeatView& view : views) {
        for (int i = 0; i < 9; ++i) {
            const int j = i + static_cast<int>(random.Uniform(static_cast<std::uint32_t>(kDeckSize - i))) - 1;
            std::swap(deck[i], deck[j]);
        }
        for (int i = 0; i < 4; ++i)
            view.hole[static_cast<std::size_t>(i)] = CardTextOf(static_cast<CardIndex>(deck[i]));
        // The street value is the number of board cards shown: on street 3, board slots 0 to 2 get
        // deck[4] to deck[6] and slots 3 and 4 get kNoCard.
        for (int i = 0; i < 5; ++i) {
            view.board[static_cast<std::size_t>(i)] =
                i < street ? CardTextOf(static_cast<CardIndex>(deck[4 + i])) : kNoCard;
        }
        view.street = street;
        view.opponents = static_cast<int>(random.Uniform(3));
        view.facingBet = random.Uniform(2) == 1;
    }
    return views;
}

void RunDecisions(benchmark::State& state, int street, HandRater rater) {
    FastEvaluator::Instance();  // tables built before timing
    const std::vector<SeatView> views = RandomViews(street);
    // The decisions draw from their own clock, started at a fixed value, apart from the one that
    // built the views.
    SteppingClock clock(1);
    Random random(clock);
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecideForView(views[next], random, rater));
        // The 4096 views are visited in turn and wrap around, so the same views come back every
        // 4096 iterations.
        if (++next == views.size()) next = 0;
    }
    // One decision per iteration, so items per second equals decisions per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

// The street argument is the count of board cards (0, 3, 4, 5), not an index of the betting round.
void BM_ComputerDecisionPreflop(benchmark::State& state) { RunDecisions(state, 0, HandRater::kFast); }
void BM_ComputerDecisionFlop(benchmark::State& state) { RunDecisions(state, 3, HandRater::kFast); }
void BM_ComputerDecisionTurn(benchmark::State& state) { RunDecisions(state, 4, HandRater::kFast); }
void BM_ComputerDecisionRiver(benchmark::State& state) { RunDecisions(state, 5, HandRater::kFast); }
void BM_ComputerDecisionPreflopReference(benchmark::State& state) { RunDecisions(state, 0, HandRater::kReference); }
BENCHMARK(BM_ComputerDecisionPreflop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerDecisionFlop)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerDecisionTurn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComputerDecisionRiver)->Unit(benchmark::kMicrosecond);
// The reference rater runs the same preflop views as the fast one, reported in milliseconds
// instead of microseconds.
BENCHMARK(BM_ComputerDecisionPreflopReference)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavra
