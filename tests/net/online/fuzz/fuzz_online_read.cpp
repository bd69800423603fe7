// Any bytes, cut into reads of any size, as a copy at an online table takes them: the reader never
// crashes, never holds back a whole deal, yields only frames of their fixed lengths, and what the
// frames do to the copy's game never crashes either.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/game.h"
#include "engine/table_configuration.h"
#include "net/lan/lan_seating.h"
#include "net/online/online_frames.h"

using namespace kavra;
using namespace kavra::online;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t readSize = 1 + data[0] % 256;
    const int ownSeat = 1 + data[1] % 4;
    const std::string_view stream(reinterpret_cast<const char*>(data + 2), size - 2);

    SteppingClock clock(3);
    Game game(clock);
    ConfigureOnlineSeat(game, ownSeat);
    game.NewHand(false);
    bool firstDeal = true;

    FrameReader reader;
    for (std::size_t at = 0; at < stream.size(); at += readSize) {
        for (const Frame1& f : reader.Feed(stream.substr(at, readSize))) {
            const std::size_t n = f.raw.size();
            if (n != kFrameLength && n != kDealLength && n != kDealFlaggedLength) std::abort();
            if (f.kind == Frame1::Kind::kDeal && f.deck) {
                game.deck = *f.deck;
                game.NewHand(true, !firstDeal);
                firstDeal = false;
            } else if (f.kind == Frame1::Kind::kGame) {
                if (const auto step = lan::TableStepOf(f.step)) ApplyReceivedStep(game, *step, f.code);
            }
        }
        if (reader.pending() >= kDealFlaggedLength) std::abort();
    }
    return 0;
}
