// Any bytes, cut into reads of any size, as the table server takes a seat's frames and as a copy at
// the table takes the server's: neither reader ever crashes or holds back a whole frame (or a whole
// deal), each yields only frames of their fixed lengths, the server's reader loses no byte, a seat's
// frame judged well formed has a seat, and what the frames do to the copy's game never crashes either.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/game.h"
#include "engine/received_steps.h"
#include "engine/table_configuration.h"
#include "protocol/lan_messages.h"
#include "protocol/table_frames.h"

using namespace kavra;
using namespace kavra::protocol::table;
using kavra::protocol::kDealCardsLength;
using kavra::protocol::kDealLength;

namespace {

// The frames only the server sends carry no sender seat.
bool SentBySeat(Frame::Kind kind) {
    return kind != Frame::Kind::kDeal && kind != Frame::Kind::kEnd && kind != Frame::Kind::kLeft;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = 1 + data[0] % 256;
    const int ownSeat = 1 + data[1] % kSeats;
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    SteppingClock clock(3);
    Game game(clock);
    ConfigureOnlineSeat(game, ownSeat);
    game.NewHand(false);
    bool firstDeal = true;

    FrameReader fromSeat(FrameSource::kSeat);
    FrameReader fromServer(FrameSource::kServer);
    std::size_t taken = 0;
    for (std::size_t at = 0; at < stream.size(); at += readSize) {
        const std::string_view read = stream.substr(at, readSize);
        for (const Frame& f : fromSeat.Feed(read)) {
            if (f.raw.size() != kFrameLength) std::abort();
            if (f.wellFormed && SentBySeat(f.kind) && (f.seat < 1 || f.seat > kSeats)) std::abort();
            taken += f.raw.size();
        }
        if (fromSeat.pending() >= kFrameLength) std::abort();

        for (const Frame& f : fromServer.Feed(read)) {
            const std::size_t n = f.raw.size();
            if (n != kFrameLength && n != kDealCardsLength && n != kDealLength) std::abort();
            if (f.kind == Frame::Kind::kDeal && f.deck) {
                game.deck = *f.deck;
                game.NewHand(true, !firstDeal);
                firstDeal = false;
            } else if (f.kind == Frame::Kind::kGame) {
                if (f.step == GameStep::kAction && game.table.Turn == kOwnSeat) continue;
                if (const auto step = protocol::lan::TableStepOf(f.step)) ApplyReceivedStep(game, *step, f.code);
            }
        }
        if (fromServer.pending() >= kDealLength) std::abort();
    }
    if (taken + fromSeat.pending() != stream.size()) std::abort();
    return 0;
}
