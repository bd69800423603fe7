// Any bytes, cut into reads of any size, as a copy at an online table takes the server's frames and
// as the table server takes the seats' frames, and what the frames do to the games on both sides.
// The copy applies deals and steps as its table connection does and acts at its own turn (by the
// input's bytes, as a person at the buttons might): nothing crashes. The server's referee, which
// judges every step a seat sends and holds the chips the server records, takes only the steps the
// server lets through, deals its own decks when seat 1 asks after a hand, and ends the game after
// its hands: nothing crashes, and the chips it would record always sum to zero. How the readers cut
// the bytes is fuzz_table_frames.cpp's part.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "engine/driver.h"
#include "engine/game.h"
#include "engine/received_steps.h"
#include "engine/shuffle.h"
#include "engine/table_configuration.h"
#include "protocol/lan_messages.h"
#include "protocol/table_frames.h"
#include "server/seat_game.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::protocol::table;

namespace {

// Some hands' worth of frames (a hand takes about a dozen 50-byte steps); the cost of an input grows
// with its bytes, read by read.
constexpr std::size_t kMaxStream = 4096;

bool SumsToZero(const Chips& chips) { return std::accumulate(chips.begin(), chips.end(), std::int64_t{0}) == 0; }

// The table server's view of one table, with the server's rules for the frames of its seats. A
// frame the server would answer by closing the seat is dropped here instead, so that the frames
// after it still reach the referee: every step it takes is one the four seats could have sent.
class Referee {
public:
    void Start() { DealNext(); }

    void Take(const Frame& f) {
        if (ended_ || !f.wellFormed || f.seat < 1 || f.seat > kSeats) return;
        switch (f.kind) {
            case Frame::Kind::kGame: {
                const bool action = f.step == GameStep::kAction;
                if ((action && game_.AwaitedSeat() != f.seat) || (!action && f.seat != 1)) return;
                if (!game_.Step(static_cast<char>(f.step), f.code)) return;
                Check();
                if (game_.HandOver() && handsDealt_ >= kHandsPerOnlineGame) ended_ = true;
                return;
            }
            case Frame::Kind::kNextHand:
                if (f.seat == 1 && game_.HandOver()) DealNext();
                return;
            case Frame::Kind::kTimeOut:
                ended_ = true;
                return;
            default:
                return;
        }
    }

private:
    void DealNext() {
        SteppingClock clock(static_cast<std::uint64_t>(handsDealt_) + 7);
        Random random(clock);
        Deck deck;
        Shuffle(deck, random);
        if (!game_.Deal(DealFrame(deck))) std::abort();
        ++handsDealt_;
        Check();
    }

    void Check() const {
        const int awaited = game_.AwaitedSeat();
        if (awaited < 1 || awaited > kSeats) std::abort();
        if (!SumsToZero(game_.ChipsAtLastHandEnd())) std::abort();
        if (game_.HandOver() && (!SumsToZero(game_.ChipsBySeat()) || game_.table().Pot != 0)) std::abort();
    }

    server::SeatGame game_{1, server::SeatGame::Chair::kFollows};
    int handsDealt_ = 0;
    bool ended_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    const std::size_t readSize = 1 + data[0] % 256;
    const int ownSeat = 1 + data[1] % kSeats;
    // The server's frames to the copy first, then the seats' frames to the server, cut where the
    // third byte says: a deal is not a whole number of frames, so one stream cannot keep both
    // readers at their frames' starts.
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    if (rest.size() > kMaxStream) rest = rest.substr(0, kMaxStream);
    const std::size_t cut = std::min<std::size_t>(data[2] * std::size_t{16}, rest.size());
    const std::string_view fromServerBytes = rest.substr(0, cut);
    const std::string_view fromSeatBytes = rest.substr(cut);

    Referee referee;
    referee.Start();
    FrameReader fromSeat(FrameSource::kSeat);
    for (std::size_t at = 0; at < fromSeatBytes.size(); at += readSize) {
        for (const Frame& f : fromSeat.Feed(fromSeatBytes.substr(at, readSize))) referee.Take(f);
    }

    SteppingClock clock(3);
    Game game(clock);
    ConfigureOnlineSeat(game, ownSeat);
    game.NewHand(false);
    bool firstDeal = true;
    std::size_t ownActions = 0;
    FrameReader fromServer(FrameSource::kServer);
    for (std::size_t at = 0; at < fromServerBytes.size(); at += readSize) {
        for (const Frame& f : fromServer.Feed(fromServerBytes.substr(at, readSize))) {
            if (f.kind == Frame::Kind::kDeal && f.deck) {
                game.deck = *f.deck;
                for (int seat = 1; seat <= kSeats; ++seat) {
                    game.table.HoleText[seat].fill(kNoCard);
                    game.table.HoleRank[seat].fill(kNoCardRank);
                }
                game.NewHand(!firstDeal);
                firstDeal = false;
            } else if (f.kind == Frame::Kind::kGame) {
                if (const auto step = protocol::lan::TableStepOf(f.step)) ApplyReceivedStep(game, *step, f.code);
            }
            // The own chair acts here, never from the wire: fold, call or raise by the bytes, read
            // from the end.
            const TableState& t = game.table;
            if (t.TableActive && t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1) {
                const auto byte = static_cast<unsigned char>(rest[rest.size() - 1 - ownActions++ % rest.size()]);
                game.ApplyAction(kActionFold + byte % 3, false);
            }
        }
    }
    return 0;
}
