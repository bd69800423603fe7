#include "protocol/lan_messages.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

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

std::string JoinHead(std::string_view protocolNumber = kProtocolNumber) {
    return std::string(kJoinPrefix) + std::string(kGameNumber) + std::string(protocolNumber) + std::string(kJoinWord);
}

enum class Cut : std::uint8_t { kTake, kWait, kNoRule };
struct Span {
    Cut cut;
    std::size_t length = 0;
};

// What each byte of a message of a fixed shape may be; a byte that does not fit means the reader is
// not at the start of such a message.
using ByteRule = bool (*)(char);
bool AnyByte(char) { return true; }
bool AnyDigit(char c) { return DigitValue(c) >= 0; }
bool StepDigit(char c) { return c >= '1' && c <= '4'; }
bool Zero(char c) { return c == '0'; }
bool SessionEndMark(char c) { return c == kSessionEndOfferText.back() || c == kSessionEndText.back(); }

bool RankByte(char c) {
    for (const unsigned char rank : kRankChars)
        if (static_cast<unsigned char>(c) == rank) return true;
    return false;
}
bool SuitByte(char c) {
    for (const unsigned char suit : kSuitChars)
        if (static_cast<unsigned char>(c) == suit) return true;
    return false;
}

// A fair table's message: the letter, then `places` card codes from byte 1 on (rank and suit
// letters, or "##" where `mayBeEmpty`), then `tail` bytes that `tailRule` checks.
Span CardsShaped(std::string_view rest, std::size_t places, bool mayBeEmpty, std::size_t tail = 0,
                 ByteRule tailRule = AnyByte) {
    const std::size_t length = 1 + 2 * places + tail;
    const std::size_t checked = std::min(rest.size(), length);
    for (std::size_t at = 1; at < checked; ++at) {
        const char c = rest[at];
        bool fits = false;
        if (at > 2 * places) {
            fits = tailRule(c);
        } else if (c == '#') {
            // A place without a card is "##" whole.
            fits = mayBeEmpty && (at % 2 == 1 || rest[at - 1] == '#');
        } else {
            fits = at % 2 == 1 ? RankByte(c) : SuitByte(c) && rest[at - 1] != '#';
        }
        if (!fits) return {Cut::kNoRule};
    }
    return rest.size() >= length ? Span{Cut::kTake, length} : Span{Cut::kWait};
}

bool ChipsOrWinnerByte(char c) { return c == ' ' || c == '-' || DigitValue(c) >= 0; }

// `rest` against a shape of literal text (where `literal` has a byte) and byte rules (where it has a
// space and `rules` has one); the message is `length` bytes long, the rest of it any bytes.
Span Shaped(std::string_view rest, std::string_view literal,
            std::initializer_list<std::pair<std::size_t, ByteRule>> rules, std::size_t length) {
    const std::size_t checked = std::min(rest.size(), length);
    for (std::size_t at = 0; at < checked; ++at) {
        if (at < literal.size() && literal[at] != ' ' && rest[at] != literal[at]) return {Cut::kNoRule};
    }
    for (const auto& [at, rule] : rules) {
        if (at < checked && !rule(rest[at])) return {Cut::kNoRule};
    }
    return rest.size() >= length ? Span{Cut::kTake, length} : Span{Cut::kWait};
}

Span ChatLineAt(std::string_view rest);

// How long the message at the start of `rest` is, or that it needs more bytes, or that no message
// starts there. Every byte a message of the kind fixes is checked as far as it has arrived, so after
// bytes of no known kind the reader finds the next message instead of taking part of it. The first
// `dealBytesChecked` bytes of `rest` were found to fit a deal's start by an earlier call. Inside a
// chat line, looking for where it ends, the start of another chat line is enough: where that one
// ends is its own question.
Span CutAt(std::string_view rest, std::size_t dealBytesChecked = 0, bool insideChatLine = false) {
    switch (rest.front()) {
        case 'h':
            // "h", the step 1..4, the action digit, "0", the sender digit.
            return Shaped(rest, "h", {{1, StepDigit}, {2, AnyDigit}, {3, Zero}, {4, AnyDigit}}, kGameMessageLength);
        case kDealLetter: {
            if (!MayStartDeal(rest, dealBytesChecked)) return {Cut::kNoRule};
            // The flag letter is not read; a sender that leaves it off sends the next message at once.
            if (rest.size() <= kDealCardsLength) return {Cut::kWait};
            return {Cut::kTake, IsDealFlag(rest[kDealCardsLength]) ? kDealLength : kDealCardsLength};
        }
        case 'z':
            // "zuz", game and protocol numbers (two digits each), "connect1", the name.
            return Shaped(rest, "zuz    connect1", {{3, AnyDigit}, {4, AnyDigit}, {5, AnyDigit}, {6, AnyDigit}},
                          kJoinRequestLength);
        case 'a':
            return Shaped(rest, kAbortText, {}, kAbortText.size());
        case 'e':
            return Shaped(rest, "end", {{3, SessionEndMark}}, kSessionEndLength);
        case 'c': {
            const Span head = Shaped(rest, "connect", {}, kConnectWord.size() + 2);
            if (head.cut == Cut::kNoRule || rest.size() <= kConnectWord.size()) return head;
            const char which = rest[kConnectWord.size()];
            if (which == '2')
                return Shaped(rest, "connect2+", {{kSeatGrantWord.size() + 1, AnyDigit}}, kSeatGrantLength);
            if (which == '3' || which == '4')
                return Shaped(rest, "connect +", {{kConnectWord.size(), AnyByte}}, kPlayersJoinedLength);
            return {Cut::kNoRule};
        }
        case kFairHoleLetter:
            return CardsShaped(rest, kHoleCards, false);
        case kFairBoardLetter:
            return CardsShaped(rest, kBoardCards, true);
        case kShownHandsLetter:
            return CardsShaped(rest, kHoleCards * kSeats, true);
        case kHandResultLetter:
            // Chips fields and winner digits: spaces, "-" and digits throughout.
            return CardsShaped(rest, 0, false, kHandResultLength - 1, ChipsOrWinnerByte);
        case 's':
            if (insideChatLine && rest.size() >= 2 && AnyDigit(rest[1])) return {Cut::kTake, rest.size()};
            return ChatLineAt(rest);
        default:
            return {Cut::kNoRule};
    }
}

