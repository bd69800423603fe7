#pragma once
// Wire samples written out by hand from the description of the formats: the codec tests hold the
// protocol's builders and readers against them, and the fake peers and servers of the network tests
// speak with them. Nothing here calls the protocol, so a change of the codec that changes a byte
// fails a test instead of moving both ends of a connection together.
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace kavra::wire_samples {

// --- The deal --------------------------------------------------------------------------------------
// "b", the card codes in deck order (rank letter, suit letter), the ranks as two digits, and the flag
// letter: 0xC8 when the opponents' cards are shown at the end of a hand, 0xCB otherwise.
inline constexpr unsigned char kOpenFlag = 0xC8;
inline constexpr unsigned char kClosedFlag = 0xCB;

// The deck in card-number order: twos to aces, each rank in the suit order hearts, diamonds, clubs,
// spades; closed flag.
// Four ranks a row, as a table reads.
// clang-format off
inline const std::string kOrderedDeal = std::string("b") +
    "2\xF7" "2\xE1" "2\xEA" "2\xEF"  "3\xF7" "3\xE1" "3\xEA" "3\xEF"  "4\xF7" "4\xE1" "4\xEA" "4\xEF"
    "5\xF7" "5\xE1" "5\xEA" "5\xEF"  "6\xF7" "6\xE1" "6\xEA" "6\xEF"  "7\xF7" "7\xE1" "7\xEA" "7\xEF"
    "8\xF7" "8\xE1" "8\xEA" "8\xEF"  "9\xF7" "9\xE1" "9\xEA" "9\xEF"  "1\xF7" "1\xE1" "1\xEA" "1\xEF"
    "\xC2\xF7" "\xC2\xE1" "\xC2\xEA" "\xC2\xEF"  "\xC4\xF7" "\xC4\xE1" "\xC4\xEA" "\xC4\xEF"
    "\xCA\xF7" "\xCA\xE1" "\xCA\xEA" "\xCA\xEF"  "\xD2\xF7" "\xD2\xE1" "\xD2\xEA" "\xD2\xEF"
    "01010101020202020303030304040404050505050606060607070707"
    "080808080909090910101010111111111212121213131313"
    "\xCB";
// clang-format on

// The deal of any deck, by the same description: what a fake host or table server sends.
inline std::string DealOf(const Deck& deck, unsigned char flag = kClosedFlag) {
    std::string deal = "b";
    for (int place = 1; place <= kDeckSize; ++place) {
        deal += static_cast<char>(deck.DeckText[place].rankChar);
        deal += static_cast<char>(deck.DeckText[place].suitChar);
    }
    for (int place = 1; place <= kDeckSize; ++place) {
        const int rank = deck.DeckRank[place];
        deal += static_cast<char>('0' + rank / 10);
        deal += static_cast<char>('0' + rank % 10);
    }
    return deal + static_cast<char>(flag);
}

// Whether `deal` is a whole deal of a real deck: 210 bytes, "b", each card once, every rank its
// card's.
inline bool IsDeal(std::string_view deal) {
    if (deal.size() != 210 || deal[0] != 'b') return false;
    bool seen[kDeckSize + 1] = {};
    for (std::size_t i = 0; i < static_cast<std::size_t>(kDeckSize); ++i) {
        const CardText card{static_cast<unsigned char>(deal[1 + 2 * i]), static_cast<unsigned char>(deal[2 + 2 * i])};
        const int number = CardNumberOfText(card);
        const std::string_view rank = deal.substr(1 + 2 * kDeckSize + 2 * i, 2);
        if (number == 0 || seen[number] ||
            rank != std::string(1, static_cast<char>('0' + RankOfText(card) / 10)) +
                        static_cast<char>('0' + RankOfText(card) % 10))
            return false;
        seen[number] = true;
    }
    return true;
}

// --- LAN messages ----------------------------------------------------------------------------------
namespace lan {
inline constexpr std::string_view kJoinAl = "zuz9525connect1Al  ";
inline constexpr std::string_view kJoinAlexander = "zuz9525connect1Alex";  // names are cut to four
inline constexpr std::string_view kJoinOtherGame = "zuz9425connect1Al  ";
inline constexpr std::string_view kJoinOtherProtocol = "zuz9524connect1Al  ";
inline constexpr std::string_view kGrantPlayer2 = "connect2+2AnnaBo  PC  PC  ";
inline constexpr std::string_view kGrantPlayer3 = "connect2+3AnnaBo  CarlPC  ";
inline constexpr std::string_view kThirdJoined = "connect3+AnnaBo  PC  PC  ";
inline constexpr std::string_view kFourthJoined = "connect4+AnnaBo  PC  PC  ";
inline constexpr std::string_view kHandStartByHost = "h1001";
inline constexpr std::string_view kRaiseByPlayer4 = "h2304";
inline constexpr std::string_view kRoundCompleteByHost = "h3001";
inline constexpr std::string_view kLastSeatByHost = "h4001";
inline constexpr std::string_view kChatHelloFrom2 = "s2hello          ";  // padded to 15
inline constexpr std::string_view kChatCutFrom3 = "s3a line that is ";    // cut to 15
inline constexpr std::string_view kAbort = "abort";

// A fair table's messages (the bodies the table frames carry as well). Cards: Т ace, К king,
// Д queen, В jack, "1" ten; suits ч 0xF7 hearts, б 0xE1 diamonds, к 0xEA clubs, п 0xEF spades.
inline constexpr std::string_view kFairOfferAl = "zuz9526connect1Al  ";
// As Kd Tc 2h.
inline constexpr std::string_view kOwnCards = "f\xD2\xEF\xCA\xE1" "1\xEA" "2\xF7";
// Qh Jh Th and two places not dealt.
inline constexpr std::string_view kFlop = "g\xC4\xF7\xC2\xF7" "1\xF7" "####";
// The river: Qh Jh Th 9s 3d.
inline constexpr std::string_view kRiver = "g\xC4\xF7\xC2\xF7" "1\xF7" "9\xEF" "3\xE1";
// Player 1 2c 3c 4c 5c, player 2 folded, player 3 As Kd Tc 2h, player 4 Ks Qs Js Ts.
inline constexpr std::string_view kShownHands =
    "v2\xEA" "3\xEA" "4\xEA" "5\xEA" "########\xD2\xEF\xCA\xE1" "1\xEA" "2\xF7\xCA\xEF\xC4\xEF\xC2\xEF" "1\xEF";
// Chips 12, -4, 0, -8 after the hand; player 1 took the pot.
inline constexpr std::string_view kHandResult = "u     12     -4      0     -81000";

// A join request with the name padded or cut to four letters, and a chat line padded or cut to its
// fifteen.
inline std::string JoinOf(std::string_view name) {
    std::string join = "zuz9525connect1" + std::string(name.substr(0, 4));
    join.resize(19, ' ');
    return join;
}
inline std::string ChatOf(char senderDigit, std::string_view text) {
    std::string line = "s";
    line += senderDigit;
    line += text.substr(0, 15);
    line.resize(17, ' ');
    return line;
}
}  // namespace lan

// --- Online table frames ---------------------------------------------------------------------------
namespace table {
// Frames of the seats: the text, "#" up to 49 bytes, the seat digit.
inline constexpr std::string_view kAnnounce3 = "connect3#########################################3";
// The announce of a seat taken with a secret: the secret's 32 digits in bytes 9 to 40.
inline constexpr std::string_view kAnnounce3WithSecret = "connect300112233445566778899aabbccddeeff#########3";
inline constexpr std::string_view kChatHiFrom2 = "shi##############################################2";
inline constexpr std::string_view kChatCutFrom1 = "s0123456789abcde#################################1";
inline constexpr std::string_view kRaiseBySeat4 = "h2302############################################4";
inline constexpr std::string_view kHandStartBySeat1 = "h1001############################################1";
inline constexpr std::string_view kNextHandBySeat1 = "bnext############################################1";
inline constexpr std::string_view kTimeOutOfSeat2 = "TOut#############################################2";
inline constexpr std::string_view kLeaveSeat3 = "disA#############################################3";
inline constexpr std::string_view kResultBySeat1 = "o    120    -40      0    -80####################1";
// Frames of the server, which keep the fill byte at the end.
inline constexpr std::string_view kEnd = "e#################################################";
inline constexpr std::string_view kSeat3Left = "aleft3############################################";
// A fair table: a copy that can play there says "fair1" in bytes 45 to 49 of its announce.
inline constexpr std::string_view kFairAnnounce3WithSecret = "connect300112233445566778899aabbccddeeff####fair13";
inline constexpr std::string_view kFairAnnounce3 = "connect3####################################fair13";
// The server settles the last seat itself, and refuses a copy that would take the whole deck.
inline constexpr std::string_view kLastSeatByServer = "h4000#############################################";
inline constexpr std::string_view kFairOnly = "xfair#############################################";

// Any frame by the same description: `text`, "#" up to 49 bytes, then `last` (a seat digit, or
// "#" for the server's own frames).
inline std::string Framed(std::string_view text, char last) {
    std::string frame(text);
    frame.resize(49, '#');
    return frame + last;
}
inline std::string OfSeat(std::string_view text, int seat) { return Framed(text, static_cast<char>('0' + seat)); }
}  // namespace table

}  // namespace kavra::wire_samples
