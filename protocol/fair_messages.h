#pragma once
// The messages of a table that deals fair, as their bodies: what the dealer tells each copy instead
// of the whole deck. The LAN host sends them as they are (fixed lengths, like every LAN message); the
// table server sends each in a 50-byte frame (table_frames.h), as it does the LAN game messages.
// Card codes are the two Windows-1251 bytes of engine/cards.h, "##" for a place without a card.
//
//   own cards    "f" and the four hole cards of the receiving player            9 bytes
//   board        "g" and the five community places after the round that closes  11 bytes
//                 (3, 4 or 5 cards, then "##"): the round closes on it
//   shown hands  "v" and four hands by player number 1..4, "##" x 4 for a hand  33 bytes
//                 not shown: the river round closes on it with the showdown
//   hand result  "u", the chips of players 1..4 after the hand, each right-     33 bytes
//                 aligned in 7 characters, and a "1" or "0" per player for who
//                 took (a share of) the pot
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/fair_deal.h"

namespace kavra::protocol {

inline constexpr char kFairHoleLetter = 'f';
inline constexpr char kFairBoardLetter = 'g';
inline constexpr char kShownHandsLetter = 'v';
inline constexpr char kHandResultLetter = 'u';

inline constexpr std::size_t kFairHoleLength = 1 + 2 * kHoleCards;
inline constexpr std::size_t kFairBoardLength = 1 + 2 * kBoardCards;
inline constexpr std::size_t kShownHandsLength = 1 + 2 * kHoleCards * kSeats;
inline constexpr std::size_t kChipsFieldWidth = 7;
inline constexpr std::size_t kHandResultLength = 1 + (kChipsFieldWidth + 1) * kSeats;

// A number right-aligned with spaces in `width` characters (a longer one is written whole).
std::string RightAligned(std::int32_t value, std::size_t width);
// Such a field: spaces, an optional "-", digits; nothing for anything else.
std::optional<std::int32_t> RightAlignedNumber(std::string_view field);

std::string FairHoleText(const HoleCards& cards);
std::string FairBoardText(const BoardCards& board);
std::string ShownHandsText(const HandsByPlayer& hands);
std::string HandResultText(const HandResult& result);

// Each reader takes a body of its exact length and letter and gives nothing for anything that could
// not come from a dealer: a code that is no card, a card twice, four cards that are neither a whole
// hand nor "##" x 4, a board whose dealt places are not 3, 4 or 5 from the left, a number written
// otherwise than RightAligned writes it.
std::optional<HoleCards> ReadFairHole(std::string_view body);
std::optional<BoardCards> ReadFairBoard(std::string_view body);
std::optional<HandsByPlayer> ReadShownHands(std::string_view body);
std::optional<HandResult> ReadHandResult(std::string_view body);

}  // namespace kavra::protocol
