/*
 * Tests hand rating: BestHand under the rule of exactly two hole cards plus three board cards,
 * EvaluateFive's category and tiebreak values, CompareHands ordering, HandName with and without a
 * word hook, and a full count over every five-card hand. A HandValue is a category from 1 (high
 * card) to 9 (straight flush) followed by up to five tiebreak ranks, highest first, with ranks
 * 1..13 running from deuce to ace. The helpers turn space-separated ASCII codes into the parallel
 * text and rank arrays the engine takes.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "engine/hand_eval.h"

namespace kavra {
namespace {

std::vector<CardText> Cards(const std::string& list) {
    std::istringstream in(list);
    std::vector<CardText> out;
    for (std::string word; in >> word;) {
        auto card = ParseCard(word);
        EXPECT_TRUE(card.has_value()) << word;
        // A code that fails to parse is reported and replaced by kNoCard, so the vector keeps one
        // entry per word and later indexing stays aligned.
        out.push_back(card.value_or(kNoCard));
    }
    return out;
}

BestHandResult Best(const std::string& hole, const std::string& board) {
    auto h = Cards(hole), b = Cards(board);
    // Best reads exactly four hole cards and five board cards, so its strings must list that many.
    std::uint8_t hr[4], br[5];
    for (int i = 0; i < 4; ++i) hr[i] = RankOfText(h[i]);
    for (int i = 0; i < 5; ++i) br[i] = RankOfText(b[i]);
    return BestHand(h.data(), hr, b.data(), br);
}

HandValue Five(const std::string& cards) {
    auto c = Cards(cards);
    std::uint8_t r[5];
    for (int i = 0; i < 5; ++i) r[i] = RankOfText(c[i]);
    return EvaluateFive(c.data(), r);
}

// Unused tiebreak slots default to 0, so V(5, 10) means a straight whose top rank is 10 and
// nothing else.
HandValue V(int category, int a, int b = 0, int c = 0, int d = 0, int e = 0) {
    return HandValue{static_cast<std::uint8_t>(category),
                     {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                      static_cast<std::uint8_t>(d), static_cast<std::uint8_t>(e)}};
}

// The traps of the two-plus-three rule.
TEST(BestHand, TwoHoleCardsAndThreeBoardCardsOnly) {
    // Example of the first case: the hole cards A K with board 9 8 7 are the best legal mix,
    // giving high card 13 12 8 7 6 and no flush, because only two hole hearts may be used.
    struct Case {
        const char* what;
        const char* hole;
        const char* board;
        HandValue expected;
    } cases[] = {
        {"four suited hole cards and one on the board make no flush", "Ah Kh Qh Jh", "2h 3c 7d 8s 9c",
         V(1, 13, 12, 8, 7, 6)},
        {"two suited hole cards and three on the board make a flush", "Ah Kh 2c 3d", "4h 7h 9h Ts Jc",
         V(6, 13, 12, 8, 6, 3)},
        {"a straight lying on the board does not count", "Ah Ad Kc Ks", "5c 6d 7h 8s 9c", V(2, 13, 8, 7, 6)},
        {"two hole cards completing a straight count", "Tc Jd 2h 2s", "5c 6d 7h 8s 9c", V(5, 10)},
        {"four of a kind on the board is never usable", "Ah Kd 3c 4s", "9c 9d 9h 9s 2c", V(4, 8, 13, 12)},
        {"a hole pair with two board cards of its rank is", "Qh Qd 3c 4s", "Qc Qs 7h 8d 2c", V(8, 11, 7)},
        {"two hole aces and a board ace make three aces, not four", "Ah Ad Kc 2s", "Ac 7d 8h 9s Jc", V(4, 13, 10, 8)},
        {"ace to five of one suit is a five-high straight flush", "Ah 2h Kc Kd", "3h 4h 5h 9c Tc", V(9, 4)},
        {"royal flush", "Ah Kh 2c 3d", "Qh Jh Th 4s 5s", V(9, 13)},
        {"full house from a hole pair and board trips", "7c 7d 2s 3s", "Kc Kd Kh 4c 9d", V(7, 12, 6)},
        {"full house only through the 2+3 split", "Kc 7d 2s 3s", "Kd Kh 7c 7h 9d", V(7, 12, 6)},
        {"three pairs on hand: best two pair and kicker", "Ac Ad Kc Kd", "Qh Qs 2c 5d 9h", V(3, 13, 11, 8)},
    };
    for (const Case& c : cases) EXPECT_EQ(Best(c.hole, c.board).value, c.expected) << c.what;
}

TEST(BestHand, EarliestMixOfTheBestValueIsReported) {
    // Three kings in the hole: pairs (1,2), (1,3) and (2,3) give the same hand; (1,2) comes first.
    const BestHandResult best = Best("Kh Kd Kc 2s", "Ac Qd 7h 5s 3c");
    // The value is a pair of kings (12) with kickers A, Q, 7. The tie between the three king pairs
    // goes to the earliest pair of places in enumeration order.
    EXPECT_EQ(best.value, V(2, 12, 13, 11, 6));
    EXPECT_EQ(best.holePlaces[0], 1);
    EXPECT_EQ(best.holePlaces[1], 2);
    EXPECT_EQ(best.boardPlaces[0], 1);
    EXPECT_EQ(best.boardPlaces[1], 2);
    EXPECT_EQ(best.boardPlaces[2], 3);

    // The best needs hole places 3 and 4 and board places 2, 4, 5.
    const BestHandResult late = Best("2c 3d 9h 9s", "4c 9c 5d 9d 8h");
    // The value is four nines (8) with an eight kicker (7). The nines sit at hole places 3 and 4
    // and board places 2 and 4, and the eight at board place 5.
    EXPECT_EQ(late.value, V(8, 8, 7));
    EXPECT_EQ(late.holePlaces[0], 3);
    EXPECT_EQ(late.holePlaces[1], 4);
    EXPECT_EQ(late.boardPlaces[0], 2);
    EXPECT_EQ(late.boardPlaces[1], 4);
    EXPECT_EQ(late.boardPlaces[2], 5);
}

TEST(EvaluateFive, TestOrderAndValues) {
    struct Case {
        const char* cards;
        HandValue expected;
    } cases[] = {
        {"9h Th Jh Qh Kh", V(9, 12)},
        {"Ah 2h 3h 4h 5h", V(9, 4)},
        {"3c 3d 3h 3s Kc", V(8, 2, 12)},
        {"2c Kd Kh Ks Kc", V(8, 12, 1)},
        {"4c 4d 4h 9s 9c", V(7, 3, 8)},
        {"4c 4d 9h 9s 9c", V(7, 8, 3)},
        {"2h 5h 9h Jh Kh", V(6, 12, 10, 8, 4, 1)},
        {"5c 6d 7h 8s 9c", V(5, 8)},
        {"Ac 2d 3h 4s 5c", V(5, 4)},
        {"5c 5d 5h 8s 9c", V(4, 4, 8, 7)},
        {"2c 5d 5h 5s 9c", V(4, 4, 8, 1)},
        {"2c 3d 5h 5s 5c", V(4, 4, 2, 1)},
        {"2c 2d 5h 5s 9c", V(3, 4, 1, 8)},
        {"2c 2d 5h 9s 9c", V(3, 8, 1, 4)},
        {"2c 5d 5h 9s 9c", V(3, 8, 4, 1)},
        {"2c 2d 5h 8s 9c", V(2, 1, 8, 7, 4)},
        {"2c 5d 5h 8s 9c", V(2, 4, 8, 7, 1)},
        {"2c 3d 8h 8s 9c", V(2, 7, 8, 2, 1)},
        {"2c 3d 5h 9s 9c", V(2, 8, 4, 2, 1)},
        {"2c 3d 5h 8s Tc", V(1, 9, 7, 4, 2, 1)},
        {"Kc Ad 2h 3s 4c", V(1, 13, 12, 3, 2, 1)},
    };
    for (const Case& c : cases) EXPECT_EQ(Five(c.cards), c.expected) << c.cards;
}

// Comparison goes by category first, then tiebreak ranks in order. The wheel's top rank is 4 (the
// five), so any six-high straight beats it.
TEST(CompareHands, OrderingRules) {
    struct Case {
        const char* a;
        const char* b;
        HandOrder order;
    } cases[] = {
        {"2c 3d 4h 5s 6c", "Ac 2d 3h 4s 5c", HandOrder::kFirstBetter},  // six-high beats the wheel
        {"Ah Kh Qh Jh 3h", "Ad Kd Qd Jd 2d", HandOrder::kFirstBetter},  // flush decided by the fifth card
        {"Ah Kh Qh Jh 3h", "Ad Kd Qd Jd 3d", HandOrder::kEqual},
        {"Kc Kd 2h 2s 9c", "Qc Qd Jh Js Ac", HandOrder::kFirstBetter},   // higher top pair
        {"Kc Kd 3h 3s 2c", "Kh Ks 2d 2c Ac", HandOrder::kFirstBetter},   // then the lower pair
        {"Kc Kd 3h 3s 2c", "Kh Ks 3d 3c 4c", HandOrder::kSecondBetter},  // then the kicker
        {"Kc Kd 3h 3s 4d", "Kh Ks 3d 3c 4c", HandOrder::kEqual},
    };
    for (const Case& c : cases) EXPECT_EQ(CompareHands(Five(c.a), Five(c.b)), c.order) << c.a << " vs " << c.b;
}

// A null hook gives the English word. Otherwise the hook receives the word and its return is used.
// A straight flush topped by rank 13 gets the royal name.
TEST(HandName, EnglishNamesAndWordsHook) {
    EXPECT_EQ(HandName(V(9, 13), nullptr), "Royal-Flush");
    EXPECT_EQ(HandName(V(9, 12), nullptr), "Straight-Flush");
    EXPECT_EQ(HandName(V(9, 4), nullptr), "Straight-Flush");
    EXPECT_EQ(HandName(V(1, 13, 12, 10, 9, 8), nullptr), "High card");
    EXPECT_EQ(HandName(V(5, 10), nullptr), "Straight");
    EXPECT_EQ(HandName(V(7, 2, 3), nullptr), "Full-House");
    EXPECT_EQ(HandName(V(2, 2, 3, 4, 5), [](std::string_view w) { return std::string("<").append(w).append(">"); }),
              "<Pair>");
}

// Every five-card hand once: the known category counts.
TEST(EvaluateFive, CategoryCountsOfAllHands) {
    long counts[10] = {};
    CardText text[5];
    std::uint8_t rank[5];
    // Strictly increasing numbers a < b < c < d < e visit every 5-card subset of 1..52 exactly
    // once, which is C(52,5) = 2,598,960 hands.
    for (int a = 1; a <= 48; ++a)
        for (int b = a + 1; b <= 49; ++b)
            for (int c = b + 1; c <= 50; ++c)
                for (int d = c + 1; d <= 51; ++d)
                    for (int e = d + 1; e <= 52; ++e) {
                        const int n[5] = {a, b, c, d, e};
                        for (int i = 0; i < 5; ++i) {
                            text[i] = CardTextOfNumber(n[i]);
                            rank[i] = RankOfText(text[i]);
                        }
                        ++counts[EvaluateFive(text, rank).category];
                    }
    // The nine counts sum to 2,598,960. Straights and flushes exclude straight flushes, which are
    // all counted in category 9, royals included. Slot 0 must stay empty because no hand rates as
    // category 0.
    const long expected[10] = {0, 1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
    for (int category = 1; category <= 9; ++category) EXPECT_EQ(counts[category], expected[category]) << category;
}

}  // namespace
}  // namespace kavra
