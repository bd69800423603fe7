#pragma once
// Card codes: two Windows-1251 bytes, rank character then suit character ("Тп" is the ace of
// spades). Every layer exchanges cards in this form together with a rank value 1..13.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "one_based.h"

namespace kavra {

struct CardText {
    unsigned char rankChar = '#';
    unsigned char suitChar = '#';
    friend constexpr bool operator==(const CardText&, const CardText&) = default;
};

inline constexpr CardText kNoCard{'#', '#'};
// A card that is dealt but that this copy may not see (an opponent's card at a table that deals
// fair): it is drawn as a back and never read as a card. It never goes on the wire.
inline constexpr CardText kHiddenCard{'?', '?'};
inline constexpr std::uint8_t kNoCardRank = 14;  // rank slot of a place holding "##"
inline constexpr std::uint8_t kUnknownRank = 0;  // what RankOfText gives for a code it does not know
inline constexpr int kDeckSize = 52;
inline constexpr int kHoleCards = 4;
inline constexpr int kBoardCards = 5;
inline constexpr int kSeats = 4;

// Rank characters for rank values 1 (two) .. 13 (ace), Windows-1251 bytes.
inline constexpr std::array<unsigned char, 13> kRankChars{'2', '3', '4',  '5',  '6',  '7', '8',
                                                          '9', '1', 0xC2, 0xC4, 0xCA, 0xD2};
// Suit characters in their order within a rank: hearts, diamonds, clubs, spades.
inline constexpr std::array<unsigned char, 4> kSuitChars{0xF7, 0xE1, 0xEA, 0xEF};

// Card number 1..52: rank value (n-1)/4+1, suit at (n-1)%4+1. Number 1 is "2ч", 52 is "Тп".
CardText CardTextOfNumber(int number);
// 1..52 for a real card, 0 otherwise.
int CardNumberOfText(CardText text);
bool IsRealCard(CardText text);

// Looks only at the rank character: 1..13, or 0 for anything else (also "##").
std::uint8_t RankOfText(CardText text);
// Suit position 1..4 (hearts, diamonds, clubs, spades), 0 for an unknown suit character.
int SuitOfText(CardText text);

// The picture/voice name stem, "Pi5A" for the ace of spades; empty for a code that is not a card.
std::string NameStem(CardText text);

// ASCII notation for people and tools: rank 2-9,T,J,Q,K,A and suit h,d,c,s ("As", "Th").
std::string AsciiOfCard(CardText text);
// Reads ASCII notation, the two raw Windows-1251 bytes, or the same two letters typed in UTF-8.
std::optional<CardText> ParseCard(std::string_view text);

// Where the dealt cards lie in the deck (places are 1-based, deal order).
struct DealPositions {
    static constexpr int kOwnSeatFirst = 1;  // places 1..4 go to seat 4
    static constexpr int kFlopFirst = 17;    // places 17, 18, 19
    static constexpr int kTurnPlace = 20;
    static constexpr int kRiverPlace = 21;
    // First deck place of the four hole cards of a seat in a local game.
    static constexpr int HoleStart(int seat) {
        switch (seat) {
            case 4:
                return 1;
            case 2:
                return 5;
            case 1:
                return 9;
            case 3:
                return 13;
            default:
                return 0;
        }
    }
};

struct Deck {
    OneBased<CardText, kDeckSize> DeckText;
    OneBased<std::uint8_t, kDeckSize> DeckRank;
    friend bool operator==(const Deck&, const Deck&) = default;
};

}  // namespace kavra
