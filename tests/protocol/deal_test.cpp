// The deal codec, shared by the LAN host and the table server: byte-exact against the deal written
// out by hand, and every deck read back.
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/deal.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::protocol {
namespace {

// Place n holds the card whose number is n, with its rank worked out from that card's text, so the
// deck is the same on every call. It is the deck the hand-written kOrderedDeal sample encodes.
Deck OrderedDeck() {
    Deck deck;
    for (int place = 1; place <= kDeckSize; ++place) {
        deck.DeckText[place] = CardTextOfNumber(place);
        deck.DeckRank[place] = RankOfText(deck.DeckText[place]);
    }
    return deck;
}

// The seed reaches Shuffle only through the SteppingClock and the Random built on it, so each seed
// in the loop below gives its own deck.
Deck ShuffledDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

TEST(Deal, BytesOfTheOrderedDeck) {
    ASSERT_EQ(wire_samples::kOrderedDeal.size(), kDealLength);
    EXPECT_EQ(DealText(OrderedDeck(), false), wire_samples::kOrderedDeal);
    std::string open = wire_samples::kOrderedDeal;
    // Only the last byte changes between the closed and open forms, so both forms keep the length
    // kDealLength.
    open.back() = static_cast<char>(wire_samples::kOpenFlag);
    EXPECT_EQ(DealText(OrderedDeck(), true), open);
    // The sample builder DealOf must match the hand-written bytes here, because the next test
    // takes DealOf as the expected deal for shuffled decks.
    EXPECT_EQ(wire_samples::DealOf(OrderedDeck()), wire_samples::kOrderedDeal);
}

TEST(Deal, EveryDeckReadsBackWithOrWithoutTheFlag) {
    for (std::uint64_t seed : {1u, 5u, 11u, 99u}) {
        const Deck deck = ShuffledDeck(seed);
        const std::string deal = wire_samples::DealOf(deck);
        EXPECT_EQ(DealText(deck, false), deal) << seed;
        EXPECT_EQ(DeckOfDeal(deal), deck) << seed;
        // A deal cut to its cards alone, with no trailing flag byte, must still read back to the
        // same deck.
        EXPECT_EQ(DeckOfDeal(deal.substr(0, kDealCardsLength)), deck) << seed;
    }
}

TEST(Deal, ADealThatIsNoDeckIsRefused) {
    const std::string good = wire_samples::kOrderedDeal;
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
    };
    // Each case overwrites bytes of the good sample at an offset. At 3 it copies the two bytes
    // found at 1, offsets 106 and 107 fall in the rank part, and offset 0 changes the leading
    // byte.
    const Case cases[] = {
        {"a card twice", 3, good.substr(1, 2)},          {"not a card", 1, "x"}, {"rank not a digit", 106, "x"},
        {"rank that does not match its card", 107, "2"}, {"not a deal", 0, "h"},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        EXPECT_FALSE(DeckOfDeal(bad)) << c.what;
    }
    // A deal one byte shorter than its cards, or an empty one, holds no deck and is refused.
    EXPECT_FALSE(DeckOfDeal(good.substr(0, kDealCardsLength - 1)));
    EXPECT_FALSE(DeckOfDeal(""));
}

}  // namespace
}  // namespace kavra::protocol
