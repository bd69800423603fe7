// The computer player: its simulation, its thresholds and what it reads from the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/computer_player.h"
#include "engine/computer_simulation.h"
#include "engine/fast_eval.h"

namespace kavra {
namespace {

// Dereferences ParseCard's result unchecked, so only valid card text may be passed.
CardText Card(const char* ascii) { return *ParseCard(ascii); }

// Four hole cards; board places past the dealt ones hold kNoCard, and the street is the number of
// board cards: 0, 3, 4 or 5.
SeatView ViewOf(const std::vector<const char*>& hole, const std::vector<const char*>& board, int opponents = 1,
                bool facingBet = false) {
    SeatView view;
    for (std::size_t i = 0; i < 4; ++i) view.hole[i] = Card(hole[i]);
    for (std::size_t i = 0; i < board.size(); ++i) view.board[i] = Card(board[i]);
    for (std::size_t i = board.size(); i < 5; ++i) view.board[i] = kNoCard;
    view.street = static_cast<int>(board.size());
    view.opponents = opponents;
    view.facingBet = facingBet;
    return view;
}

// One ChooseAction input: the win estimate w, the street, the number of opponents still in the
// hand and whether a bet must be met.
struct ThresholdCase {
    double w;
    int street;
    int opponents;
    bool facingBet;
    int expected;
};

TEST(ChooseActionTest, ThresholdTablesWithTheirBoundaries) {
    // Each threshold belongs to the lower action: w of exactly 0.4 before the flop still folds,
    // and 0.4001 calls. Free to check, the raise threshold is 0.8 with three opponents, 0.7 with
    // two and 0.75 with one.
    const ThresholdCase cases[] = {
        // Facing a bet before the flop: the same for any number of opponents.
        {0.3, 0, 1, true, kActionFold},
        {0.4, 0, 3, true, kActionFold},
        {0.4001, 0, 2, true, kActionCheckCall},
        {0.6, 0, 1, true, kActionCheckCall},
        {0.8, 0, 3, true, kActionCheckCall},
        {0.8001, 0, 1, true, kActionBetRaise},
        {0.9, 0, 2, true, kActionBetRaise},
        // Facing a bet after the flop: fold up to 0.5, raise above 0.85 / 0.8 / 0.75 by opponents.
        {0.5, 3, 3, true, kActionFold},
        {0.5001, 4, 1, true, kActionCheckCall},
        {0.85, 3, 3, true, kActionCheckCall},
        {0.8501, 5, 3, true, kActionBetRaise},
        {0.8, 4, 2, true, kActionCheckCall},
        {0.8001, 4, 2, true, kActionBetRaise},
        {0.75, 5, 1, true, kActionCheckCall},
        {0.7501, 3, 1, true, kActionBetRaise},
        {0.84, 3, 3, true, kActionCheckCall},
        {0.84, 3, 1, true, kActionBetRaise},
        // Free to check, any street: never a fold.
        {0.0, 0, 1, false, kActionCheckCall},
        {0.0, 5, 3, false, kActionCheckCall},
        {0.8, 3, 3, false, kActionCheckCall},
        {0.8001, 0, 3, false, kActionBetRaise},
        {0.7, 4, 2, false, kActionCheckCall},
        {0.7001, 4, 2, false, kActionBetRaise},
        {0.75, 5, 1, false, kActionCheckCall},
        {0.7501, 0, 1, false, kActionBetRaise},
        // Boundaries reached as the simulation computes them (wins / deals).
        {640.0 / 1600, 0, 2, true, kActionFold},
        {1280.0 / 1600, 0, 2, true, kActionCheckCall},
        {800.0 / 1600, 3, 2, true, kActionFold},
        {1360.0 / 1600, 4, 3, true, kActionCheckCall},
        {225.0 / 300, 5, 1, true, kActionCheckCall},
        {210.0 / 300, 5, 2, false, kActionCheckCall},
    };
    // The last six cases divide wins by deals, as in 640 / 1600 = 0.4 and 1360 / 1600 = 0.85, so
    // an estimate landing exactly on a threshold gets the same action as the literal value.
    for (const ThresholdCase& c : cases) {
        EXPECT_EQ(ChooseAction(c.w, c.street, c.opponents, c.facingBet), c.expected)
            << "W=" << c.w << " street " << c.street << " opponents " << c.opponents << " facing " << c.facingBet;
    }
}

// A table where seat 1 holds a royal flush after the river card and seats 1, 3, 4 are in the hand.
TableState RiverTable() {
    // Seats, hole places and board places are filled from index 1.
    TableState table;
    const char* hole[4][4] = {
        {"As", "Ks", "2c", "3d"}, {"4c", "4d", "5c", "5d"}, {"6c", "6d", "7d", "8d"}, {"9c", "9d", "2h", "3h"}};
    // With As and Ks in seat 1, the board's Qs, Js and Ts complete a royal flush.
    const char* board[5] = {"Qs", "Js", "Ts", "4h", "7c"};
    for (int seat = 1; seat <= 4; ++seat) {
        // Seat 2 is out of the hand and holds kNoCard in every hole place.
        table.InHand[seat] = seat == 2 ? 0 : 1;
        for (int i = 1; i <= 4; ++i) {
            table.HoleText[seat][i] = seat == 2 ? kNoCard : Card(hole[seat - 1][i - 1]);
            table.HoleRank[seat][i] = RankOfText(table.HoleText[seat][i]);
        }
    }
    for (int i = 1; i <= 5; ++i) {
        table.BoardText[i] = Card(board[i - 1]);
        table.BoardRank[i] = RankOfText(table.BoardText[i]);
    }
    table.Street = 5;
    table.BetUnit = kBigBetUnit;
    // A CurBet of 8 against RoundBet 4 leaves seat 1 facing a bet, while seat 3 has already
    // matched 8.
    table.CurBet = 8;
    table.RoundBet[1] = 4;
    table.RoundBet[3] = 8;
    return table;
}

TEST(ComputerDecisionTest, ReadsOnlyItsOwnSeatFromTheTable) {
    const TableState table = RiverTable();
    // ViewOfSeat returns nothing for a seat out of the hand, as the last check shows for seat 2.
    const std::optional<SeatView> view = ViewOfSeat(table, 1);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->opponents, 2);  // seat 2 has folded
    EXPECT_TRUE(view->facingBet);   // RoundBet 4 < CurBet 8
    EXPECT_EQ(view->street, 5);
    EXPECT_EQ(view->hole[0], Card("As"));
    EXPECT_EQ(view->board[4], Card("7c"));
    EXPECT_FALSE(ViewOfSeat(table, 3)->facingBet);
    EXPECT_FALSE(ViewOfSeat(table, 2));
}

TEST(ComputerDecisionTest, FoldedSeatGetsFold) {
    const TableState table = RiverTable();
    SteppingClock clock(5);
    Random random(clock);
    EXPECT_EQ(ComputerDecision(table, 2, random), kActionFold);
}

TEST(ComputerDecisionTest, UnbeatableRiverHandRaisesOrBets) {
    TableState table = RiverTable();
    SteppingClock clock(5);
    Random random(clock);
    // With the royal flush every simulated deal is held, so the estimate is exactly 1.0, above
    // every raise threshold.
    EXPECT_EQ(DecideForView(*ViewOfSeat(table, 1), random).winEstimate, 1.0);
    EXPECT_EQ(ComputerDecision(table, 1, random), kActionBetRaise);  // facing a bet
    // Matching the bet turns the same hand into the free-to-check case, which must bet as well.
    table.RoundBet[1] = table.CurBet;
    EXPECT_EQ(ComputerDecision(table, 1, random), kActionBetRaise);  // free to check
}

TEST(ComputerDecisionTest, EveryDecisionReseedsFromTheClock) {
    const SeatView view = ViewOf({"As", "Ad", "Kh", "Qh"}, {}, 3, true);
    // Relies on each decision reading the stepping clock once, so the first decision seeds from
    // 100 and the second from 101.
    SteppingClock clock(100);
    Random random(clock);
    const double first = DecideForView(view, random).winEstimate;
    const double second = DecideForView(view, random).winEstimate;

    SteppingClock clockAt101(101);
    Random fresh(clockAt101);
    fresh.Seed(12345);  // whatever the generator held before, the decision starts from the clock
    EXPECT_EQ(DecideForView(view, fresh).winEstimate, second);
    EXPECT_NE(first, second);  // a new seed samples anew
}

TEST(ComputerDecisionTest, UnplayableViewChecksOrCallsWithoutSimulating) {
    SeatView view = ViewOf({"As", "Ad", "Kh", "Qh"}, {"2c", "3c", "4c"});
    // On street 3 the second place is empty, so the view cannot be played; the decision checks or
    // calls.
    view.board[1] = kNoCard;  // a dealt place without a card
    SteppingClock clock(1);
    Random random(clock);
    EXPECT_EQ(DecideForView(view, random).code, kActionCheckCall);
    view = ViewOf({"As", "Ad", "Kh", "As"}, {});  // a repeated card
    EXPECT_EQ(DecideForView(view, random).code, kActionCheckCall);
}

// The estimate must not depend on the evaluator: same seed, same draws, same judgement of each deal.
TEST(ComputerWinEstimateTest, FastAndReferenceRatersGiveTheSameEstimate) {
    // This clock only drives the shuffle; each estimate below gets its own clock.
    SteppingClock dealClock(77);
    Random dealer(dealClock);
    dealer.ReseedFromClock();
    for (int street : {0, 3, 4, 5}) {
        for (int trial = 0; trial < 6; ++trial) {
            // A random seat view: the hole cards and the dealt board from one shuffled deck.
            std::vector<int> deck(kDeckSize);
            for (int i = 0; i < kDeckSize; ++i) deck[static_cast<std::size_t>(i)] = i;
            // Shuffles only the first nine places: four hole cards and up to five board cards.
            // Uniform(n) is used as returning 1 to n, so j runs from i to kDeckSize - 1 and each
            // swap picks from the cards not yet placed.
            for (int i = 0; i < 9; ++i) {
                const int j = i + static_cast<int>(dealer.Uniform(static_cast<std::uint32_t>(kDeckSize - i))) - 1;
                std::swap(deck[static_cast<std::size_t>(i)], deck[static_cast<std::size_t>(j)]);
            }
            std::array<CardText, 4> hole;
            CardText board[5];
            for (int i = 0; i < 4; ++i)
                hole[static_cast<std::size_t>(i)] =
                    CardTextOf(static_cast<CardIndex>(deck[static_cast<std::size_t>(i)]));
            for (int i = 0; i < street; ++i)
                board[i] = CardTextOf(static_cast<CardIndex>(deck[static_cast<std::size_t>(4 + i)]));

            // Seeds run from 1000 to 1005, and both raters share each seed, so any difference can
            // come only from the rater.
            const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(trial);
            SteppingClock fastClock(seed), referenceClock(seed);
            Random fastRandom(fastClock), referenceRandom(referenceClock);
            fastRandom.ReseedFromClock();
            referenceRandom.ReseedFromClock();
            const double fast = ComputerWinEstimate(hole, board, street, fastRandom, HandRater::kFast);
            const double reference = ComputerWinEstimate(hole, board, street, referenceRandom, HandRater::kReference);
            EXPECT_EQ(fast, reference) << "street " << street << " trial " << trial;
            EXPECT_EQ(fastRandom.Next(), referenceRandom.Next()) << "both consumed the same draws";
        }
    }
}

// Watches every simulated deal instead of rating it.
struct DealWatcher {
    // One bit per card index for the seat's hole cards and dealt board, which needs card indexes
    // below 64.
    std::uint64_t known = 0;
    CardIndex dealtBoard[5] = {};
    // Holds the cards of the last opponent hand only, reset with each hand, so Deal checks a board
    // against that hand.
    std::uint64_t opponentCards = 0;
    // Board places still to come, 5 minus the street; Deal reads the drawn cards from the end of
    // the five places.
    int cardsToDraw = 0;
    int opponentHands = 0;
    int deals = 0;
    std::array<int, kDeckSize> timesDrawn{};
    std::vector<std::string> faults;

