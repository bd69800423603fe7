// The score tree's arithmetic: the sibling ranges of a score cover each higher score exactly once
// and no other.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "server/world_ranking.h"

namespace kavra::server::ranking {
namespace {

// How many of the score's sibling ranges hold `other`.
int RangesHolding(std::int32_t score, std::int32_t other) {
    int holding = 0;
    const auto ranges = SiblingsAbove(score);
    for (int level = 0; level < kSplitLevels; ++level) {
        const auto& r = ranges[static_cast<std::size_t>(level)];
        const std::int64_t node = Prefix(other, level);
        if (node >= r.first && node <= r.last) ++holding;
    }
    return holding;
}

TEST(WorldRanking, SiblingRangesCoverEveryHigherScoreOnceAndNothingElse) {
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    std::vector<std::int32_t> scores{kMin, kMin + 1, -1000000000, -65536,     -257,     -256, -17, -16,
                                     -15,  -1,       0,           1,          15,       16,   17,  255,
                                     256,  257,      65535,       1000000000, kMax - 1, kMax};
    std::mt19937 random(7);
    for (int i = 0; i < 200; ++i) scores.push_back(static_cast<std::int32_t>(random()));
    // Neighbours across every digit boundary are in the list, so a range one node too wide or too
    // narrow shows.
    for (const std::int32_t score : scores)
        for (const std::int32_t other : scores)
            ASSERT_EQ(RangesHolding(score, other), other > score ? 1 : 0) << score << " " << other;
}

TEST(WorldRanking, TheTopLevelHoldsOneNodePerTable) {
    EXPECT_EQ(Prefix(std::numeric_limits<std::int32_t>::min(), kTopLevel), 0);
    EXPECT_EQ(Prefix(std::numeric_limits<std::int32_t>::max(), kTopLevel), 0);
    EXPECT_EQ(Key(std::numeric_limits<std::int32_t>::min()), 0);
}

}  // namespace
}  // namespace kavra::server::ranking
