/*
 * Frames, builds and reads the LAN wire messages. Each builder writes a fixed layout that starts
 * with a kind letter, and ParseMessage reads one whole message back into a Message. Reader::Feed
 * cuts a byte stream into messages: it keeps unconsumed bytes in pending_ and asks CutAt how long
 * the message at the front is, judging by the first letter and, for join and connect messages, the
 * opening words. A message still short of its length waits for the next Feed. Names are
 * fixed-width Windows-1251 slots padded with spaces.
 */
#include "lan_wire.h"

#include <algorithm>
#include <array>

namespace kavra::lan {
namespace {

constexpr std::string_view kJoinPrefix = "zuz";
constexpr std::string_view kJoinWord = "connect1";
constexpr std::string_view kConnectWord = "connect";

bool IsPlayerNumber(int player) { return player >= 1 && player <= kSeats; }

// Returns -1 for any non-digit so callers can reject it.
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

// A non-digit, or a digit outside 1 to kSeats, gives sender 0.
int SenderOf(char c) {
    const int digit = DigitValue(c);
    return IsPlayerNumber(digit) ? digit : 0;
}

std::string Names(const NameTable& names) {
    std::string out;
    for (int player = 1; player <= kSeats; ++player) out += WireName(names[player]);
    return out;
}

NameTable NamesAt(std::string_view raw, std::size_t first) {
    NameTable names = FreeNameTable();
    for (int player = 1; player <= kSeats; ++player) {
        const std::size_t at = first + static_cast<std::size_t>(player - 1) * kNameWidth;
        // A slot that would run past the end of raw keeps the free-seat name.
        if (at + kNameWidth <= raw.size()) names[player] = std::string(raw.substr(at, kNameWidth));
    }
    return names;
}

enum class Cut : std::uint8_t { kTake, kWait, kNoRule };
struct Span {
    Cut cut;
    std::size_t length = 0;
};

// Gives Cut::kWait while fewer than `length` bytes have arrived, for instance a game message with
// only part of kGameMessageLength present.
Span Fixed(std::string_view rest, std::size_t length) {
    return rest.size() >= length ? Span{Cut::kTake, length} : Span{Cut::kWait};
}

// Whether `rest` could still grow into `word` (or already starts with it).
bool MayBecome(std::string_view rest, std::string_view word) {
    // Example: rest "zu" against "zuz" compares two bytes and matches, so the reader waits; "zx"
    // fails at once and matches no rule.
    const std::size_t n = std::min(rest.size(), word.size());
    return rest.substr(0, n) == word.substr(0, n);
}

// How long the message at the start of `rest` is, or that it needs more bytes, or that it matches
// no rule.
Span CutAt(std::string_view rest) {
    // rest is not empty here, because Feed calls this only while bytes remain.
    switch (rest.front()) {
        case 'h':
            return Fixed(rest, kGameMessageLength);
        case 'b':
            return Fixed(rest, kDealLength);
        case 'z':
            return MayBecome(rest, kJoinPrefix) ? Fixed(rest, kJoinRequestLength) : Span{Cut::kNoRule};
        case 'a':
            return MayBecome(rest, kAbort) ? Fixed(rest, kAbort.size()) : Span{Cut::kNoRule};
        case 'c': {
            if (!MayBecome(rest, kConnectWord)) return {Cut::kNoRule};
            // Up to and including "connect", the digit that selects the length has not arrived
            // yet.
            if (rest.size() <= kConnectWord.size()) return {Cut::kWait};
            const char which = rest[kConnectWord.size()];
            if (which == '2') return Fixed(rest, kSeatGrantLength);
            if (which == '3' || which == '4') return Fixed(rest, kPlayersJoinedLength);
            return {Cut::kNoRule};
        }
        case 's':
            // A full line when more follows; a shorter line (from a copy that does not pad) is
            // whatever remains of the read.
            return {Cut::kTake, std::min(rest.size(), kChatLineLength)};
        default:
            return {Cut::kNoRule};
    }
}

}  // namespace

std::optional<Deck> DeckOfDeal(std::string_view raw) {
    if (raw.size() < kDealCardsEnd) return std::nullopt;
    Deck deck;
    std::array<bool, kDeckSize + 1> seen{};
    // Layout: 'b', then kDeckSize two-byte card texts from offset 1, then kDeckSize two-digit
    // ranks. Place 3's text sits at offset 5 and its rank at 1 + 2*kDeckSize + 4.
    for (int place = 1; place <= kDeckSize; ++place) {
        const std::size_t textAt = 1 + static_cast<std::size_t>(place - 1) * 2;
        const std::size_t rankAt = 1 + 2 * kDeckSize + static_cast<std::size_t>(place - 1) * 2;
        const CardText card{static_cast<unsigned char>(raw[textAt]), static_cast<unsigned char>(raw[textAt + 1])};
        const int number = CardNumberOfText(card);
        const int tens = DigitValue(raw[rankAt]);
        const int ones = DigitValue(raw[rankAt + 1]);
        // An unknown or repeated card, a non-digit rank, or a rank that disagrees with its card
        // text rejects the whole deal.
        if (number == 0 || seen[static_cast<std::size_t>(number)] || tens < 0 || ones < 0) return std::nullopt;
        const int rank = tens * 10 + ones;
        if (rank != RankOfText(card)) return std::nullopt;
        seen[static_cast<std::size_t>(number)] = true;
        deck.DeckText[place] = card;
        deck.DeckRank[place] = static_cast<std::uint8_t>(rank);
    }
    return deck;
}

NameTable FreeNameTable() {
    NameTable names;
    names.fill(std::string(kFreeSeatName));
    return names;
}

std::string WireName(std::string_view name1251) {
    // Cut to kNameWidth bytes, then padded with spaces to exactly that width.
    std::string name(name1251.substr(0, std::min(name1251.size(), kNameWidth)));
    name.resize(kNameWidth, ' ');
    return name;
}

std::string JoinRequest(std::string_view name1251) {
    return std::string(kJoinPrefix) + std::string(kGameNumber) + std::string(kProtocolNumber) + std::string(kJoinWord) +
           WireName(name1251);
}

std::string SeatGrant(int player, const NameTable& names) {
    return "connect2+" + std::to_string(player) + Names(names);
}

std::string PlayersJoined(int playersSeated, const NameTable& names) {
    return (playersSeated >= kSeats ? "connect4+" : "connect3+") + Names(names);
}

std::string DealMessage(const Deck& deck, bool openCardsAtEnd) {
    std::string out = "b";
    out.reserve(kDealLength);
    for (int place = 1; place <= kDeckSize; ++place) {
        out += static_cast<char>(deck.DeckText[place].rankChar);
        out += static_cast<char>(deck.DeckText[place].suitChar);
    }
    for (int place = 1; place <= kDeckSize; ++place) {
        // Ranks over 99 keep only their last two digits, so each fits in two characters.
        const int rank = deck.DeckRank[place] % 100;
        out += static_cast<char>('0' + rank / 10);
        out += static_cast<char>('0' + rank % 10);
    }
    // The flag letters are single Windows-1251 bytes; receivers do not read them.
    out += static_cast<char>(openCardsAtEnd ? 0xC8 : 0xCB);
    return out;
}

std::string GameMessage(GameStep step, int code, int sender) {
    std::string out = "h";
    out += static_cast<char>(step);
    // Code and sender become one digit each, clamped to 0–9, so a code of 12 is written as '9'.
    // The fourth byte is always '0'.
    out += static_cast<char>('0' + std::clamp(code, 0, 9));
    out += '0';
    out += static_cast<char>('0' + std::clamp(sender, 0, 9));
    return out;
}

std::string ChatLine(int sender, std::string_view text1251) {
    std::string out = "s";
    out += static_cast<char>('0' + std::clamp(sender, 0, 9));
    // Longer text is cut to kChatTextWidth and shorter text padded, so every built line has the
    // same length.
    std::string text(text1251.substr(0, std::min(text1251.size(), kChatTextWidth)));
    text.resize(kChatTextWidth, ' ');
    return out + text;
}

Message ParseMessage(std::string_view raw) {
    Message m;
    m.raw = std::string(raw);
    if (raw.empty()) return m;
    switch (raw.front()) {
        case 'z': {
            const std::string expected = std::string(kJoinPrefix) + std::string(kGameNumber) +
                                         std::string(kProtocolNumber) + std::string(kJoinWord);
            if (raw.size() == kJoinRequestLength && raw.substr(0, expected.size()) == expected) {
                m.kind = Message::Kind::kJoinRequest;
                m.names = FreeNameTable();
                // The joining client's name fills slot 1; the other slots are free.
                m.names[1] = std::string(raw.substr(expected.size(), kNameWidth));
            } else if (raw.substr(0, kJoinPrefix.size()) == kJoinPrefix) {
                // A join prefix with another game number, protocol number or length is marked
                // foreign.
                m.kind = Message::Kind::kForeignJoin;
            }
            break;
        }
        case 'c':
            if (raw.size() == kSeatGrantLength && raw.substr(0, 8) == "connect2") {
                m.kind = Message::Kind::kSeatGrant;
                // After "connect2+", byte 9 holds the granted number; anything but '3' or '4'
                // reads as 2. The names start at byte 10.
                const char granted = raw[9];
                m.player = granted == '3' ? 3 : granted == '4' ? 4 : 2;
                m.names = NamesAt(raw, 10);
            } else if (raw.size() == kPlayersJoinedLength &&
                       (raw.substr(0, 8) == "connect3" || raw.substr(0, 8) == "connect4")) {
                m.kind = Message::Kind::kPlayersJoined;
                // For "connect3+" or "connect4+", byte 7 gives 3 or 4 and the names start at byte
                // 9.
                m.player = raw[7] - '0';
                m.names = NamesAt(raw, 9);
            }
            break;
        case 'b':
            if (raw.size() == kDealLength) {
                m.kind = Message::Kind::kDeal;
                m.deck = DeckOfDeal(raw);
            }
            break;
        case 'h':
            if (raw.size() == kGameMessageLength && raw[1] >= '1' && raw[1] <= '4') {
                m.kind = Message::Kind::kGame;
                m.step = static_cast<GameStep>(raw[1]);
                m.code = DigitValue(raw[2]);
                m.player = SenderOf(raw[4]);
            }
            break;
        case 's': {
            m.kind = Message::Kind::kChat;
            m.player = raw.size() >= 2 ? SenderOf(raw[1]) : 0;
            std::string_view text = raw.size() > 2 ? raw.substr(2) : std::string_view{};
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            m.text = std::string(text);
            break;
        }
        case 'a':
            if (raw == kAbort) m.kind = Message::Kind::kAbort;
            break;
        default:
            break;
    }
    return m;
}

std::vector<Message> Reader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<Message> messages;
    const std::string_view all = pending_;
    std::size_t at = 0;
    while (at < all.size()) {
        const Span span = CutAt(all.substr(at));
        if (span.cut == Cut::kWait) break;
        // Bytes that match no rule drop everything still pending, so reading picks up again only
        // with the bytes of a later Feed.
        if (span.cut == Cut::kNoRule) {
            at = all.size();
            break;
        }
        messages.push_back(ParseMessage(all.substr(at, span.length)));
        at += span.length;
    }
    // Only consumed bytes leave pending_; a tail still waiting for its length stays for the next
    // call.
    pending_.erase(0, at);
    return messages;
}

}  // namespace kavra::lan
