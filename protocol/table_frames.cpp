/*
 * Builds every 50-byte table frame by passing a short text through FilledFrame, which pads it with
 * the fill byte and puts the sender's seat digit last. ParseFrame reads frames back: it picks a
 * kind from the first byte, then checks that kind's fixed positions. The deal is the one frame
 * that is not 50 bytes long, and ParseFrame recognises it by its letter and length before it
 * checks the length. FrameReader keeps unused bytes between Feed calls and cuts them into frames,
 * so one reader serves one connection and must get its reads in order.
 */
#include "protocol/table_frames.h"

#include <algorithm>

namespace kavra::protocol::table {
namespace {

constexpr std::string_view kAnnounceWord = "connect";
constexpr std::string_view kNextHandWord = "bnext";
constexpr std::string_view kTimeOutWord = "TOut";
constexpr std::string_view kLeaveSeatWord = "disA";
constexpr std::string_view kLeftWord = "aleft";
constexpr std::string_view kEndWord = "e";
// Indices are zero-based: "connect" takes indices 0..6, so the claimed seat digit sits at index 7;
// "aleft" puts its digit at index 5.
constexpr std::size_t kNamedSeatOfAnnounce = kAnnounceWord.size();  // byte 8
constexpr std::size_t kNamedSeatOfLeft = 5;                         // byte 6
// The fair mark of an announce: bytes 45 to 49, after the secret (bytes 9 to 40) and its fill.
constexpr std::string_view kFairMark = "fair1";
// 50 - 1 - 5 = 44, so the mark takes indices 44..48 and ends just before the seat digit at index
// 49.
constexpr std::size_t kFairMarkAt = kFrameLength - 1 - kFairMark.size();
constexpr std::string_view kFairOnlyWord = "xfair";

// The body of a fair table's frame: a fixed length (its "##" places are not the fill), and nothing
// but the fill after it, the last byte included (only the server sends these).
std::optional<std::string_view> BodyOf(std::string_view raw, std::size_t length) {
    // The search starts at `length` and runs to the end, so it covers the last byte too: a body
    // frame with a seat digit in place of the fill is refused.
    if (raw.find_first_not_of(kFill, length) != std::string_view::npos) return std::nullopt;
    return raw.substr(0, length);
}

template <typename Body>
std::optional<Body> ReadBody(std::string_view raw, std::size_t length, std::optional<Body> (*read)(std::string_view)) {
    const auto body = BodyOf(raw, length);
    return body ? read(*body) : std::nullopt;
}

// Any byte other than '1' up to the digit of kSeats gives 0, which callers treat as no seat; '0'
// itself is not a seat.
int SeatOfDigit(char c) { return c >= '1' && c <= '0' + kSeats ? c - '0' : 0; }
int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }
char SeatDigit(int seat) { return static_cast<char>('0' + seat); }
bool IsSeat(int seat) { return seat >= 1 && seat <= kSeats; }

// Field i starts at index 1 + 7i, so four seats take indices 1..28 and the rest of the frame is
// not read. A single field that is not a number rejects the whole result.
std::optional<Chips> ResultChips(std::string_view raw) {
    Chips chips{};
    for (std::size_t i = 0; i < chips.size(); ++i) {
        const auto value = RightAlignedNumber(raw.substr(1 + i * kResultFieldWidth, kResultFieldWidth));
        if (!value) return std::nullopt;
        chips[i] = *value;
    }
    return chips;
}

}  // namespace

std::string FilledFrame(std::string_view text, int seat) {
    // The text is cut before the resize, so the frame is always exactly 50 bytes. For example, "e"
    // with seat 0 becomes "e" and 49 fill bytes; with seat 3, the last of those becomes '3'.
    std::string out(text.substr(0, std::min(text.size(), kFrameLength)));
    out.resize(kFrameLength, kFill);
    if (IsSeat(seat)) out[kFrameLength - 1] = SeatDigit(seat);
    return out;
}

std::string AnnounceFrame(int seat, std::string_view secret, TableDeal plays) {
    std::string text(kAnnounceWord);
    text += SeatDigit(seat);
    // A secret that could not be told from the fill, or would reach the seat byte, is left out.
    if (IsSeatSecret(secret)) text.append(secret);
    std::string frame = FilledFrame(text, seat);
    // The mark is written over the fill after filling, so it stays at indices 44..48 whatever the
    // length of the secret.
    if (plays == TableDeal::kFair) frame.replace(kFairMarkAt, kFairMark.size(), kFairMark);
    return frame;
}

std::string ChatFrame(int seat, std::string_view text1251) {
    std::string text = "s";
    // Only 15 bytes are kept, so frames built here meet ParseFrame's chat limit.
    text.append(text1251.substr(0, std::min(text1251.size(), kChatTextWidth)));
    return FilledFrame(text, seat);
}