    // Flags an opponent card the seat can see and a card given twice within one hand.
    void Opponent(const CardIndex cards[4]) {
        ++opponentHands;
        opponentCards = 0;
        for (int i = 0; i < 4; ++i) {
            if (known >> cards[i] & 1) faults.push_back("opponent got a card the seat can see");
            if (opponentCards >> cards[i] & 1) faults.push_back("opponent got a card twice");
            opponentCards |= std::uint64_t{1} << cards[i];
        }
    }
    int Held() const { return deals; }
    // Checks a batch of count boards one deal at a time.
    void Boards(const CardIndex (*boards)[5], int count) {
        for (int i = 0; i < count; ++i) Deal(boards[i]);
    }
    void Deal(const CardIndex board[5]) {
        ++deals;
        // On street 3, for example, the two drawn cards are at places 3 and 4, and places 0 to 2
        // must equal the dealt board.
        const CardIndex* drawn = board + (5 - cardsToDraw);
        std::uint64_t drawnCards = 0;
        for (int i = 0; i < cardsToDraw; ++i) {
            if ((known | opponentCards) >> drawn[i] & 1) faults.push_back("board drew a card already out");
            if (drawnCards >> drawn[i] & 1) faults.push_back("board drew a card twice");
            drawnCards |= std::uint64_t{1} << drawn[i];
            // Counts draws per card so the preflop case can check which cards came up.
            ++timesDrawn[drawn[i]];
        }
        for (int i = 0; i < 5 - cardsToDraw; ++i) {
            if (board[i] != dealtBoard[i]) faults.push_back("a dealt board card moved");
        }
    }
};

TEST(ComputerSimulationTest, ImaginedCardsComeOnlyFromTheUnknownPool) {
    struct StreetCase {
        std::vector<const char*> board;
        int poolSize;
        int deals;
    };
    // Pool sizes are 52 cards less the four hole cards and the dealt board: 48, 45, 44 and 43; a
    // street simulates 1600 deals, and the river 300.
    const StreetCase streets[] = {{{}, 48, 1600},
                                  {{"2c", "Th", "Jd"}, 45, 1600},
                                  {{"2c", "Th", "Jd", "Ks"}, 44, 1600},
                                  {{"2c", "Th", "Jd", "Ks", "4h"}, 43, 300}};
    for (const StreetCase& street : streets) {
        SCOPED_TRACE(street.poolSize);
        const SeatView view = ViewOf({"As", "Ad", "7h", "8c"}, street.board);
        CardIndex hole[4], dealt[5] = {};
        DealWatcher watcher;
        for (int i = 0; i < 4; ++i) hole[i] = CardIndexOf(view.hole[static_cast<std::size_t>(i)]);
        for (int i = 0; i < view.street; ++i) dealt[i] = CardIndexOf(view.board[static_cast<std::size_t>(i)]);
        for (int i = 0; i < 4; ++i) watcher.known |= std::uint64_t{1} << hole[i];
        for (int i = 0; i < view.street; ++i) watcher.known |= std::uint64_t{1} << dealt[i];
        watcher.cardsToDraw = 5 - view.street;

        CardIndex pool[kDeckSize];
        const int poolSize = BuildUnknownPool(hole, dealt, view.street, pool);
        ASSERT_EQ(poolSize, street.poolSize);
        for (int i = 1; i < poolSize; ++i) ASSERT_LT(pool[i - 1], pool[i]) << "pool in card-number order";

        SteppingClock clock(9);
        Random random(clock);
        random.ReseedFromClock();
        std::copy(dealt, dealt + view.street, watcher.dealtBoard);
        // The watcher stands where the simulation would rate deals, so it sees every opponent hand
        // and every board drawn.
        CountHeldDeals(pool, poolSize, SimulationSizeOf(view.street), dealt, watcher.cardsToDraw, random, watcher);
        EXPECT_EQ(watcher.deals, street.deals);
        // The number of opponent hands must equal the simulation size for the street.
        EXPECT_EQ(watcher.opponentHands, SimulationSizeOf(view.street).opponentHands);
        EXPECT_TRUE(watcher.faults.empty()) << watcher.faults.front();
        if (view.street == 0) {
            // Some 8,000 uniform board draws: every unknown card turns up, no seen card does.
            for (int card = 0; card < kDeckSize; ++card) {
                // 8000 draws over 48 unknown cards average about 167 per card, so each unknown
                // card must come up at least once.
                EXPECT_EQ(watcher.timesDrawn[static_cast<std::size_t>(card)] > 0, !(watcher.known >> card & 1)) << card;
            }
        }
    }
}

}  // namespace
}  // namespace kavra
