// Any bytes, cut into reads of two sizes in turn, as the table server takes a seat's frames and as a
// copy at the table takes the server's: neither reader ever crashes or holds back a whole frame (or
// a whole deal), each yields only frames of their fixed lengths, the server's reader loses no byte,
// and a seat's frame judged well formed has a seat. The frames both sides send, joined and cut at
// any points, come back whole, in order, well formed and with their fields. What received frames do
// to the games is fuzz_table_game.cpp's part.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/table_frames.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::protocol::table;
using kavra::protocol::kDealCardsLength;
using kavra::protocol::kDealLength;

namespace {

// The readers hold back less than a deal; a few deals' worth of bytes reach every state they have.
constexpr std::size_t kMaxStream = 1024;
// Bound of the frames built from one input: a few deals and some frames between them.
constexpr std::size_t kMaxBuiltBytes = 512;

struct ReadSizes {
    std::size_t first;
    std::size_t second;
};

template <typename Take>
void FeedInReads(FrameReader& reader, std::string_view stream, ReadSizes sizes, std::size_t mostHeld, Take&& take) {
    bool first = true;
    for (std::size_t at = 0; at < stream.size(); first = !first) {
        const std::size_t n = first ? sizes.first : sizes.second;
        for (Frame& f : reader.Feed(stream.substr(at, n))) take(std::move(f));
        if (reader.pending() >= mostHeld) std::abort();
        at += n;
    }
}

// The frames only the server sends carry no sender seat.
bool SentBySeat(Frame::Kind kind) {
    return kind != Frame::Kind::kDeal && kind != Frame::Kind::kEnd && kind != Frame::Kind::kLeft;
}

class Script {
public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t Next() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }
    std::string Bytes(std::size_t n) {
        std::string out;
        for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(Next());
        return out;
    }
    int Seat() { return 1 + Next() % kSeats; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// A frame a seat's copy sends, with the fields a reader should find in it.
Frame SeatFrame(Script& script) {
    Frame f;
    f.seat = script.Seat();
    f.wellFormed = true;
    switch (script.Next() % 7) {
        case 0: {
            f.kind = Frame::Kind::kAnnounce;
            f.namedSeat = f.seat;
            protocol::SeatSecretBytes secret{};
            for (auto& b : secret) b = script.Next();
            // Half of them from a game without a secret.
            if (script.Next() % 2 == 0) f.secret = protocol::SeatSecretText(secret);
            f.raw = AnnounceFrame(f.seat, f.secret);
            break;
        }
        case 1: {
            f.kind = Frame::Kind::kChat;
            const std::string text = script.Bytes(script.Next() % (kChatTextWidth + 1));
            f.raw = ChatFrame(f.seat, text);
            f.text = text.substr(0, text.find(kFill));
            break;
        }
        case 2: {
            const std::uint8_t step = script.Next();
            f.kind = Frame::Kind::kGame;
            f.step = static_cast<GameStep>('1' + step % 4);
            // Only an action carries a code; the other steps send "0" in its place.
            f.code = f.step == GameStep::kAction ? step / 4 % 10 : 0;
            f.raw = GameFrame(f.seat, f.step, f.code, script.Next() % 10);
            break;
        }
        case 3:
            f.kind = Frame::Kind::kNextHand;
            f.raw = NextHandFrame(f.seat);
            break;
        case 4:
            f.kind = Frame::Kind::kTimeOut;
            f.raw = TimeOutFrame(f.seat);
            break;
        case 5: {
            f.kind = Frame::Kind::kResult;
            Chips chips{};
            // Any count that fits the field's seven columns: -999999 to 9999999.
            for (auto& c : chips) {
                const std::uint32_t drawn = script.Next() * 65536u + script.Next() * 256u + script.Next();
                c = static_cast<std::int32_t>(drawn % 10999999u) - 999999;
            }
            f.chips = chips;
            f.raw = ResultFrame(f.seat, chips);
            break;
        }
        default:
            f.kind = Frame::Kind::kLeaveSeat;
            f.raw = LeaveSeatFrame(f.seat);
            break;
    }
    return f;
}

// A frame the server sends: its own, or a seat's passed on.
Frame ServerFrame(Script& script) {
    Frame f;
    f.wellFormed = true;
    switch (script.Next() % 4) {
        case 0: {
            SteppingClock clock(script.Next() * 256u + script.Next());
            Random random(clock);
            Deck deck;
            Shuffle(deck, random);
            f.kind = Frame::Kind::kDeal;
            f.deck = deck;
            f.raw = DealFrame(deck);
            break;
        }
        case 1:
            f.kind = Frame::Kind::kEnd;
            f.raw = EndFrame();
            break;
        case 2:
            f.kind = Frame::Kind::kLeft;
            f.namedSeat = script.Seat();
            f.raw = LeftFrame(f.namedSeat);
            break;
        default: {
            f = SeatFrame(script);
            const int sender = script.Seat();
            f.raw = RelayedFrame(f.raw, sender);
            f.seat = sender;
            // The announce's own seat digit stays as the seat sent it.
            f.wellFormed = f.kind != Frame::Kind::kAnnounce || f.namedSeat == sender;
            break;
        }
    }
    return f;
}

void ExpectSame(const Frame& got, const Frame& want) {
    if (got.kind != want.kind || got.seat != want.seat || got.wellFormed != want.wellFormed) std::abort();
    if (want.kind == Frame::Kind::kDeal) {
        // A deal read at the end of a read without its flag letter is taken without it.
        if (got.deck != want.deck || !want.raw.starts_with(got.raw) || got.raw.size() < kDealCardsLength) std::abort();
        return;
    }
    if (got.raw != want.raw) std::abort();
    switch (want.kind) {
        case Frame::Kind::kAnnounce:
            if (got.namedSeat != want.namedSeat || got.secret != want.secret) std::abort();
            break;
        case Frame::Kind::kLeft:
            if (got.namedSeat != want.namedSeat) std::abort();
            break;
        case Frame::Kind::kChat:
            if (got.text != want.text) std::abort();
            break;
        case Frame::Kind::kGame:
            if (got.step != want.step || got.code != want.code) std::abort();
            break;
        case Frame::Kind::kResult:
            if (got.chips != want.chips) std::abort();
            break;
        default:
            break;
    }
}

void ExpectRoundTrip(std::string_view scriptBytes, ReadSizes sizes, FrameSource source) {
    Script script(scriptBytes);
    std::vector<Frame> sent;
    std::string stream;
    while (!script.done() && stream.size() < kMaxBuiltBytes) {
        sent.push_back(source == FrameSource::kSeat ? SeatFrame(script) : ServerFrame(script));
        stream += sent.back().raw;
    }
    FrameReader reader(source);
    std::size_t next = 0;
    FeedInReads(reader, stream, sizes, kDealLength, [&](Frame&& got) {
        if (next >= sent.size()) std::abort();
        ExpectSame(got, sent[next++]);
    });
    if (next != sent.size() || reader.pending() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const ReadSizes sizes{1 + data[0] % 256u, 1 + data[1] % 256u};
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    if (stream.size() > kMaxStream) stream = stream.substr(0, kMaxStream);

    FrameReader fromSeat(FrameSource::kSeat);
    std::size_t taken = 0;
    FeedInReads(fromSeat, stream, sizes, kFrameLength, [&](Frame&& f) {
        if (f.raw.size() != kFrameLength) std::abort();
        if (f.wellFormed && SentBySeat(f.kind) && (f.seat < 1 || f.seat > kSeats)) std::abort();
        taken += f.raw.size();
    });
    if (taken + fromSeat.pending() != stream.size()) std::abort();

    FrameReader fromServer(FrameSource::kServer);
    FeedInReads(fromServer, stream, sizes, kDealLength, [&](Frame&& f) {
        const std::size_t n = f.raw.size();
        if (n != kFrameLength && n != kDealCardsLength && n != kDealLength) std::abort();
    });

    ExpectRoundTrip(stream, sizes, FrameSource::kSeat);
    ExpectRoundTrip(stream, sizes, FrameSource::kServer);
    return 0;
}
