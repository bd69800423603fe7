#pragma once
// The deal: one hand's deck as the LAN host and the table server send it. "b", the 52 card codes in
// deck order (two Windows-1251 bytes each), the 52 ranks as two digits ("01" to "13"), and a flag
// letter that receivers do not read ("И" when the opponents' cards are shown at the end of a hand,
// "Л" otherwise).
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace kavra::protocol {

inline constexpr char kDealLetter = 'b';
// The letter, the card codes and the ranks: all a receiver reads.
inline constexpr std::size_t kDealCardsLength = 1 + 4 * kDeckSize;
// With the flag letter.
inline constexpr std::size_t kDealLength = kDealCardsLength + 1;
inline constexpr unsigned char kOpenCardsFlag = 0xC8;    // "И"
inline constexpr unsigned char kClosedCardsFlag = 0xCB;  // "Л"

std::string DealText(const Deck& deck, bool openCardsAtEnd);

// The deck of a deal of at least kDealCardsLength bytes. Nothing when a card repeats, a code is
// unknown or a rank does not match its card.
std::optional<Deck> DeckOfDeal(std::string_view deal);

// Whether `bytes` (any length) can be the start of a deal: the letter, card codes of known ranks and
// suits, and rank digits, as far as they go. A reader that lost its place looks for the next deal by
// this; whether the cards make a deck is DeckOfDeal's question. The first `knownToFit` bytes were
// found to fit before and are not checked again (a deal that arrives over many reads is then
// checked once, not once per read).
bool MayStartDeal(std::string_view bytes, std::size_t knownToFit = 0);

// Whether a byte can be the flag letter: both are Windows-1251 letters, while every message and
// frame starts with an ASCII letter.
constexpr bool IsDealFlag(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

}  // namespace kavra::protocol
