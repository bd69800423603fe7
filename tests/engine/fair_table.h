#pragma once
// A fair table in one process, without sockets: the dealer's game (the table server's referee, from
// online seat 1's view, holding the whole deck) and the four seats' copies, each fed exactly what
// the server of a fair table sends its seat: its own cards, the other seats' steps, the board as each
// round closes, the hands in play at the showdown and each hand's result. Each copy acts for its own
// seat by `decide`. After every step `Leak` finds any card a copy holds that its player may not see.
// The engine tests play it over many deals; a fuzz target plays it by arbitrary bytes.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/fair_deal.h"
#include "engine/game.h"
#include "engine/random.h"
#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/shuffle.h"
#include "engine/table_configuration.h"

namespace kavra::test {

class FairTable {
public:
    // `decide` gives the action of online seat `seat` from its own copy's table; without it each
    // copy's computer player decides.
    using Decide = std::function<int(const TableState& table, int seat)>;

    explicit FairTable(Decide decide = {}) : decide_(std::move(decide)) {
        ConfigureTableFollower(dealer_, kHostPlayer);
        for (int seat = 1; seat <= kSeats; ++seat) {
            Copy& c = copy(seat);
            c.game = std::make_unique<Game>(c.clock);
            ConfigureOnlineSeat(*c.game, seat, OwnChair::kComputer, TableDeal::kFair);
            if (decide_)
                DecideComputerSeatsBy(*c.game,
                                      [this, seat](const TableState& t, int, Random&) { return decide_(t, seat); });
        }
    }

    // Deals `deck` and plays the hand to its end; false (with `fault` saying why) as soon as a copy
    // refuses what the dealer tells it, holds a card it may not see, or ends the hand otherwise.
    bool PlayHand(const Deck& deck) {
        const bool continuing = hands_ > 0;
        ++hands_;
        dealer_.deck = deck;
        for (int seat = 1; seat <= kSeats; ++seat) {
            dealer_.table.HoleText[seat].fill(kNoCard);
            dealer_.table.HoleRank[seat].fill(kNoCardRank);
        }
        dealer_.NewHand(continuing);
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (!ApplyFairDeal(game(seat), HoleCardsOfPlayer(dealer_, kHostPlayer, seat), continuing))
                return Fail("seat " + std::to_string(seat) + " refused its cards");
        }
        // Seat 1 starts the hand; everybody else repeats it.
        game(1).StartHand();
        if (!ApplyReceivedStep(dealer_, TableStep::kHandStart, 0)) return Fail("the dealer cannot start");
        for (int seat = 2; seat <= kSeats; ++seat)
            if (!ApplyReceivedStep(game(seat), TableStep::kHandStart, 0)) return Fail("a copy cannot start");
        if (!CheckNoLeak()) return false;
        for (int steps = 0; dealer_.table.Turn != kTurnHandOver; ++steps) {
            if (steps > kMostStepsOfAHand) return Fail("the hand does not end");
            if (!Step()) return false;
            if (!CheckNoLeak()) return false;
        }
        return CheckResult();
    }

    const Game& dealer() const { return dealer_; }
    const Game& game(int seat) const { return *copies_[static_cast<std::size_t>(seat - 1)].game; }
    Game& game(int seat) { return *copies_[static_cast<std::size_t>(seat - 1)].game; }
    const std::string& fault() const { return fault_; }
    int showdowns() const { return showdowns_; }

    // A card copy `seat` holds that its player may not see now: an opponent's card before the
    // showdown, or a folded seat's after it. Nothing when it holds none.
    std::optional<std::string> Leak(int seat) const {
        const TableState& t = game(seat).table;
        const bool shown = t.Turn == kTurnHandOver && shownThisHand_;
        for (int local = 1; local < kOwnSeat; ++local) {
            for (int place = 1; place <= kHoleCards; ++place) {
                const CardText card = t.HoleText[local][place];
                if (!IsRealCard(card)) continue;
                if (!shown || t.InHand[local] != 1)
                    return "seat " + std::to_string(seat) + " holds " + AsciiOfCard(card) + " of local seat " +
                           std::to_string(local);
            }
        }
        for (int place = 1; place <= kBoardCards; ++place) {
            if (t.BoardText[place] != kNoCard && t.BoardText[place] != dealer_.table.BoardText[place])
                return "seat " + std::to_string(seat) + " holds a board card the dealer has not dealt";
        }
        return std::nullopt;
    }

private:
    static constexpr int kMostStepsOfAHand = 200;

