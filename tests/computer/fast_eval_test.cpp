// The table-driven evaluator must agree with the straightforward one on every five-card hand and on
// every 2+3 deal, including the reported mix.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/fast_eval.h"
#include "engine/hand_eval.h"
#include "engine/random.h"

namespace kavra {
namespace {

struct CardCodes {
    CardText text[kDeckSize];
    std::uint8_t rank[kDeckSize];
    CardCodes() {
        for (int card = 0; card < kDeckSize; ++card) {
            text[card] = CardTextOf(static_cast<CardIndex>(card));
            rank[card] = RankOfText(text[card]);
        }
    }
};
const CardCodes kCodes;

BestHandResult ReferenceBest(const CardIndex hole[4], const CardIndex board[5]) {
    CardText holeText[4], boardText[5];
    std::uint8_t holeRank[4], boardRank[5];
    for (int i = 0; i < 4; ++i) holeText[i] = kCodes.text[hole[i]], holeRank[i] = kCodes.rank[hole[i]];
    for (int i = 0; i < 5; ++i) boardText[i] = kCodes.text[board[i]], boardRank[i] = kCodes.rank[board[i]];
    return BestHand(holeText, holeRank, boardText, boardRank);
}

std::string Describe(const CardIndex* cards, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += AsciiOfCard(kCodes.text[cards[i]]) + " ";
    return out;
}

TEST(FastEvaluatorTest, EveryFiveCardHandMatchesTheReferenceAndTheCategoryCounts) {
    const FastEvaluator& fast = FastEvaluator::Instance();
    std::array<long, 10> categoryCount{};
    long mismatches = 0;
    CardIndex c[5];
    for (c[0] = 0; c[0] < kDeckSize; ++c[0])
        for (c[1] = c[0] + 1; c[1] < kDeckSize; ++c[1])
            for (c[2] = c[1] + 1; c[2] < kDeckSize; ++c[2])
                for (c[3] = c[2] + 1; c[3] < kDeckSize; ++c[3])
                    for (c[4] = c[3] + 1; c[4] < kDeckSize; ++c[4]) {
                        CardText text[5];
                        std::uint8_t rank[5];
                        for (int i = 0; i < 5; ++i) text[i] = kCodes.text[c[i]], rank[i] = kCodes.rank[c[i]];
                        const HandValue expected = EvaluateFive(text, rank);
                        const HandValue actual = fast.ValueOf(fast.FiveStrength(c));
                        if (actual != expected && ++mismatches <= 5) ADD_FAILURE() << "five cards " << Describe(c, 5);
                        ++categoryCount[expected.category];
                    }
    EXPECT_EQ(mismatches, 0);
    const std::array<long, 10> kExpected{0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
    EXPECT_EQ(categoryCount, kExpected);
}

TEST(FastEvaluatorTest, StrengthsOrderTheValuesExactly) {
    // Every strength decodes to a distinct value, increasing with the strength: comparing strengths
    // is comparing values.
    const FastEvaluator& fast = FastEvaluator::Instance();
    for (int s = 2; s <= kDistinctHandValues; ++s) {
        ASSERT_LT(fast.ValueOf(static_cast<HandStrength>(s - 1)), fast.ValueOf(static_cast<HandStrength>(s))) << s;
    }
}

// Random deals of nine distinct cards drawn from the first `suits` suits only: fewer suits make
// flushes and straight flushes, the rare paths, common.
struct DealBatch {
    const char* name;
    std::uint64_t seed;
    int suits;
    int deals;
};

class RandomDealsTest : public testing::TestWithParam<DealBatch> {};

TEST_P(RandomDealsTest, BestHandMatchesTheReferenceIncludingTheMix) {
    const DealBatch& batch = GetParam();
    const FastEvaluator& fast = FastEvaluator::Instance();
    SteppingClock clock(batch.seed);
    Random random(clock);
    random.ReseedFromClock();
    std::vector<CardIndex> deck;
    for (int card = 0; card < kDeckSize; ++card) {
        if ((card & 3) < batch.suits) deck.push_back(static_cast<CardIndex>(card));
    }
    int failures = 0;
    for (int deal = 0; deal < batch.deals && failures < 5; ++deal) {
        for (int i = 0; i < 9; ++i) {  // partial shuffle: the first nine places
            const auto j = i + static_cast<int>(random.Uniform(static_cast<std::uint32_t>(deck.size() - i))) - 1;
            std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
        }
        const CardIndex* hole = deck.data();
        const CardIndex* board = deck.data() + 4;
        const BestHandResult expected = ReferenceBest(hole, board);
        const BestHandResult actual = fast.BestHand(hole, board);
        const HandValue valueOnly = fast.ValueOf(fast.BestStrength(hole, board));
        if (actual != expected || valueOnly != expected.value) {
            ++failures;
            ADD_FAILURE() << "hole " << Describe(hole, 4) << "board " << Describe(board, 5);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Deals, RandomDealsTest,
                         testing::Values(DealBatch{"AllSuitsA", 11, 4, 250000}, DealBatch{"AllSuitsB", 12, 4, 250000},
                                         DealBatch{"AllSuitsC", 13, 4, 250000}, DealBatch{"AllSuitsD", 14, 4, 250000},
                                         DealBatch{"TwoSuits", 21, 2, 150000}, DealBatch{"OneSuit", 31, 1, 50000}),
                         [](const testing::TestParamInfo<DealBatch>& batch) { return std::string(batch.param.name); });

struct KnownHand {
    const char* hole;
    const char* board;
    HandCategory category;
    int topRank;  // value 1
};

std::vector<CardIndex> Cards(const std::string& words) {
    std::vector<CardIndex> cards;
    for (std::size_t pos = 0; pos < words.size(); pos += 3)
        cards.push_back(CardIndexOf(*ParseCard(words.substr(pos, 2))));
    return cards;
}

TEST(FastEvaluatorTest, TwoPlusThreeRuleCases) {
    const KnownHand cases[] = {
        {"Ah Kh Qh Jh", "2h 3c 4d 8s 9c", kHighCard, 13},       // four hole hearts and one on board: no flush
        {"Ah Kh 2c 3d", "4h 8h 9h Js 5s", kFlush, 13},          // two hole hearts and three on board
        {"Ah Ad Kc Qs", "5c 6d 7h 8s 9c", kOnePair, 13},        // a straight on the board does not count
        {"Ah Kd 3c 4s", "9c 9d 9h 9s 2c", kThreeOfAKind, 8},    // four of a kind on the board is not usable
        {"9c 9d Ah 2s", "9h 9s Kc 5d 3h", kFourOfAKind, 8},     // a hole pair with two board cards is
        {"Ac Ad 7h 2s", "Ah Kc Qd 5s 3h", kThreeOfAKind, 13},   // two hole aces and one on board: three aces
        {"2c 6d Kh Ks", "3h 4s 5c Jd Qh", kStraight, 5},        // six-high straight
        {"Ac 2d Kh Ks", "3h 4s 5c Jd Qh", kStraight, 4},        // ace-to-five counts five-high
        {"Ah 2h Kc Ks", "3h 4h 5h Jd Qc", kStraightFlush, 4},   // ace-to-five of one suit
        {"Ah Kh 2c 3d", "Qh Jh Th 5s 6s", kStraightFlush, 13},  // royal flush
        {"9h 8h Ah Kh", "Qh Jh Th 7h 2c", kStraightFlush, 13},  // the straight flush, not the top two hole ranks
    };
    const FastEvaluator& fast = FastEvaluator::Instance();
    for (const KnownHand& known : cases) {
        SCOPED_TRACE(std::string(known.hole) + " / " + known.board);
        const auto hole = Cards(known.hole);
        const auto board = Cards(known.board);
        const BestHandResult result = fast.BestHand(hole.data(), board.data());
        EXPECT_EQ(result, ReferenceBest(hole.data(), board.data()));
        EXPECT_EQ(result.value.category, known.category);
        EXPECT_EQ(result.value.value[0], known.topRank);
    }
}

TEST(FastEvaluatorTest, EqualMixesReportTheEarliest) {
    // Every pair of the four aces makes the same two pair with the kings: the first pair and the first
    // triple reaching it are reported.
    const auto hole = Cards("Ah Ad Ac As");
    const auto board = Cards("2c 7h Kc Kd 3h");
    const BestHandResult result = FastEvaluator::Instance().BestHand(hole.data(), board.data());
    EXPECT_EQ(result.holePlaces[0], 1);
    EXPECT_EQ(result.holePlaces[1], 2);
    EXPECT_EQ(result.boardPlaces[0], 2);
    EXPECT_EQ(result.boardPlaces[1], 3);
    EXPECT_EQ(result.boardPlaces[2], 4);
    EXPECT_EQ(result.value.category, kTwoPair);
}

TEST(FastEvaluatorTest, CodesThatAreNotNineDistinctCardsFallBackToTheReference) {
    const FastEvaluator& fast = FastEvaluator::Instance();
    CardText hole[4] = {*ParseCard("Ah"), *ParseCard("Kh"), *ParseCard("2c"), kNoCard};
    CardText board[5] = {*ParseCard("Ah"), *ParseCard("Qh"), *ParseCard("Jh"), *ParseCard("Th"), *ParseCard("3s")};
    std::uint8_t holeRank[4], boardRank[5];
    for (int i = 0; i < 4; ++i) holeRank[i] = RankOfText(hole[i]);
    for (int i = 0; i < 5; ++i) boardRank[i] = RankOfText(board[i]);
    EXPECT_EQ(fast.BestHand(hole, board), BestHand(hole, holeRank, board, boardRank));
}

}  // namespace
}  // namespace kavra