std::string GameFrame(int seat, GameStep step, int code, int lanSeat) {
    return FilledFrame(lan::GameMessage(step, code, lanSeat), seat);
}

std::string NextHandFrame(int seat) { return FilledFrame(kNextHandWord, seat); }
std::string TimeOutFrame(int seat) { return FilledFrame(kTimeOutWord, seat); }
std::string LeaveSeatFrame(int seat) { return FilledFrame(kLeaveSeatWord, seat); }

std::string ResultFrame(int seat, const Chips& chips) {
    std::string text = "o";
    // Each count takes 7 columns after the "o", at the places where ResultChips reads them back.
    for (const std::int32_t c : chips) text += RightAligned(c, kResultFieldWidth);
    return FilledFrame(text, seat);
}

std::string DealFrame(const Deck& deck) { return DealText(deck, false); }

std::string EndFrame() { return FilledFrame(kEndWord, 0); }

std::string LeftFrame(int leavingSeat) { return FilledFrame(std::string(kLeftWord) + SeatDigit(leavingSeat), 0); }

// For a sender 1..4, the last byte is overwritten with that digit whatever the seat wrote there.
// Otherwise the raw last byte stays.
std::string RelayedFrame(std::string_view raw, int sender) { return FilledFrame(raw, sender); }

std::string FairHoleFrame(const HoleCards& cards) { return FilledFrame(FairHoleText(cards), 0); }
std::string FairBoardFrame(const BoardCards& board) { return FilledFrame(FairBoardText(board), 0); }
std::string ShownHandsFrame(const HandsByPlayer& hands) { return FilledFrame(ShownHandsText(hands), 0); }
std::string HandResultFrame(const HandResult& result) { return FilledFrame(HandResultText(result), 0); }
std::string LastSeatFrame() { return FilledFrame(lan::GameMessage(GameStep::kLastSeat, 0, 0), 0); }
std::string FairOnlyFrame() { return FilledFrame(kFairOnlyWord, 0); }