// Whether the bytes of `rest` from `end` on can be what follows a chat line that ends at `end`:
// messages up to the line's full width or to the end of what has arrived. One that has not wholly
// arrived counts only when it goes on past the full width, since text may stop at any letter.
bool MessagesFollow(std::string_view rest, std::size_t end) {
    std::size_t at = end;
    while (at < rest.size() && at < kChatLineLength) {
        const Span span = CutAt(rest.substr(at), 0, true);
        if (span.cut == Cut::kNoRule) return false;
        if (span.cut == Cut::kWait) return rest.size() > kChatLineLength;
        at += span.length;
    }
    return true;
}

// "s", the sender digit and 0 to 15 bytes of text; nothing marks the end. Our copies pad the text
// with spaces to its full width and never end a full line with what reads as a message, so a full
// width that ends in a space, or in which no message starts, is one line. Copies that do not pad
// send shorter lines, and may send the next message at once: such a line ends where the messages
// after it begin. Without either, the line waits for more bytes (or for Reader::TakeHeldChatLine).
Span ChatLineAt(std::string_view rest) {
    if (rest.size() < 2) return {Cut::kWait};
    if (!AnyDigit(rest[1])) return {Cut::kNoRule};
    const bool fullWidth = rest.size() >= kChatLineLength;
    if (fullWidth && rest[kChatLineLength - 1] == ' ') return {Cut::kTake, kChatLineLength};
    for (std::size_t end = 2; end < std::min(rest.size(), kChatLineLength); ++end) {
        if (MessagesFollow(rest, end)) return {Cut::kTake, end};
    }
    return fullWidth ? Span{Cut::kTake, kChatLineLength} : Span{Cut::kWait};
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

std::string FairOffer(std::string_view name1251) { return JoinHead(kFairProtocolNumber) + WireName(name1251); }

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
    out.append(text1251.substr(0, std::min(text1251.size(), kChatTextWidth)));
    return PaddedChatLine(out);
}

std::string PaddedChatLine(std::string_view line) {
    std::string out(line.substr(0, std::min(line.size(), kChatLineLength)));
    out.resize(kChatLineLength, ' ');
    // A full text that ends like a message would be read as a short line and that message.
    if (out.back() != ' ' && ChatLineAt(out).length != kChatLineLength) out.back() = ' ';
    return out;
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
            } else if (raw.size() == kJoinRequestLength && raw.starts_with(JoinHead(kFairProtocolNumber))) {
                m.kind = Message::Kind::kFairOffer;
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
            if (raw.size() == kDealLength || raw.size() == kDealCardsLength) {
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
            if (raw == kAbortText) m.kind = Message::Kind::kAbort;
            break;
        // A fair message of its length is of its kind; its body is there only when a dealer could
        // have sent it (as a deal's deck is).
        case kFairHoleLetter:
            if (raw.size() == kFairHoleLength) m.kind = Message::Kind::kFairHole;
            m.hole = ReadFairHole(raw);
            break;
        case kFairBoardLetter:
            if (raw.size() == kFairBoardLength) m.kind = Message::Kind::kFairBoard;
            m.board = ReadFairBoard(raw);
            break;
        case kShownHandsLetter:
            if (raw.size() == kShownHandsLength) m.kind = Message::Kind::kShownHands;
            m.shown = ReadShownHands(raw);
            break;
        case kHandResultLetter:
            if (raw.size() == kHandResultLength) m.kind = Message::Kind::kHandResult;
            m.result = ReadHandResult(raw);
            break;
        case 'e':
            if (raw == kSessionEndOfferText) m.kind = Message::Kind::kSessionEndOffer;
            if (raw == kSessionEndText) m.kind = Message::Kind::kSessionEnd;
            break;
        default:
            break;
    }
    return m;
}

bool Reader::holdsChatLine() const { return pending_.size() >= 2 && pending_.front() == 's' && AnyDigit(pending_[1]); }

std::vector<Message> Reader::TakeHeldChatLine() {
    std::vector<Message> messages;
    if (!holdsChatLine()) return messages;
    messages.push_back(ParseMessage(pending_));
    pending_.clear();
    dealChecked_ = 0;
    return messages;
}

std::vector<Message> Reader::Feed(std::string_view bytes) {
    std::vector<Message> messages;
    pending_.append(bytes);
    const std::string_view all = pending_;
    std::size_t at = 0;
    bool waitsForDeal = false;
    while (at < all.size()) {
        const Span span = CutAt(all.substr(at), at == 0 ? dealChecked_ : 0);
        if (span.cut == Cut::kWait) {
            waitsForDeal = all[at] == kDealLetter;
            break;
        }
        if (span.cut == Cut::kNoRule) {
            // Not the start of any message: pass over one byte and look again, so what follows
            // damaged bytes is still read.
            ++at;
            ++skipped_;
            continue;
        }
        messages.push_back(ParseMessage(all.substr(at, span.length)));
        at += span.length;
    }
    pending_.erase(0, at);
    // Every byte of a deal that waits for more has been checked; the next read checks only its own.
    dealChecked_ = waitsForDeal ? pending_.size() : 0;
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
