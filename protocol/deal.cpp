/*
 * Writes a deck as deal text and reads it back. DealText lays out the letter, then two code bytes
 * per card in deck order, then two rank digits per card, then the flag. DeckOfDeal rebuilds a Deck
 * from the same offsets and checks each card's code, uniqueness and rank. MayStartDeal only
 * checks, byte by byte, whether arriving bytes can still begin such text, without judging the
 * deck.
 */
#include "protocol/deal.h"

#include <algorithm>
#include <array>

namespace kavra::protocol {
namespace {

// Gives -1 for any non-digit, so callers test for a negative value.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// Compares as unsigned char, so high-bit letters match the table whether or not char is signed.
bool OneOf(const auto& chars, char c) {
    for (const unsigned char known : chars) {
        if (known == static_cast<unsigned char>(c)) return true;
    }
    return false;
}

}  // namespace

std::string DealText(const Deck& deck, bool openCardsAtEnd) {
    std::string out(1, kDealLetter);
    out.reserve(kDealLength);
    // Deck places run from 1 to kDeckSize.
    for (int place = 1; place <= kDeckSize; ++place) {
        out += static_cast<char>(deck.DeckText[place].rankChar);
        out += static_cast<char>(deck.DeckText[place].suitChar);
    }
    for (int place = 1; place <= kDeckSize; ++place) {
        // Two digits per rank, e.g. a rank of 7 becomes "07" and 13 becomes "13".
        const int rank = deck.DeckRank[place] % 100;
        out += static_cast<char>('0' + rank / 10);
        out += static_cast<char>('0' + rank % 10);
    }
    out += static_cast<char>(openCardsAtEnd ? kOpenCardsFlag : kClosedCardsFlag);
    return out;
}

bool MayStartDeal(std::string_view bytes, std::size_t knownToFit) {
    if (bytes.empty()) return true;
    if (bytes.front() != kDealLetter) return false;
    // Below this offset, odd bytes are rank letters and even bytes are suit letters: offset 1 is
    // the first card's rank, offset 2 its suit.
    constexpr std::size_t kRanksAt = 1 + 2 * kDeckSize;
    // The flag and anything after it are never checked here.
    const std::size_t end = std::min(bytes.size(), kDealCardsLength);
    // Starting at 1 at least keeps the letter out of the loop, since it was tested above.
    for (std::size_t at = std::max<std::size_t>(1, knownToFit); at < end; ++at) {
        const char c = bytes[at];
        const bool fits =
            at >= kRanksAt ? DigitValue(c) >= 0 : (at % 2 == 1 ? OneOf(kRankChars, c) : OneOf(kSuitChars, c));
        if (!fits) return false;
    }
    return true;
}

std::optional<Deck> DeckOfDeal(std::string_view deal) {
    // Bytes past kDealCardsLength, such as the flag, are ignored.
    if (deal.size() < kDealCardsLength || deal.front() != kDealLetter) return std::nullopt;
    Deck deck;
    std::array<bool, kDeckSize + 1> seen{};
    for (int place = 1; place <= kDeckSize; ++place) {
        // With 52 cards, place 3 has its code at offsets 5 and 6 and its rank digits at 109 and
        // 110.
        const std::size_t textAt = 1 + static_cast<std::size_t>(place - 1) * 2;
        const std::size_t rankAt = 1 + 2 * kDeckSize + static_cast<std::size_t>(place - 1) * 2;
        const CardText card{static_cast<unsigned char>(deal[textAt]), static_cast<unsigned char>(deal[textAt + 1])};
        const int number = CardNumberOfText(card);
        const int tens = DigitValue(deal[rankAt]);
        const int ones = DigitValue(deal[rankAt + 1]);
        // A card number of 0 means an unknown code; seen catches the same card twice.
        if (number == 0 || seen[static_cast<std::size_t>(number)] || tens < 0 || ones < 0) return std::nullopt;
        const int rank = tens * 10 + ones;
        // The digits must agree with the card's own rank, so damaged digits fail even when they
        // are digits.
        if (rank != RankOfText(card)) return std::nullopt;
        seen[static_cast<std::size_t>(number)] = true;
        deck.DeckText[place] = card;
        deck.DeckRank[place] = static_cast<std::uint8_t>(rank);
    }
    return deck;
}

}  // namespace kavra::protocol
