// A fair table's messages in any bytes, cut into reads of two sizes in turn, as a LAN client takes
// its host's stream and as a copy at an online table takes the server's frames: nothing crashes,
// every fair message either reader accepts holds only what a dealer can send (real cards, each once,
// a board dealt from the left, whole hands) and is written again byte for byte by its builder. The
// fair messages a dealer builds, joined with game messages and cut at any points, come back whole,
// in order and with their fields. What the messages do to a game is fuzz_fair_game.cpp's part.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "engine/shuffle.h"
#include "protocol/fair_messages.h"
#include "protocol/lan_messages.h"
#include "protocol/table_frames.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::protocol;

namespace {

constexpr std::size_t kMaxStream = 1024;
constexpr std::size_t kMaxBuiltMessages = 24;

struct ReadSizes {
    std::size_t first;
    std::size_t second;
};

template <typename Reader, typename Take>
void FeedInReads(Reader& reader, std::string_view stream, ReadSizes sizes, Take&& take) {
    bool first = true;
    for (std::size_t at = 0; at < stream.size(); first = !first) {
        const std::size_t n = first ? sizes.first : sizes.second;
        for (auto& m : reader.Feed(stream.substr(at, n))) take(m);
        at += n;
    }
}

// A body the readers took is one its builder writes again, and holds what a dealer can send.
void CheckBodies(const std::optional<HoleCards>& hole, const std::optional<BoardCards>& board,
                 const std::optional<HandsByPlayer>& shown, const std::optional<HandResult>& result,
                 std::string_view raw) {
    if (hole && (!AreFourCards(*hole) || FairHoleText(*hole) != raw.substr(0, kFairHoleLength))) std::abort();
    if (board && FairBoardText(*board) != raw.substr(0, kFairBoardLength)) std::abort();
    if (board && !IsRealCard((*board)[2])) std::abort();  // at least the flop
    if (shown && ShownHandsText(*shown) != raw.substr(0, kShownHandsLength)) std::abort();
    if (result && HandResultText(*result) != raw.substr(0, kHandResultLength)) std::abort();
}

class Script {
public:
    explicit Script(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    std::uint8_t Next() { return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// One message a fair dealer sends, as its body, from a deck the script seeds.
struct Built {
    char letter = 0;
    std::string body;
    std::optional<HoleCards> hole;
    std::optional<BoardCards> board;
    std::optional<HandsByPlayer> shown;
    std::optional<HandResult> result;
};

Built Build(Script& script) {
    SteppingClock clock(script.Next() * 256u + script.Next());
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    const auto card = [&](int place) { return deck.DeckText[place]; };
    Built b;
    switch (script.Next() % 5) {
        case 0:
            b.hole = HoleCards{card(1), card(2), card(3), card(4)};
            b.body = FairHoleText(*b.hole);
            break;
        case 1: {
            BoardCards board;
            board.fill(kNoCard);
            const int dealt = 3 + script.Next() % 3;
            for (int i = 0; i < dealt; ++i) board[static_cast<std::size_t>(i)] = card(17 + i);
            b.board = board;
            b.body = FairBoardText(board);
            break;
        }
        case 2: {
            HandsByPlayer hands;
            const std::uint8_t folded = script.Next();
            for (int p = 0; p < kSeats; ++p) {
                hands[static_cast<std::size_t>(p)].fill(kNoCard);
                if (folded & (1 << p)) continue;
                for (int i = 0; i < kHoleCards; ++i)
                    hands[static_cast<std::size_t>(p)][static_cast<std::size_t>(i)] = card(1 + p * 4 + i);
            }
            b.shown = hands;
            b.body = ShownHandsText(hands);
            break;
        }
        case 3: {
            HandResult result;
            const std::uint8_t won = script.Next();
            for (int p = 0; p < kSeats; ++p) {
                result.chips[static_cast<std::size_t>(p)] = static_cast<std::int32_t>(script.Next() * 97) - 12000;
                result.winners[static_cast<std::size_t>(p)] = (won & (1 << p)) != 0;
            }
            b.result = result;
            b.body = HandResultText(result);
            break;
        }
        default:
            b.body = lan::GameMessage(lan::GameStep::kAction, 1 + script.Next() % 3, 1 + script.Next() % 4);
            break;
    }
    b.letter = b.body.front();
    return b;
}

template <typename Message>
void ExpectSame(const Message& got, const Built& want) {
    if (got.raw.front() != want.letter) std::abort();
    if (got.hole != want.hole || got.board != want.board || got.shown != want.shown || got.result != want.result)
        std::abort();
}

void ExpectRoundTrip(std::string_view bytes, ReadSizes sizes) {
    Script script(bytes);
    std::vector<Built> sent;
    std::string lanStream, tableStream;
    while (!script.done() && sent.size() < kMaxBuiltMessages) {
        sent.push_back(Build(script));
        lanStream += sent.back().body;
        // The server's frames carry the bodies filled to 50 bytes; its game frames are the seats'.
        tableStream += sent.back().letter == 'h' ? table::FilledFrame(sent.back().body, 2)
                                                 : table::FilledFrame(sent.back().body, 0);
    }
    lan::Reader lanReader;
    std::size_t next = 0;
    FeedInReads(lanReader, lanStream, sizes, [&](const lan::Message& m) {
        if (next >= sent.size()) std::abort();
        ExpectSame(m, sent[next++]);
    });
    if (next != sent.size() || lanReader.skipped() != 0) std::abort();
    table::FrameReader frameReader(table::FrameSource::kServer);
    next = 0;
    FeedInReads(frameReader, tableStream, sizes, [&](const table::Frame& f) {
        if (next >= sent.size() || (sent[next].letter != 'h' && !f.wellFormed)) std::abort();
        ExpectSame(f, sent[next++]);
    });
    if (next != sent.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const ReadSizes sizes{1 + data[0] % 64u, 1 + data[1] % 64u};
    std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);
    if (stream.size() > kMaxStream) stream = stream.substr(0, kMaxStream);

    lan::Reader lanReader;
    FeedInReads(lanReader, stream, sizes,
                [](const lan::Message& m) { CheckBodies(m.hole, m.board, m.shown, m.result, m.raw); });
    table::FrameReader frameReader(table::FrameSource::kServer);
    FeedInReads(frameReader, stream, sizes, [](const table::Frame& f) {
        CheckBodies(f.hole, f.board, f.shown, f.result, f.raw);
        if ((f.hole || f.board || f.shown || f.result) && !f.wellFormed) std::abort();
    });

    ExpectRoundTrip(stream, sizes);
    return 0;
}
