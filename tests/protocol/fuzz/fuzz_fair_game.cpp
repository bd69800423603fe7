// What a fair table's messages do to the games. First a whole fair table (tests/engine/fair_table.h):
// the dealer's game and four copies, every seat deciding by the input's bytes; every copy takes what
// the dealer tells it, never holds a card its player may not see, and ends every hand with the
// dealer's chips. Then one copy at a fair table fed any frames the input holds, acting at its own
// turn by the bytes as a person at the buttons might: nothing crashes, no card is held twice, and
// until a hand is over no other seat's card is known. How the readers cut bytes is
// fuzz_fair_frames.cpp's part.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/fair_deal.h"
#include "engine/received_steps.h"
#include "engine/shuffle.h"
#include "engine/table_configuration.h"
#include "protocol/table_frames.h"
#include "tests/engine/fair_table.h"
#include "tests/support/fuzz_target.h"

using namespace kavra;
using namespace kavra::protocol::table;

namespace {

constexpr std::size_t kMaxStream = 4096;
constexpr int kMostHands = 4;

void PlayFairTable(std::string_view bytes) {
    std::size_t at = 0;
    test::FairTable table([&](const TableState&, int) {
        const auto byte = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[at++ % bytes.size()]);
        return kActionFold + byte % 3;
    });
    for (int hand = 1; hand <= kMostHands && at < bytes.size(); ++hand) {
        SteppingClock clock(at + static_cast<std::size_t>(hand));
        Random random(clock);
        Deck deck;
        Shuffle(deck, random);
        if (!table.PlayHand(deck)) std::abort();
    }
}

void FeedOneCopy(int ownSeat, std::string_view frames, std::string_view actions) {
    SteppingClock clock(3);
    Game game(clock);
    ConfigureOnlineSeat(game, ownSeat, OwnChair::kPerson, TableDeal::kFair);
    bool dealt = false;
    std::size_t ownActions = 0;
    FrameReader reader(FrameSource::kServer);
    for (const Frame& f : reader.Feed(frames)) {
        switch (f.kind) {
            case Frame::Kind::kFairHole:
                if (f.hole) dealt = ApplyFairDeal(game, *f.hole, dealt) || dealt;
                break;
            case Frame::Kind::kFairBoard:
                if (f.board) ApplyFairBoard(game, *f.board);
                break;
            case Frame::Kind::kShownHands:
                if (f.shown) ApplyShownHands(game, ownSeat, *f.shown);
                break;
            case Frame::Kind::kHandResult:
                if (f.result) TakeDealerResult(game, ownSeat, *f.result);
                break;
            case Frame::Kind::kGame:
                if (const auto step = protocol::lan::TableStepOf(f.step)) ApplyReceivedStep(game, *step, f.code);
                break;
            default:
                break;
        }
        const TableState& t = game.table;
        if (t.TableActive && t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat && t.InHand[kOwnSeat] == 1 &&
            !actions.empty()) {
            const auto byte = static_cast<unsigned char>(actions[ownActions++ % actions.size()]);
            game.ApplyAction(kActionFold + byte % 3, false);
        }
        if (!CheckTableConsistency(game).empty() && t.Turn != kTurnHandOver) std::abort();
        if (t.Turn == kTurnHandOver) continue;
        for (int seat = 1; seat < kOwnSeat; ++seat)
            for (int place = 1; place <= kHoleCards; ++place)
                if (IsRealCard(t.HoleText[seat][place])) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
    if (rest.size() > kMaxStream) rest = rest.substr(0, kMaxStream);
    // The first part decides the whole table's seats; the rest is the frames one copy receives.
    const std::size_t cut = std::min<std::size_t>(data[2] * std::size_t{8}, rest.size());
    PlayFairTable(rest.substr(0, cut));
    FeedOneCopy(1 + data[0] % kSeats, rest.substr(cut), rest.substr(0, cut));
    return 0;
}