    struct Copy {
        SteppingClock clock{7};
        std::unique_ptr<Game> game;
    };
    Copy& copy(int seat) { return copies_[static_cast<std::size_t>(seat - 1)]; }

    bool Fail(std::string why) {
        fault_ = std::move(why);
        return false;
    }

    // One step: the awaited seat acts, then the dealer closes or settles what the action completed.
    bool Step() {
        const TableState& d = dealer_.table;
        if (d.Turn >= 1 && d.Turn <= kSeats) {
            const int actor = PlayerAtLocalSeat(kHostPlayer, d.Turn);
            Game& own = game(actor);
            if (own.table.Turn != kOwnSeat) return Fail("seat " + std::to_string(actor) + " does not see its turn");
            own.ApplyAction(kActionComputer, false);
            const int code = own.lastAppliedAction;
            if (!ApplyReceivedStep(dealer_, TableStep::kAction, code)) return Fail("the dealer refused an action");
            for (int seat = 1; seat <= kSeats; ++seat)
                if (seat != actor && !ApplyReceivedStep(game(seat), TableStep::kAction, code))
                    return Fail("seat " + std::to_string(seat) + " refused an action");
            return true;
        }
        if (d.Turn == kTurnRoundComplete) {
            const bool showdown = d.Street == kBoardCards;
            const BoardCards board = BoardAfterClose(dealer_);
            ApplyReceivedStep(dealer_, TableStep::kRoundComplete, 0);
            const HandsByPlayer hands = HandsInPlay(dealer_, kHostPlayer);
            for (int seat = 1; seat <= kSeats; ++seat) {
                const bool applied =
                    showdown ? ApplyShownHands(game(seat), seat, hands) : ApplyFairBoard(game(seat), board);
                if (!applied) return Fail("seat " + std::to_string(seat) + " refused the dealer's close");
            }
            if (showdown) {
                shownThisHand_ = true;
                ++showdowns_;
            }
            return true;
        }
        if (d.Turn == kTurnOneSeatLeft) {
            ApplyReceivedStep(dealer_, TableStep::kLastSeat, 0);
            for (int seat = 1; seat <= kSeats; ++seat)
                if (!ApplyReceivedStep(game(seat), TableStep::kLastSeat, 0)) return Fail("a copy cannot settle");
            return true;
        }
        return Fail("the dealer's table stands still at turn " + std::to_string(d.Turn));
    }

    bool CheckNoLeak() {
        for (int seat = 1; seat <= kSeats; ++seat)
            if (const auto leak = Leak(seat)) return Fail(*leak);
        return true;
    }

    bool CheckResult() {
        shownThisHand_ = false;
        const HandResult result = ResultOfHand(dealer_, kHostPlayer);
        for (int seat = 1; seat <= kSeats; ++seat) {
            if (game(seat).table.Turn != kTurnHandOver) return Fail("seat " + std::to_string(seat) + " is not done");
            if (const auto own = TakeDealerResult(game(seat), seat, result))
                return Fail("seat " + std::to_string(seat) + " counted " + ChipsText(*own) + " against " +
                            ChipsText(result));
        }
        return true;
    }

    Decide decide_;
    SteppingClock dealerClock_{5};
    Game dealer_{dealerClock_};
    std::array<Copy, kSeats> copies_;
    int hands_ = 0;
    int showdowns_ = 0;
    bool shownThisHand_ = false;
    std::string fault_;
};

}  // namespace kavra::test
