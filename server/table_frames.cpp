/*
 * Turns the 50-byte frames of the table connection into parsed Frame records and builds the frames
 * the server sends. FrameReader::Feed buffers bytes across reads and hands each full 50-byte slice
 * to ParseFrame. ParseFrame sorts a slice by its leading text and sets wellFormed only when every
 * field of that kind checks out. The writers pad through Fill. The deal frame alone is 210 bytes,
 * and CardsOfDeal reads back the layout DealFrame writes.
 */
#include "table_frames.h"

#include <charconv>

#include "engine/cards.h"

namespace kavra::server::table {

namespace {

// Only '1'..'4' map to a seat; any other byte, '0' included, gives 0, which the checks in
// ParseFrame reject.
int SeatOfDigit(char c) { return c >= '1' && c <= '4' ? c - '0' : 0; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char DigitOfSeat(int seat) { return static_cast<char>('0' + seat); }

// A right-aligned number of the result frame: spaces, an optional "-", digits.
std::optional<std::int32_t> ResultField(std::string_view field) {
    // A field of only spaces holds no number. from_chars takes an optional '-' but no '+' or inner
    // space, and must reach the field's end: "   -250" gives -250, and "  12 x" gives nothing.
    std::size_t at = field.find_first_not_of(' ');
    if (at == std::string_view::npos) return std::nullopt;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(field.data() + at, field.data() + field.size(), value);
    if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
    return value;
}

}  // namespace

Frame ParseFrame(std::string_view raw) {
    Frame f;
    f.raw = std::string(raw);
    // A slice of another length keeps kind kUnknown and wellFormed false; only raw is set.
    if (raw.size() != kFrameLength) return f;
    f.seat = SeatOfDigit(raw.back());
    const std::string_view body = raw.substr(0, kFrameLength - 1);
    if (body.starts_with("connect")) {
        f.kind = Frame::Kind::kAnnounce;
        f.announced = SeatOfDigit(body[7]);
        f.wellFormed = f.announced != 0 && f.announced == f.seat;
    } else if (body.starts_with("bnext")) {
        f.kind = Frame::Kind::kNext;
        f.wellFormed = f.seat != 0;
    } else if (body.starts_with("TOut")) {
        f.kind = Frame::Kind::kTimeOut;
        f.wellFormed = f.seat != 0;
    } else if (body.starts_with("disA")) {
        f.kind = Frame::Kind::kLeave;
        f.wellFormed = f.seat != 0;
    } else if (body[0] == 's') {
        f.kind = Frame::Kind::kChat;
        // The text ends at the first fill byte; the game sends at most 15 characters.
        const std::size_t end = body.find('#', 1);
        // The text runs from byte 1 to the first '#': "shi#…" gives end 3 and a length of 2.
        // Without any '#' the length counts to byte 48, so the frame fails.
        f.wellFormed = f.seat != 0 && (end == std::string_view::npos ? body.size() : end) - 1 <= kChatTextWidth;
    } else if (body[0] == 'h') {
        f.kind = Frame::Kind::kGame;
        f.step = body[1];
        if (f.step == '2' && IsDigit(body[2])) f.action = body[2] - '0';
        const bool stepOk =
            f.step == '2' ? f.action >= 0 : (f.step == '1' || f.step == '3' || f.step == '4') && body[2] == '0';
        f.wellFormed = f.seat != 0 && stepOk && body[3] == '0' && IsDigit(body[4]);
    } else if (body[0] == 'o') {
        f.kind = Frame::Kind::kResult;
        bool ok = f.seat != 0;
        // The fields start at bytes 1, 8, 15 and 22. The loop stops at the first bad field, so
        // chips read before it stay set while wellFormed is false.
        for (int i = 0; i < kSeats && ok; ++i) {
            const auto v =
                ResultField(body.substr(1 + static_cast<std::size_t>(i) * kResultFieldWidth, kResultFieldWidth));
            if (v) f.chips[static_cast<std::size_t>(i)] = *v;
            ok = v.has_value();
        }
        f.wellFormed = ok;
    }
    return f;
}

std::vector<Frame> FrameReader::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::vector<Frame> frames;
    std::size_t at = 0;
    // Only whole frames come out: 120 bytes yield two frames and keep 20 for the next read.
    while (pending_.size() - at >= kFrameLength) {
        frames.push_back(ParseFrame(std::string_view(pending_).substr(at, kFrameLength)));
        at += kFrameLength;
    }
    // The consumed bytes are dropped only after the loop, since each slice is a view into pending_
    // taken by offset.
    pending_.erase(0, at);
    return frames;
}

std::string Fill(std::string_view text, char seatDigit) {
    std::string out(text);
    if (out.size() < kFrameLength) out.resize(kFrameLength, '#');
    // The seat digit overwrites byte 49 even in longer text, whose other bytes stay.
    if (seatDigit != 0) out[kFrameLength - 1] = seatDigit;
    return out;
}

std::string ChatFrame(std::string_view raw, int sender) {
    // The copy is cut to 50 bytes and its last byte is replaced, so the relayed frame names the
    // connection's seat rather than the digit the seat wrote.
    return Fill(raw.substr(0, kFrameLength), DigitOfSeat(sender));
}
std::string GameFrame(std::string_view raw, int sender) {
    return Fill(raw.substr(0, kFrameLength), DigitOfSeat(sender));
}
std::string EndFrame() { return Fill("e"); }
std::string LeaveFrame(int seat) { return Fill(std::string("aleft") + DigitOfSeat(seat)); }
std::string TimeOutFrame(int seat) { return Fill("TOut", DigitOfSeat(seat)); }

std::string DealFrame(const std::array<int, kDeckSize>& cards) {
    std::string out = "b";
    // 1 leading byte, 104 card letters, 104 rank digits and 1 flag byte make 210.
    out.reserve(kDealLength);
    for (const int n : cards) {
        const CardText t = CardTextOfNumber(n);
        out += static_cast<char>(t.rankChar);
        out += static_cast<char>(t.suitChar);
    }
    for (const int n : cards) {
        const int rank = RankOfText(CardTextOfNumber(n));
        out += static_cast<char>('0' + rank / 10);
        out += static_cast<char>('0' + rank % 10);
    }
    out += static_cast<char>(0xCB);
    return out;
}

std::optional<std::array<int, kDeckSize>> CardsOfDeal(std::string_view frame) {
    if (frame.size() != kDealLength || frame[0] != 'b') return std::nullopt;
    std::array<int, kDeckSize> cards{};
    std::array<bool, kDeckSize + 1> seen{};
    for (std::size_t i = 0; i < kDeckSize; ++i) {
        const CardText t{static_cast<unsigned char>(frame[1 + 2 * i]), static_cast<unsigned char>(frame[2 + 2 * i])};
        const int n = CardNumberOfText(t);
        // Card i's letters sit at bytes 1+2i and 2+2i, and its rank digits 104 bytes later: for i
        // 0, bytes 105 and 106.
        const char tens = frame[1 + 2 * kDeckSize + 2 * i], ones = frame[2 + 2 * kDeckSize + 2 * i];
        if (n == 0 || seen[static_cast<std::size_t>(n)] || !IsDigit(tens) || !IsDigit(ones) ||
            (tens - '0') * 10 + (ones - '0') != RankOfText(t))
            return std::nullopt;
        seen[static_cast<std::size_t>(n)] = true;
        cards[i] = n;
    }
    return cards;
}

std::string SeatFrame(std::string_view text, int seat) { return Fill(text, DigitOfSeat(seat)); }

std::string ResultFrame(const std::array<std::int32_t, kSeats>& chips, int seat) {
    std::string text = "o";
    for (const auto c : chips) {
        std::string n = std::to_string(c);
        // Each chip count is right-aligned in 7 characters, as ResultField reads it: 1500 becomes
        // "   1500".
        if (n.size() < kResultFieldWidth) n.insert(0, kResultFieldWidth - n.size(), ' ');
        text += n;
    }
    return SeatFrame(text, seat);
}

}  // namespace kavra::server::table
