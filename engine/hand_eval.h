#pragma once
// Rating of poker hands under the 2+3 rule: a seat's hand is the best five cards made of exactly two
// of its four hole cards and exactly three of the five community cards.
#include <compare>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cards.h"

namespace kavra {

enum HandCategory : std::uint8_t {
    kHighCard = 1,
    kOnePair = 2,
    kTwoPair = 3,
    kThreeOfAKind = 4,
    kStraight = 5,
    kFlush = 6,
    kFullHouse = 7,
    kFourOfAKind = 8,
    kStraightFlush = 9,
};

// Category then five rank values, compared in that order; unused positions hold 0.
struct HandValue {
    std::uint8_t category = 0;
    std::uint8_t value[5] = {};
    friend constexpr auto operator<=>(const HandValue&, const HandValue&) = default;
};

// A value below every real hand (the start of the showdown's search for the best).
inline constexpr HandValue kNoHand{};

struct BestHandResult {
    HandValue value;
    std::uint8_t holePlaces[2] = {};   // 1..4, lower first
    std::uint8_t boardPlaces[3] = {};  // 1..5, increasing
    friend constexpr bool operator==(const BestHandResult&, const BestHandResult&) = default;
};

// Five cards: codes and their rank values. Only the suit character of each code is read.
HandValue EvaluateFive(const CardText text[5], const std::uint8_t rank[5]);

// Tries the 60 admissible mixes in the fixed order (hole pairs outside, board triples inside) and
// keeps the first mix whose value no later mix beats strictly.
BestHandResult BestHand(const CardText holeText[4], const std::uint8_t holeRank[4], const CardText boardText[5],
                        const std::uint8_t boardRank[5]);

enum class HandOrder { kFirstBetter, kEqual, kSecondBetter };
HandOrder CompareHands(const HandValue& a, const HandValue& b);

// The admissible mixes in the order BestHand tries them (0-based places).
inline constexpr std::uint8_t kHolePairs[6][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
inline constexpr std::uint8_t kBoardTriples[10][3] = {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 2, 3}, {0, 2, 4},
                                                      {0, 3, 4}, {1, 2, 3}, {1, 2, 4}, {1, 3, 4}, {2, 3, 4}};

// Looks up a word by its English text; the words table supplies the translation.
using WordLookup = std::function<std::string(std::string_view english)>;

// English text of the category's word: "Royal-Flush" for a straight flush to the ace.
std::string_view HandNameEnglish(const HandValue& value);
std::string HandName(const HandValue& value, const WordLookup& word);

}  // namespace kavra
