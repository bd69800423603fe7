// Best-hand search over a large array of random deals, so that table look-ups meet the caches as
// they would in play rather than a small sample that stays warm.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/fast_eval.h"
#include "engine/hand_eval.h"
#include "engine/random.h"

namespace kavra {
namespace {

constexpr std::size_t kDeals = 2'000'000;

struct Deal {
    CardIndex hole[4];
    CardIndex board[5];
};

const std::vector<Deal>& RandomDeals() {
    static const std::vector<Deal> deals = [] {
        SteppingClock clock(2026);
        Random random(clock);
        random.ReseedFromClock();
        std::vector<Deal> result(kDeals);
        CardIndex deck[kDeckSize];
        for (int i = 0; i < kDeckSize; ++i) deck[i] = static_cast<CardIndex>(i);
        for (Deal& deal : result) {
            for (int i = 0; i < 9; ++i) {
                const int j = i + static_cast<int>(random.Uniform(static_cast<std::uint32_t>(kDeckSize - i))) - 1;
                std::swap(deck[i], deck[j]);
            }
            std::copy(deck, deck + 4, deal.hole);
            std::copy(deck + 4, deck + 9, deal.board);
        }
        return result;
    }();
    return deals;
}

void BM_BestHand(benchmark::State& state) {
    const FastEvaluator& fast = FastEvaluator::Instance();
    const std::vector<Deal>& deals = RandomDeals();
    std::size_t next = 0;
    for (auto _ : state) {
        const Deal& deal = deals[next];
        benchmark::DoNotOptimize(fast.BestStrength(deal.hole, deal.board));
        if (++next == deals.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BestHand);

// The showdown's search: the value and the earliest mix that reaches it.
void BM_BestHandWithMix(benchmark::State& state) {
    const FastEvaluator& fast = FastEvaluator::Instance();
    const std::vector<Deal>& deals = RandomDeals();
    std::size_t next = 0;
    for (auto _ : state) {
        const Deal& deal = deals[next];
        benchmark::DoNotOptimize(fast.BestHand(deal.hole, deal.board));
        if (++next == deals.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BestHandWithMix);

// The straightforward 60-mix search, for comparison.
void BM_BestHandReference(benchmark::State& state) {
    const std::vector<Deal>& deals = RandomDeals();
    std::size_t next = 0;
    for (auto _ : state) {
        const Deal& deal = deals[next];
        CardText holeText[4], boardText[5];
        std::uint8_t holeRank[4], boardRank[5];
        for (int i = 0; i < 4; ++i) holeText[i] = CardTextOf(deal.hole[i]), holeRank[i] = RankOfText(holeText[i]);
        for (int i = 0; i < 5; ++i) boardText[i] = CardTextOf(deal.board[i]), boardRank[i] = RankOfText(boardText[i]);
        benchmark::DoNotOptimize(BestHand(holeText, holeRank, boardText, boardRank));
        if (++next == deals.size()) next = 0;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_BestHandReference);

// Building the tables from nothing, as the first decision of a session does.
void BM_TableBuild(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto tables = std::make_unique<FastEvaluator>();
        bytes = tables->TableBytes();
        benchmark::DoNotOptimize(tables.get());
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TableBuild)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kavra