Frame ParseFrame(std::string_view raw) {
    Frame f;
    f.raw = std::string(raw);
    if (raw.empty()) return f;
    // This check comes before the length test because a deal is longer than 50 bytes. A shorter
    // frame with the same letter, such as "bnext", goes on to the 50-byte rules.
    if (raw.front() == kDealLetter && raw.size() >= kDealCardsLength) {
        f.kind = Frame::Kind::kDeal;
        f.deck = DeckOfDeal(raw);
        f.wellFormed = f.deck.has_value();
        return f;
    }
    // Any other length leaves the kind unknown and wellFormed false.
    if (raw.size() != kFrameLength) return f;
    f.seat = SeatOfDigit(raw.back());
    // fromSeat is false for the server's frames, whose last byte is the fill. Kinds that a seat
    // sends need it to be well formed.
    const bool fromSeat = f.seat != 0;
    switch (raw.front()) {
        case 'c':
            if (raw.starts_with(kAnnounceWord)) {
                f.kind = Frame::Kind::kAnnounce;
                f.namedSeat = SeatOfDigit(raw[kNamedSeatOfAnnounce]);
                // The secret is taken from indices 8..48 and stops at the first fill byte, so a
                // fair mark that stands behind fill never becomes part of it.
                const std::string_view rest =
                    raw.substr(kNamedSeatOfAnnounce + 1, kFrameLength - kNamedSeatOfAnnounce - 2);
                f.secret = std::string(rest.substr(0, rest.find(kFill)));
                if (raw.substr(kFairMarkAt, kFairMark.size()) == kFairMark) f.plays = TableDeal::kFair;
                // A seat may announce only itself: "connect3" must arrive with '3' as its last
                // byte.
                f.wellFormed = f.namedSeat != 0 && f.namedSeat == f.seat;
            }
            break;
        case 's': {
            f.kind = Frame::Kind::kChat;
            const std::string_view body = raw.substr(1, kFrameLength - 2);
            f.text = std::string(body.substr(0, body.find(kFill)));
            // Example: "sHello" and its fill give the text "Hello". Sixteen non-fill bytes keep
            // the chat kind but are not well formed.
            f.wellFormed = fromSeat && f.text.size() <= kChatTextWidth;
            break;
        }
        case 'h':
            if (raw[1] >= '1' && raw[1] <= '4') {
                f.kind = Frame::Kind::kGame;
                // The step is cast from the digit's character code, not from its numeric value.
                f.step = static_cast<GameStep>(raw[1]);
                f.code = DigitValue(raw[2]);
                // Only an action step carries a code digit; every other step needs '0' there.
                // Index 3 must also be '0', and index 4 a digit.
                const bool codeOk = f.step == GameStep::kAction ? f.code >= 0 : raw[2] == '0';
                f.wellFormed = fromSeat && codeOk && raw[3] == '0' && DigitValue(raw[4]) >= 0;
            }
            break;
        case kDealLetter:
            if (raw.starts_with(kNextHandWord)) {
                f.kind = Frame::Kind::kNextHand;
                f.wellFormed = fromSeat;
            }
            break;
        case 'T':
            // The kind follows the first letter alone, so a 'T' frame that does not begin with
            // "TOut" is a time-out that is not well formed.
            f.kind = Frame::Kind::kTimeOut;
            f.wellFormed = fromSeat && raw.starts_with(kTimeOutWord);
            break;
        case 'o':
            f.kind = Frame::Kind::kResult;
            f.chips = ResultChips(raw);
            f.wellFormed = fromSeat && f.chips.has_value();
            break;
        case 'd':
            if (raw.starts_with(kLeaveSeatWord)) {
                f.kind = Frame::Kind::kLeaveSeat;
                f.wellFormed = fromSeat;
            }
            break;
        // An end frame needs no sender seat.
        case 'e':
            f.kind = Frame::Kind::kEnd;
            f.wellFormed = true;
            break;
        case 'a':
            f.kind = Frame::Kind::kLeft;
            // Only the digit at index 5 is checked, not the rest of "aleft".
            f.namedSeat = SeatOfDigit(raw[kNamedSeatOfLeft]);
            f.wellFormed = f.namedSeat != 0;
            break;
        case kFairHoleLetter:
            f.kind = Frame::Kind::kFairHole;
            f.hole = ReadBody(raw, kFairHoleLength, &ReadFairHole);
            f.wellFormed = f.hole.has_value();
            break;
        case kFairBoardLetter:
            f.kind = Frame::Kind::kFairBoard;
            f.board = ReadBody(raw, kFairBoardLength, &ReadFairBoard);
            f.wellFormed = f.board.has_value();
            break;
        case kShownHandsLetter:
            f.kind = Frame::Kind::kShownHands;
            f.shown = ReadBody(raw, kShownHandsLength, &ReadShownHands);
            f.wellFormed = f.shown.has_value();
            break;
        case kHandResultLetter:
            f.kind = Frame::Kind::kHandResult;
            f.result = ReadBody(raw, kHandResultLength, &ReadHandResult);
            f.wellFormed = f.result.has_value();
            break;
        case 'x':
            if (raw.starts_with(kFairOnlyWord)) {
                f.kind = Frame::Kind::kFairOnly;
                f.wellFormed = true;
            }
            break;
        default:
            break;
    }
    return f;
}

std::vector<Frame> FrameReader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<Frame> frames;
    std::size_t at = 0;
    // The last Feed ended right after a deal's cards, and that deal was parsed without a flag. A
    // flag letter that opens this read belongs to that deal, so it is skipped. Pending was empty
    // before the append, so front() is the new read's first byte.
    if (mayHoldFlag_ && !pending_.empty()) {
        if (IsDealFlag(pending_.front())) at = 1;
        mayHoldFlag_ = false;
    }
    const std::string_view all = pending_;
    while (at < all.size()) {
        const std::string_view rest = all.substr(at);
        // Only a server reader cuts deals; a seat reader takes every frame as 50 bytes.
        if (source_ == FrameSource::kServer && rest.front() == kDealLetter) {
            // A deal's first card never begins with "n", so "bn" is the next-hand request (which
            // only a seat sends), a frame of the usual length.
            if (rest.size() < 2) break;
            // With both bytes present, anything but "bn" is a deal. The reader waits for all the
            // cards, then takes the flag letter too if it has already arrived.
            if (rest[1] != kNextHandWord[1]) {
                if (rest.size() < kDealCardsLength) break;
                std::size_t length = kDealCardsLength;
                if (rest.size() > kDealCardsLength && IsDealFlag(rest[kDealCardsLength])) length = kDealLength;
                // This is true only when the read ended right after the cards, the one case where
                // the flag may still be on its way.
                mayHoldFlag_ = rest.size() == kDealCardsLength;
                frames.push_back(ParseFrame(rest.substr(0, length)));
                at += length;
                continue;
            }
        }
        // A partial frame waits for the next Feed. For example, 120 bytes from a seat give two
        // frames and keep 20.
        if (rest.size() < kFrameLength) break;
        frames.push_back(ParseFrame(rest.substr(0, kFrameLength)));
        at += kFrameLength;
    }
    // Only the used prefix is erased, so the first part of a split frame stays for the next read
    // to complete.
    pending_.erase(0, at);
    return frames;
}

}  // namespace kavra::protocol::table
