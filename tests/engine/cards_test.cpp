/*
 * Tests the card text helpers against one another: reading ranks, the 1..52 card numbering and its
 * inverse, name stems, parsing of ASCII, raw and UTF-8 card codes, and the hole positions each
 * seat takes in the deal. The shuffle and uniform-draw tests drive Random with a SteppingClock, so
 * every run repeats exactly for a given seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/cards.h"
#include "engine/shuffle.h"

namespace kavra {
namespace {

// Builds a card text from a rank byte and a suit byte, rank first, as the case tables below list
// them.
CardText Code(unsigned char rank, unsigned char suit) { return {rank, suit}; }

// Only the first byte decides the rank. A rank byte outside the set gives 0 whatever the suit,
// while 0xD2 with the non-suit 'x' still gives 13.
TEST(Cards, RankOfTextReadsOnlyTheRankCharacter) {
    struct Case {
        CardText text;
        int rank;
    } cases[] = {
        {kNoCard, 0},           {Code('2', 0xF7), 1},   {Code('9', 0xEF), 8},   {Code('1', 0xE1), 9},
        {Code(0xC2, 0xEA), 10}, {Code(0xC4, 0xEA), 11}, {Code(0xCA, 0xF7), 12}, {Code(0xD2, 0xF7), 13},
        {Code('T', 0xF7), 0},   {Code('0', 0xF7), 0},   {Code(0xD2, 'x'), 13},
    };
    for (const Case& c : cases) EXPECT_EQ(RankOfText(c.text), c.rank) << AsciiOfCard(c.text);
}

// The suit cycles fastest. Numbers 1 to 4 share the lowest rank and 5 moves to the next, so a
// number is (rank - 1) * 4 + suit index; rank 13 with the fourth suit gives 12 * 4 + 4 = 52.
TEST(Cards, CardNumbersFollowRankThenSuitOrder) {
    EXPECT_EQ(CardTextOfNumber(1), Code('2', 0xF7));
    EXPECT_EQ(CardTextOfNumber(2), Code('2', 0xE1));
    EXPECT_EQ(CardTextOfNumber(4), Code('2', 0xEF));
    EXPECT_EQ(CardTextOfNumber(5), Code('3', 0xF7));
    EXPECT_EQ(CardTextOfNumber(52), Code(0xD2, 0xEF));
    EXPECT_EQ(CardTextOfNumber(0), kNoCard);
    EXPECT_EQ(CardTextOfNumber(53), kNoCard);
    for (int n = 1; n <= kDeckSize; ++n) EXPECT_EQ(CardNumberOfText(CardTextOfNumber(n)), n);
}

TEST(Cards, NameStems) {
    EXPECT_EQ(NameStem(Code(0xC4, 0xEA)), "Kr3Q");
    EXPECT_EQ(NameStem(Code('2', 0xE1)), "Bu02");
    EXPECT_EQ(NameStem(Code('1', 0xF7)), "Ch10");
    EXPECT_EQ(NameStem(Code(0xC2, 0xEA)), "Kr2J");
    EXPECT_EQ(NameStem(Code(0xD2, 0xEF)), "Pi5A");
    EXPECT_EQ(NameStem(kNoCard), "");
    // A suit byte outside the four raw suits gives an empty stem, even though ParseCard accepts
    // 'h' in its ASCII form.
    EXPECT_EQ(NameStem(Code('2', 'h')), "");
}

TEST(Cards, ParseAcceptsAsciiRawAndUtf8Codes) {
    EXPECT_EQ(ParseCard("As"), Code(0xD2, 0xEF));
    EXPECT_EQ(ParseCard("th"), Code('1', 0xF7));
    EXPECT_EQ(ParseCard("\xD2\xEF"), Code(0xD2, 0xEF));          // raw Windows-1251
    EXPECT_EQ(ParseCard("\xD0\xA2\xD0\xBF"), Code(0xD2, 0xEF));  // "Тп" in UTF-8
    EXPECT_EQ(ParseCard("1\xD1\x87"), Code('1', 0xF7));          // "1ч" in UTF-8
    // These are refused: a wrong length, an unknown suit, '1' as an ASCII ten (only T or t is), a
    // trailing character, and a UTF-8 sequence cut short.
    for (const char* bad : {"", "A", "Ax", "1s", "10h", "##", "Ass", "\xD0", "\xD0\xA2\xD0"}) {
        EXPECT_FALSE(ParseCard(bad).has_value()) << bad;
    }
}

// The seats take hole blocks four places apart, dealt in the seat order 4, 2, 1, 3.
TEST(Cards, LocalDealPositions) {
    EXPECT_EQ(DealPositions::HoleStart(4), 1);
    EXPECT_EQ(DealPositions::HoleStart(2), 5);
    EXPECT_EQ(DealPositions::HoleStart(1), 9);
    EXPECT_EQ(DealPositions::HoleStart(3), 13);
}

TEST(Shuffle, EveryCardOnceAndAFreshOrderEachTime) {
    SteppingClock clock(42);
    Random random(clock);
    Deck first, second;
    Shuffle(first, random);
    Shuffle(second, random);
    for (const Deck* deck : {&first, &second}) {
        std::set<int> numbers;
        for (int place = 1; place <= kDeckSize; ++place) {
            numbers.insert(CardNumberOfText(deck->DeckText[place]));
            // Each place also carries its rank in DeckRank, which must equal what reading the text
            // gives.
            EXPECT_EQ(deck->DeckRank[place], RankOfText(deck->DeckText[place]));
        }
        EXPECT_EQ(numbers.size(), 52u);
        // Fifty-two distinct numbers with the smallest at 1 leave no repeated card and no number
        // below 1.
        EXPECT_EQ(*numbers.begin(), 1);
    }
    EXPECT_NE(first, second) << "the clock is read again at every shuffle";
}

TEST(Shuffle, SameClockSameDeck) {
    // Equal seeds give equal decks, so the shuffle depends only on the clock's readings.
    SteppingClock a(7), b(7);
    Random ra(a), rb(b);
    Deck da, db;
    Shuffle(da, ra);
    Shuffle(db, rb);
    EXPECT_EQ(da.DeckText, db.DeckText);
}

TEST(Random, UniformStaysInRangeAndCoversIt) {
    SteppingClock clock(3);
    Random random(clock);
    random.ReseedFromClock();
    int counts[53] = {};
    // 52000 draws average 1000 per value. Each value must reach 800, so a value that is never
    // drawn, or drawn far too rarely, fails. counts[0] stays unused because draws start at 1.
    for (int i = 0; i < 52000; ++i) {
        const auto x = random.Uniform(52);
        ASSERT_GE(x, 1u);
        ASSERT_LE(x, 52u);
        ++counts[x];
    }
    for (int n = 1; n <= 52; ++n) EXPECT_GT(counts[n], 800) << n;
}

}  // namespace
}  // namespace kavra
