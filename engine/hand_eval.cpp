/*
 * Rates poker hands: EvaluateFive turns five cards into a HandValue, BestHand runs it over every
 * mix of two hole and three board cards and keeps the strongest, CompareHands orders two values,
 * and HandName gives the category's word through the caller's lookup when one is set.
 */
#include "hand_eval.h"

#include <algorithm>

namespace kavra {

HandValue EvaluateFive(const CardText text[5], const std::uint8_t rank[5]) {
    std::uint8_t r[5];
    std::copy(rank, rank + 5, r);
    // After sorting, equal ranks always sit next to each other, so each category needs only the
    // few placements tested below.
    std::sort(r, r + 5);
    const auto [r1, r2, r3, r4, r5] = r;

    const bool sameSuit =
        std::all_of(text + 1, text + 5, [&](const CardText& c) { return c.suitChar == text[0].suitChar; });
    const bool consecutive = r2 == r1 + 1 && r3 == r2 + 1 && r4 == r3 + 1 && r5 == r4 + 1;
    // The ace-low straight sorts as 1,2,3,4,13 and fails the consecutive test; valuing it 4 puts
    // it below every other straight, whose r5 is at least 5.
    const bool wheel = r1 == 1 && r2 == 2 && r3 == 3 && r4 == 4 && r5 == 13;

    auto make = [](std::uint8_t category, std::uint8_t a, std::uint8_t b = 0, std::uint8_t c = 0, std::uint8_t d = 0,
                   std::uint8_t e = 0) {
        return HandValue{category, {a, b, c, d, e}};
    };

    if (sameSuit && consecutive) return make(kStraightFlush, r5);
    if (sameSuit && wheel) return make(kStraightFlush, 4);
    if (r1 == r2 && r2 == r3 && r3 == r4) return make(kFourOfAKind, r1, r5);
    if (r2 == r3 && r3 == r4 && r4 == r5) return make(kFourOfAKind, r2, r1);
    if (r1 == r2 && r2 == r3 && r4 == r5) return make(kFullHouse, r1, r5);
    if (r3 == r4 && r4 == r5 && r1 == r2) return make(kFullHouse, r3, r1);
    if (sameSuit) return make(kFlush, r5, r4, r3, r2, r1);
    if (consecutive) return make(kStraight, r5);
    if (wheel) return make(kStraight, 4);
    // Each test assumes the stronger ones above it failed: without them the trips tests would
    // match four equal ranks and the pair tests would match a full house.
    if (r1 == r2 && r2 == r3) return make(kThreeOfAKind, r1, r5, r4);
    if (r2 == r3 && r3 == r4) return make(kThreeOfAKind, r2, r5, r1);
    if (r3 == r4 && r4 == r5) return make(kThreeOfAKind, r3, r2, r1);
    // Higher pair, lower pair, kicker: ranks 9,2,5,9,5 sort to 2,5,5,9,9, fail the first two
    // tests, match the third and give (9,5,2).
    if (r1 == r2 && r3 == r4) return make(kTwoPair, r3, r1, r5);
    if (r1 == r2 && r4 == r5) return make(kTwoPair, r4, r1, r3);
    if (r2 == r3 && r4 == r5) return make(kTwoPair, r4, r2, r1);
    if (r1 == r2) return make(kOnePair, r1, r5, r4, r3);
    if (r2 == r3) return make(kOnePair, r2, r5, r4, r1);
    if (r3 == r4) return make(kOnePair, r3, r5, r2, r1);
    if (r4 == r5) return make(kOnePair, r4, r3, r2, r1);
    return make(kHighCard, r5, r4, r3, r2, r1);
}

BestHandResult BestHand(const CardText holeText[4], const std::uint8_t holeRank[4], const CardText boardText[5],
                        const std::uint8_t boardRank[5]) {
    BestHandResult best;
    bool first = true;
    for (const auto& pair : kHolePairs) {
        for (const auto& triple : kBoardTriples) {
            const CardText text[5] = {holeText[pair[0]], holeText[pair[1]], boardText[triple[0]], boardText[triple[1]],
                                      boardText[triple[2]]};
            const std::uint8_t rank[5] = {holeRank[pair[0]], holeRank[pair[1]], boardRank[triple[0]],
                                          boardRank[triple[1]], boardRank[triple[2]]};
            const HandValue value = EvaluateFive(text, rank);
            // The first mix is kept whatever its value, then only a strictly better one replaces
            // it, so among equal mixes the earliest in table order is the one reported.
            if (first || CompareHands(value, best.value) == HandOrder::kFirstBetter) {
                first = false;
                best.value = value;
                best.holePlaces[0] = static_cast<std::uint8_t>(pair[0] + 1);
                best.holePlaces[1] = static_cast<std::uint8_t>(pair[1] + 1);
                for (int i = 0; i < 3; ++i) best.boardPlaces[i] = static_cast<std::uint8_t>(triple[i] + 1);
            }
        }
    }
    return best;
}

HandOrder CompareHands(const HandValue& a, const HandValue& b) {
    // The defaulted <=> compares category, then value[0] to value[4] in turn.
    const auto order = a <=> b;
    if (order > 0) return HandOrder::kFirstBetter;
    if (order < 0) return HandOrder::kSecondBetter;
    return HandOrder::kEqual;
}

std::string_view HandNameEnglish(const HandValue& value) {
    switch (value.category) {
        case kHighCard:
            return "High card";
        case kOnePair:
            return "Pair";
        case kTwoPair:
            return "Two Pair";
        case kThreeOfAKind:
            return "Three of a Kind";
        case kStraight:
            return "Straight";
        case kFlush:
            return "Flush";
        case kFullHouse:
            return "Full-House";
        case kFourOfAKind:
            return "Four of a Kind";
        case kStraightFlush:
            // An ace-low straight flush is valued 4, so only the one to the ace is royal.
            return value.value[0] == 13 ? "Royal-Flush" : "Straight-Flush";
        default:
            return "";
    }
}

std::string HandName(const HandValue& value, const WordLookup& word) {
    const std::string_view english = HandNameEnglish(value);
    // Category 0, as kNoHand holds when no seat was rated, gives an empty name without a lookup.
    if (english.empty()) return {};
    return word ? word(english) : std::string(english);
}

}  // namespace kavra
