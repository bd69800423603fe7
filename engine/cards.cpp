/*
 * Converts between the two-byte card code and its other forms. These are the card number 1..52,
 * rank and suit positions, picture/voice stems, ASCII notation and typed input. Every conversion
 * goes through CardNumberOfText, whose number n picks rank (n-1)/4 and suit (n-1)%4 from the
 * parallel tables. So a code whose characters are missing from kRankChars or kSuitChars is never a
 * card anywhere.
 */
#include "cards.h"

#include <algorithm>
#include <cctype>

namespace kavra {
namespace {

// Indexed by the same rank index as kRankChars; kStemSuit below is indexed by the suit position
// within a rank.
constexpr std::array<const char*, 13> kStemRank{"02", "03", "04", "05", "06", "07", "08",
                                                "09", "10", "2J", "3Q", "4K", "5A"};
constexpr std::array<const char*, 4> kStemSuit{"Ch", "Bu", "Kr", "Pi"};
constexpr std::string_view kAsciiRanks = "23456789TJQKA";
constexpr std::string_view kAsciiSuits = "hdcs";

// Gives the 0-based position of c in the table, or -1 when it is absent; callers add 1 or test for
// a negative.
int IndexOf(const auto& table, unsigned char c) {
    auto it = std::find(table.begin(), table.end(), c);
    return it == table.end() ? -1 : static_cast<int>(it - table.begin());
}

// The Windows-1251 byte of a Cyrillic letter typed in UTF-8 (U+0410..U+044F map to 0xC0..0xFF).
std::optional<unsigned char> Cp1251OfUtf8Letter(std::string_view bytes) {
    if (bytes.size() != 2) return std::nullopt;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    // Accepts only a two-byte UTF-8 lead byte (110xxxxx) followed by a continuation byte
    // (10xxxxxx). For example, 0xD0 0x90 gives code 0x400 | 0x10 = 0x410 and so byte 0xC0.
    if ((b0 & 0xE0) != 0xC0 || (b1 & 0xC0) != 0x80) return std::nullopt;
    const int code = ((b0 & 0x1F) << 6) | (b1 & 0x3F);
    if (code < 0x410 || code > 0x44F) return std::nullopt;
    return static_cast<unsigned char>(0xC0 + (code - 0x410));
}

// Splits a UTF-8 or single-byte text into its characters, each as its Windows-1251 byte.
std::optional<std::array<unsigned char, 2>> TwoCharacters(std::string_view text) {
    std::array<unsigned char, 2> out{};
    std::size_t pos = 0;
    for (int i = 0; i < 2; ++i) {
        if (pos >= text.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[pos]);
        // A byte 0xC0..0xDF followed by a continuation byte is read as a UTF-8 letter; any other
        // byte is taken as it stands, one byte per character.
        if (c >= 0xC0 && c <= 0xDF && pos + 1 < text.size() &&
            (static_cast<unsigned char>(text[pos + 1]) & 0xC0) == 0x80) {
            auto letter = Cp1251OfUtf8Letter(text.substr(pos, 2));
            if (!letter) return std::nullopt;
            out[static_cast<std::size_t>(i)] = *letter;
            pos += 2;
        } else {
            out[static_cast<std::size_t>(i)] = c;
            pos += 1;
        }
    }
    // Bytes left over after two characters reject the text, as does text that runs out before the
    // second character.
    if (pos != text.size()) return std::nullopt;
    return out;
}

}  // namespace

CardText CardTextOfNumber(int number) {
    if (number < 1 || number > kDeckSize) return kNoCard;
    return {kRankChars[static_cast<std::size_t>((number - 1) / 4)],
            kSuitChars[static_cast<std::size_t>((number - 1) % 4)]};
}

int CardNumberOfText(CardText text) {
    const int rank = IndexOf(kRankChars, text.rankChar);
    const int suit = IndexOf(kSuitChars, text.suitChar);
    if (rank < 0 || suit < 0) return 0;
    return rank * 4 + suit + 1;
}

bool IsRealCard(CardText text) { return CardNumberOfText(text) != 0; }

std::uint8_t RankOfText(CardText text) {
    const int rank = IndexOf(kRankChars, text.rankChar);
    // The rank value is the index plus one, so 1..13.
    return rank < 0 ? kUnknownRank : static_cast<std::uint8_t>(rank + 1);
}

// IndexOf's -1 for an unknown suit character becomes 0.
int SuitOfText(CardText text) { return IndexOf(kSuitChars, text.suitChar) + 1; }

std::string NameStem(CardText text) {
    const int number = CardNumberOfText(text);
    if (number == 0) return {};
    // Example: number 52 gives suit entry 51%4 = 3 and rank entry 51/4 = 12, so "Pi" + "5A".
    return std::string(kStemSuit[static_cast<std::size_t>((number - 1) % 4)]) +
           kStemRank[static_cast<std::size_t>((number - 1) / 4)];
}

std::string AsciiOfCard(CardText text) {
    const int number = CardNumberOfText(text);
    // A code that is not a card prints as "##", the same as kNoCard.
    if (number == 0) return "##";
    return {kAsciiRanks[static_cast<std::size_t>((number - 1) / 4)],
            kAsciiSuits[static_cast<std::size_t>((number - 1) % 4)]};
}

std::optional<CardText> ParseCard(std::string_view text) {
    if (text.size() == 2) {
        // The rank letter is upper-cased and the suit lower-cased, so "as" and "AS" both read as
        // index 12 and 3, number 12*4+3+1 = 52.
        const auto rank = kAsciiRanks.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
        const auto suit = kAsciiSuits.find(static_cast<char>(std::tolower(static_cast<unsigned char>(text[1]))));
        if (rank != std::string_view::npos && suit != std::string_view::npos) {
            return CardTextOfNumber(static_cast<int>(rank * 4 + suit + 1));
        }
    }
    // A two-byte text that is not ASCII notation is tried again as raw or UTF-8 characters, and
    // must then name a real card.
    auto chars = TwoCharacters(text);
    if (!chars) return std::nullopt;
    const CardText card{(*chars)[0], (*chars)[1]};
    if (!IsRealCard(card)) return std::nullopt;
    return card;
}

}  // namespace kavra
