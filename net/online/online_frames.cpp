/*
 * Builds and parses the fixed-length frames of the online table link. Every builder goes through
 * Frame, which fits the text to 50 bytes with '#' and stamps the sender's seat digit last.
 * FrameReader buffers successive reads, cuts them into frames by length and hands each frame to
 * ParseFrame, which classifies it by its first byte.
 */
#include "online_frames.h"

#include <algorithm>

namespace kavra::online {
namespace {

int DigitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

int SeatOf(char c) {
    const int digit = DigitValue(c);
    return digit >= 1 && digit <= kOnlineSeats ? digit : 0;
}

// Out-of-range seats still give one digit: 12 becomes '9' and -1 becomes '0'.
char SeatDigit(int seat) { return static_cast<char>('0' + std::clamp(seat, 0, 9)); }

// Flag letters are Windows-1251 letters; every frame starts with an ASCII letter.
bool IsFlagByte(char c) { return (static_cast<unsigned char>(c) & 0x80) != 0; }

// Reads one 7-byte result field: leading spaces, an optional minus, then digits only. So "  -1500"
// gives -1500, while "  15x0" or an all-space field gives nothing.
std::optional<int> ResultField(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    bool negative = false;
    if (!field.empty() && field.front() == '-') {
        negative = true;
        field.remove_prefix(1);
    }
    if (field.empty() || field.size() > kResultFieldWidth) return std::nullopt;
    int value = 0;
    for (const char c : field) {
        const int d = DigitValue(c);
        if (d < 0) return std::nullopt;
        value = value * 10 + d;
    }
    return negative ? -value : value;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

// Example: "bnext" from seat 3 becomes "bnext", then 44 '#' bytes, then '3'.
std::string Frame(std::string_view text, int ownSeat) {
    std::string out(text.substr(0, std::min(text.size(), kFrameLength)));
    out.resize(kFrameLength, kFill);
    out[kFrameLength - 1] = SeatDigit(ownSeat);
    return out;
}

std::string AnnounceFrame(int ownSeat) {
    std::string text = "connect";
    text += SeatDigit(ownSeat);
    return Frame(text, ownSeat);
}

std::string ChatFrame(int ownSeat, std::string_view text1251) {
    std::string text = "s";
    text.append(text1251.substr(0, std::min(text1251.size(), kChatTextWidth)));
    return Frame(text, ownSeat);
}

std::string GameFrame(int ownSeat, GameStep step, int code, int lanSeat) {
    return Frame(lan::GameMessage(step, code, lanSeat), ownSeat);
}

std::string NextHandFrame(int ownSeat) { return Frame("bnext", ownSeat); }
std::string TimeOutFrame(int ownSeat) { return Frame("TOut", ownSeat); }
std::string LeaveSeatFrame(int ownSeat) { return Frame("disA", ownSeat); }

std::string ResultFrame(int ownSeat, const Chips4& chips) {
    std::string text = "o";
    for (const int c : chips) {
        const std::string field = std::to_string(c);
        // Right-aligns each value: 1500 becomes three spaces followed by "1500".
        if (field.size() < kResultFieldWidth) text.append(kResultFieldWidth - field.size(), ' ');
        text += field;
    }
    return Frame(text, ownSeat);
}

std::string ServerDealFrame(const Deck& deck) {
    std::string deal = lan::DealMessage(deck, false);
    deal.resize(kDealLength);
    return deal;
}

std::string EndFrame() { return Frame("e", 0); }

std::string LeftFrame(int leavingSeat) {
    std::string text = "a####";
    text += SeatDigit(leavingSeat);
    return Frame(text, 0);
}

Frame1 ParseFrame(std::string_view raw) {
    Frame1 f;
    f.raw = std::string(raw);
    if (raw.empty()) return f;
    // Deals are recognised by 'b' and length before the fixed-length check. "bnext" is only 50
    // bytes, so it falls through to that check.
    if (raw.front() == 'b' && raw.size() >= kDealLength) {
        f.kind = Frame1::Kind::kDeal;
        f.deck = raw.size() >= kDealLength ? lan::DeckOfDeal(raw) : std::nullopt;
        return f;
    }
    // Every other frame must be exactly 50 bytes; if it is not, the frame stays kUnknown with only
    // raw set.
    if (raw.size() != kFrameLength) return f;
    f.seat = SeatOf(raw[kFrameLength - 1]);
    switch (raw.front()) {
        case 's': {
            f.kind = Frame1::Kind::kChat;
            // The body is bytes 2..49, between the kind letter and the seat digit. The text ends
            // at the first fill byte, or at the end of the body if there is none.
            const std::string_view body = raw.substr(1, kFrameLength - 2);
            f.text = std::string(body.substr(0, body.find(kFill)));
            break;
        }
        case 'h':
            if (raw[1] >= '1' && raw[1] <= '4') {
                f.kind = Frame1::Kind::kGame;
                // The step byte is used unchanged as the GameStep value. The code is the digit in
                // byte 3, or -1 if that byte is not a digit.
                f.step = static_cast<GameStep>(raw[1]);
                f.code = DigitValue(raw[2]);
            }
            break;
        case 'e':
            f.kind = Frame1::Kind::kEnd;
            break;
        case 'a':
            f.kind = Frame1::Kind::kLeft;
            f.seat = SeatOf(raw[5]);
            break;
        case 'T':
            f.kind = Frame1::Kind::kTimeOut;
            break;
        case 'c':
            if (StartsWith(raw, "connect")) {
                f.kind = Frame1::Kind::kAnnounce;
                f.seat = SeatOf(raw[7]);
            }
            break;
        case 'b':
            if (StartsWith(raw, "bnext")) f.kind = Frame1::Kind::kNextHand;
            break;
        case 'o': {
            f.kind = Frame1::Kind::kResult;
            Chips4 chips{};
            bool ok = true;
            for (std::size_t i = 0; i < chips.size() && ok; ++i) {
                const auto value = ResultField(raw.substr(1 + i * kResultFieldWidth, kResultFieldWidth));
                if (value) chips[i] = *value;
                ok = value.has_value();
            }
            // The kind is kResult even when a field fails. chips is set only when all four fields,
            // at offsets 1, 8, 15 and 22, parse.
            if (ok) f.chips = chips;
            break;
        }
        case 'd':
            if (StartsWith(raw, "disA")) f.kind = Frame1::Kind::kLeaveSeat;
            break;
        default:
            break;
    }
    return f;
}

std::vector<Frame1> FrameReader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<Frame1> frames;
    std::size_t at = 0;
    // The previous read ended exactly on a 209-byte deal, so a leading high-bit byte is that
    // deal's flag letter and is skipped. An empty read keeps the flag set.
    if (mayHoldFlag_ && !pending_.empty()) {
        if (IsFlagByte(pending_.front())) at = 1;
        mayHoldFlag_ = false;
    }
    const std::string_view all = pending_;
    while (at < all.size()) {
        const std::string_view rest = all.substr(at);
        // A deal's first card never begins with "n", so "bn" is the next-hand request (which only
        // the server reads), a frame of the usual length.
        if (rest.front() == 'b' && rest.size() < 2) break;
        if (rest.front() == 'b' && rest[1] != 'n') {
            if (rest.size() < kDealLength) break;
            std::size_t length = kDealLength;
            // The flag letter goes with the deal when it is already here. A deal that ends the
            // buffer exactly may find it in the next read.
            if (rest.size() > kDealLength && IsFlagByte(rest[kDealLength])) length = kDealFlaggedLength;
            mayHoldFlag_ = rest.size() == kDealLength;
            frames.push_back(ParseFrame(rest.substr(0, length)));
            at += length;
            continue;
        }
        // An incomplete frame stays in pending_ until a later read completes it.
        if (rest.size() < kFrameLength) break;
        frames.push_back(ParseFrame(rest.substr(0, kFrameLength)));
        at += kFrameLength;
    }
    pending_.erase(0, at);
    return frames;
}

}  // namespace kavra::online
