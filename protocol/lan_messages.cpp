#include "protocol/lan_messages.h"

#include <algorithm>

namespace kavra::protocol::lan {
namespace {

constexpr std::string_view kJoinPrefix = "zuz";
constexpr std::string_view kJoinWord = "connect1";
constexpr std::string_view kConnectWord = "connect";
constexpr std::string_view kSeatGrantWord = "connect2";
constexpr std::string_view kThirdJoinedWord = "connect3";
constexpr std::string_view kFourthJoinedWord = "connect4";
// Where the names start: after "connect2+" and the player digit, or after "connect3+".
constexpr std::size_t kSeatGrantNamesAt = 10;
constexpr std::size_t kPlayersJoinedNamesAt = 9;

bool IsPlayerNumber(int player) { return player >= 1 && player <= kSeats; }

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

int SenderOf(char c) {
    const int digit = DigitValue(c);
    return IsPlayerNumber(digit) ? digit : 0;
}

char Digit(int value) { return static_cast<char>('0' + std::clamp(value, 0, 9)); }

std::string Names(const NameTable& names) {
    std::string out;
    for (int player = 1; player <= kSeats; ++player) out += WireName(names[player]);
    return out;
}

NameTable NamesAt(std::string_view raw, std::size_t first) {
    NameTable names = FreeNameTable();
    for (int player = 1; player <= kSeats; ++player) {
        const std::size_t at = first + static_cast<std::size_t>(player - 1) * kNameWidth;
        if (at + kNameWidth <= raw.size()) names[player] = std::string(raw.substr(at, kNameWidth));
    }
    return names;
}

std::string JoinHead() {
    return std::string(kJoinPrefix) + std::string(kGameNumber) + std::string(kProtocolNumber) + std::string(kJoinWord);
}

enum class Cut : std::uint8_t { kTake, kWait, kNoRule };
struct Span {
    Cut cut;
    std::size_t length = 0;
};

Span Fixed(std::string_view rest, std::size_t length) {
    return rest.size() >= length ? Span{Cut::kTake, length} : Span{Cut::kWait};
}

// Whether `rest` could still grow into `word` (or already starts with it).
bool MayBecome(std::string_view rest, std::string_view word) {
    const std::size_t n = std::min(rest.size(), word.size());
    return rest.substr(0, n) == word.substr(0, n);
}

// How long the message at the start of `rest` is, or that it needs more bytes, or that it matches
// no rule.
Span CutAt(std::string_view rest) {
    switch (rest.front()) {
        case 'h':
            return Fixed(rest, kGameMessageLength);
        case kDealLetter:
            return Fixed(rest, kDealLength);
        case 'z':
            return MayBecome(rest, kJoinPrefix) ? Fixed(rest, kJoinRequestLength) : Span{Cut::kNoRule};
        case 'a':
            return MayBecome(rest, kAbort) ? Fixed(rest, kAbort.size()) : Span{Cut::kNoRule};
        case 'c': {
            if (!MayBecome(rest, kConnectWord)) return {Cut::kNoRule};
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

NameTable FreeNameTable() {
    NameTable names;
    names.fill(std::string(kFreeSeatName));
    return names;
}

std::string WireName(std::string_view name1251) {
    std::string name(name1251.substr(0, std::min(name1251.size(), kNameWidth)));
    name.resize(kNameWidth, ' ');
    return name;
}

std::string JoinRequest(std::string_view name1251) { return JoinHead() + WireName(name1251); }

std::string SeatGrant(int player, const NameTable& names) {
    return std::string(kSeatGrantWord) + '+' + std::to_string(player) + Names(names);
}

std::string PlayersJoined(int playersSeated, const NameTable& names) {
    return std::string(playersSeated >= kSeats ? kFourthJoinedWord : kThirdJoinedWord) + '+' + Names(names);
}

std::string DealMessage(const Deck& deck, bool openCardsAtEnd) { return DealText(deck, openCardsAtEnd); }

std::string GameMessage(GameStep step, int code, int sender) {
    std::string out = "h";
    out += static_cast<char>(step);
    out += Digit(code);
    out += '0';
    out += Digit(sender);
    return out;
}

std::string ChatLine(int sender, std::string_view text1251) {
    std::string out = "s";
    out += Digit(sender);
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
            const std::string head = JoinHead();
            if (raw.size() == kJoinRequestLength && raw.substr(0, head.size()) == head) {
                m.kind = Message::Kind::kJoinRequest;
                m.names = FreeNameTable();
                m.names[1] = std::string(raw.substr(head.size(), kNameWidth));
            } else if (raw.substr(0, kJoinPrefix.size()) == kJoinPrefix) {
                m.kind = Message::Kind::kForeignJoin;
            }
            break;
        }
        case 'c':
            if (raw.size() == kSeatGrantLength && raw.substr(0, kSeatGrantWord.size()) == kSeatGrantWord) {
                m.kind = Message::Kind::kSeatGrant;
                const char granted = raw[kSeatGrantWord.size() + 1];
                m.player = granted == '3' ? 3 : granted == '4' ? 4 : 2;
                m.names = NamesAt(raw, kSeatGrantNamesAt);
            } else if (raw.size() == kPlayersJoinedLength &&
                       (raw.substr(0, kThirdJoinedWord.size()) == kThirdJoinedWord ||
                        raw.substr(0, kFourthJoinedWord.size()) == kFourthJoinedWord)) {
                m.kind = Message::Kind::kPlayersJoined;
                m.player = raw[kConnectWord.size()] - '0';
                m.names = NamesAt(raw, kPlayersJoinedNamesAt);
            }
            break;
        case kDealLetter:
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
        if (span.cut == Cut::kNoRule) {
            at = all.size();
            break;
        }
        messages.push_back(ParseMessage(all.substr(at, span.length)));
        at += span.length;
    }
    pending_.erase(0, at);
    return messages;
}

std::optional<TableStep> TableStepOf(char letter) {
    switch (letter) {
        case static_cast<char>(GameStep::kHandStart):
            return TableStep::kHandStart;
        case static_cast<char>(GameStep::kAction):
            return TableStep::kAction;
        case static_cast<char>(GameStep::kRoundComplete):
            return TableStep::kRoundComplete;
        case static_cast<char>(GameStep::kLastSeat):
            return TableStep::kLastSeat;
        default:
            return std::nullopt;
    }
}

}  // namespace kavra::protocol::lan
