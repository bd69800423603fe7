/*
 * Drives whole hands at a four-seat table through the Game engine and checks blinds, turn order,
 * raise caps, folds, pot settlement and the end-of-hand buttons. ScriptedGame makes every chair a
 * computer seat whose decisions come from a queue of action codes, and records what the table
 * shows through RecordingObserver. A test deals with Deal, then feeds codes with Act until Turn
 * leaves the seats 1..kSeats, as at kTurnRoundComplete or kTurnOneSeatLeft. It then calls
 * CloseBettingRound or SettleLastSeat itself. Seat numbers in the comments follow the first hand:
 * seat 1 acts first, seat 2 deals, and seats 3 and 4 post blinds of 1 and 2.
 */
#include <gtest/gtest.h>

#include <deque>

#include "engine/game.h"
#include "engine/table_configuration.h"
#include "recording_observer.h"

namespace kavra {
namespace {

// A table against the computer whose four chairs are computer seats acting from one script of
// action codes, in the order the seats act.
struct ScriptedGame {
    SteppingClock clock{11};
    // Declared after clock because members initialise in declaration order, so Game receives an
    // already constructed clock.
    Game game{clock};
    test::RecordingObserver view;
    // Action codes still to be used, front first; each computer decision pops one.
    std::deque<int> script;

    // careerHands becomes the player's hand count, so the first NewHand numbers the hand
    // careerHands + 1: 7 gives HandNo 8.
    explicit ScriptedGame(int careerHands = 0) {
        // Every chair is a computer seat, so the decider below answers for all four seats, the own
        // seat 4 included.
        ConfigureComputerGame(game, OwnChair::kComputer);
        game.player = {"Ann", careerHands, 100};
        game.observer = &view;
        game.controls = &view;
        // Ignores the table, seat and generator and pops the script. On an empty script it records
        // a failure but still returns check/call, so the engine moves on instead of stalling.
        DecideComputerSeatsBy(game, [this](const TableState&, int, Random&) {
            EXPECT_FALSE(script.empty()) << "the script ran out";
            if (script.empty()) return kActionCheckCall;
            const int code = script.front();
            script.pop_front();
            return code;
        });
    }
    TableState& t() { return game.table; }
    // Tests pass continuing = true for later hands of one session; that moves the dealer and
    // blinds on by a seat and advances HandNo and HandsInSession.
    void Deal(bool continuing = false) {
        game.NewHand(continuing);
        game.StartHand();
    }
    // Applies scripted actions until the script is empty or the round/hand stops for the driver.
    void Act(std::initializer_list<int> codes) {
        // New codes queue behind any left over. The loop applies one computer action per seat turn
        // and stops once Turn is no longer a seat number.
        script.insert(script.end(), codes);
        while (!script.empty() && t().Turn >= 1 && t().Turn <= kSeats) game.ApplyAction(kActionComputer, false);
        EXPECT_TRUE(script.empty()) << "the round ended before the script";
    }
};

// One-letter names keep the scripts readable as sequences of seat actions.
constexpr int F = kActionFold, C = kActionCheckCall, R = kActionBetRaise;

// The positions rotate one seat per hand. Hand 1 has seat 1 first, dealer 2 and blinds 3 and 4;
// each later hand adds one to every position, wrapping after 4, so hand 5 repeats hand 1.
TEST(HandFlow, BlindsAndFirstSeatOverHandsOneToFive) {
    struct Case {
        int hand, first, dealer, small, big;
    } cases[] = {{1, 1, 2, 3, 4}, {2, 2, 3, 4, 1}, {3, 3, 4, 1, 2}, {4, 4, 1, 2, 3}, {5, 1, 2, 3, 4}};
    ScriptedGame g;
    for (const Case& c : cases) {
        g.Deal(c.hand > 1);
        SCOPED_TRACE(c.hand);
        EXPECT_EQ(g.t().HandNo, c.hand);
        EXPECT_EQ(g.t().HandsInSession, c.hand);
        EXPECT_EQ(g.t().FirstToAct, c.first);
        EXPECT_EQ(g.t().Turn, c.first);
        EXPECT_EQ(g.t().Dealer, c.dealer);
        EXPECT_EQ(g.t().RoundBet[c.small], 1);
        EXPECT_EQ(g.t().RoundBet[c.big], 2);
        // The bet to match starts at the big blind of 2.
        EXPECT_EQ(g.t().CurBet, 2);
    }
}

TEST(HandFlow, NewHandSetsNamesCountersAndCards) {
    ScriptedGame g(/*careerHands=*/7);
    g.game.NewHand(false);
    EXPECT_EQ(g.t().HandNo, 8);
    EXPECT_EQ(g.t().Score, 100);
    EXPECT_EQ(g.t().SeatName[1], "PC");
    EXPECT_EQ(g.t().SeatName[4], "Ann");
    // Hole cards go out in blocks of four deck places: seat 4 takes 1-4, seat 2 takes 5-8, seat 1
    // takes 9-12 and seat 3 takes 13-16, so the board starts at place 17.
    EXPECT_EQ(g.t().HoleText[4][1], g.game.deck.DeckText[1]);
    EXPECT_EQ(g.t().HoleText[2][1], g.game.deck.DeckText[5]);
    EXPECT_EQ(g.t().HoleText[1][4], g.game.deck.DeckText[12]);
    EXPECT_EQ(g.t().HoleText[3][4], g.game.deck.DeckText[16]);
    EXPECT_EQ(g.t().BoardText[1], kNoCard);
    EXPECT_EQ(g.t().Phase, HandPhase::kDealt);
    EXPECT_EQ(g.view.sounds.back(), "WTasoKo");
    // The own seat's cards are shown face up, a computer seat's face down.
    EXPECT_TRUE(g.view.Saw("cards 4 up"));
    EXPECT_TRUE(g.view.Saw("cards 1 down"));
}

TEST(HandFlow, UnraisedRoundClosesAfterTheBigBlindChecks) {
    ScriptedGame g;
    g.Deal();  // first 1, dealer 2, blinds 3 and 4
    // Seats 1 and 2 and the small blind, seat 3, call 2; the big blind still has its option.
    g.Act({C, C, C});
    EXPECT_EQ(g.t().Turn, 4);
    g.Act({C});  // the big blind's option: check
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
    EXPECT_EQ(g.view.events[g.view.events.size() - 2], "speech 4 Check");
    EXPECT_EQ(g.view.events.back(), "sound WDing_1");
    g.game.CloseBettingRound(false);
    // 8 = four seats × 2. Street 3 is the flop, whose three cards are deck places 17-19.
    EXPECT_EQ(g.t().Pot, 8);
    EXPECT_EQ(g.t().Street, 3);
    EXPECT_EQ(g.t().CurBet, 0);
    EXPECT_EQ(g.t().Turn, 3) << "first seat in the hand after the dealer";
    EXPECT_EQ(g.t().BoardText[1], g.game.deck.DeckText[17]);
    EXPECT_EQ(g.t().BoardText[3], g.game.deck.DeckText[19]);
    EXPECT_EQ(g.t().BoardText[4], kNoCard);
}

TEST(HandFlow, BigBlindRaisingItsOptionReopensTheRound) {
    ScriptedGame g;
    g.Deal();
    // The big blind raises its option from 2 to 4, so seats 1-3 must act again.
    g.Act({C, C, C, R});
    EXPECT_EQ(g.t().CurBet, 4);
    EXPECT_EQ(g.t().Turn, 1);
    g.Act({C, C, C});
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
}

TEST(HandFlow, RaisesStopAtEightUnitsBeforeTheTurn) {
    ScriptedGame g;
    g.Deal();
    // Each raise doubles CurBet from the big blind: 2 → 4 → 8 → 16. 16 is eight units of 2, the
    // cap.
    g.Act({R, R, R});  // 4, 8, 16
    EXPECT_EQ(g.t().CurBet, 16);
    EXPECT_EQ(g.t().LastRaiser, 3);
    g.Act({R});  // at the cap a raise is a call
    EXPECT_EQ(g.t().CurBet, 16);
    EXPECT_EQ(g.t().RoundBet[4], 16);
    EXPECT_EQ(g.t().LastRaiser, 3);
    EXPECT_TRUE(g.view.Saw("speech 4 Call"));
    g.Act({C, C});
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
    g.game.CloseBettingRound(false);
    // 64 = four seats × 16, and each balance is down by the 16 it put in.
    EXPECT_EQ(g.t().Pot, 64);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(g.t().Chips[seat], -16);
}

TEST(HandFlow, BetUnitDoublesAtTheTurnCard) {
    ScriptedGame g;
    g.Deal();
    g.Act({C, C, C, C});
    g.game.CloseBettingRound(false);
    EXPECT_EQ(g.t().BetUnit, 2);
    g.Act({C, C, C, C});  // everyone checks after the flop
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
    g.game.CloseBettingRound(false);
    // Closing the flop round deals the turn card from deck place 20 and doubles BetUnit from 2 to
    // 4.
    EXPECT_EQ(g.t().Street, 4);
    EXPECT_EQ(g.t().BetUnit, 4);
    EXPECT_EQ(g.t().BoardText[4], g.game.deck.DeckText[20]);
    // Seat 3, the first seat after dealer 2, bets one unit, 4.
    g.Act({R});
    EXPECT_TRUE(g.view.Saw("speech 3 Bet"));
    EXPECT_EQ(g.t().CurBet, 4);
    // Seats 4, 1 and 2 raise to 8, 16 and 32, which is eight units of 4. Seat 3's raise at that
    // cap becomes a call, so LastRaiser stays 2.
    g.Act({R, R, R, R});
    EXPECT_EQ(g.t().CurBet, 32);
    EXPECT_EQ(g.t().LastRaiser, 2) << "the fifth raise was a call at the cap";
    g.Act({C, C});
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
}

TEST(HandFlow, ChecksAfterTheFlopEndAtTheLastSeatBeforeTheDealer) {
    ScriptedGame g;
    g.Deal();  // dealer 2
    g.Act({C, C, C, C});
    g.game.CloseBettingRound(false);
    g.Act({C, C, F});  // seats 3, 4 check, seat 1 folds: seat 2 (dealer) still to act
    EXPECT_EQ(g.t().Turn, 2);
    g.Act({C});
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);

    // Here dealer 2 folds before the flop, so the round after the flop must close at seat 1, the
    // last seat still in the hand before the dealer.
    ScriptedGame h;
    h.Deal();
    h.Act({C, F, C, C});  // seat 2, the dealer, folded before the flop
    h.game.CloseBettingRound(false);
    EXPECT_EQ(h.t().Turn, 3);
    h.Act({C, C, C});  // 3, 4, 1: seat 1 is the last in the hand before the dealer
    EXPECT_EQ(h.t().Turn, kTurnRoundComplete);
}

TEST(HandFlow, BetThenFoldsLeavesOneSeatWhoTakesThePot) {
    ScriptedGame g;
    g.Deal();
    g.Act({C, C, C, C});
    g.game.CloseBettingRound(false);
    g.Act({R, F, F});  // seat 3 bets, 4 and 1 fold
    EXPECT_EQ(g.t().Turn, 2);
    // Seat 2 folding leaves seat 3 alone. The folded seat's hole cards are cleared.
    g.Act({F});
    EXPECT_EQ(g.t().Turn, kTurnOneSeatLeft);
    EXPECT_EQ(g.t().HoleText[2][1], kNoCard);
    g.game.SettleLastSeat(false);
    EXPECT_EQ(g.t().Turn, kTurnHandOver);
    EXPECT_EQ(g.t().Pot, 0);
    // The pot is 10: 8 before the flop plus seat 3's bet of 2. Seat 3 paid 2 + 2, so its balance
    // ends at 10 − 4 = 6.
    EXPECT_EQ(g.t().Chips[3], 6);
    EXPECT_TRUE(g.view.Saw("speech 3 I take the bank! red"));
    EXPECT_TRUE(g.view.Saw("fly 10 to 3"));
    EXPECT_FALSE(g.view.Saw("cards 3 up")) << "cards stay hidden unless the setting says otherwise";
}

TEST(HandFlow, UnraisedBigBlindFoldingEndsTheRound) {
    ScriptedGame g;
    g.Deal();
    // Seats 1-3 call, and the big blind folds its option; that closes the round without anyone
    // else acting.
    g.Act({C, C, C, F});
    EXPECT_EQ(g.t().Turn, kTurnRoundComplete);
    EXPECT_EQ(g.t().InHand[4], 0);
}

TEST(HandFlow, FoldedSeatsAreSkippedForTheRestOfTheHand) {
    ScriptedGame g;
    g.Deal();
    g.Act({F, C, C, C});
    g.game.CloseBettingRound(false);
    g.Act({C, C});  // 3, 4
    EXPECT_EQ(g.t().Turn, 2) << "seat 1 folded";
    // Going round from seat 4, NextSeatInHand passes over seat 1, which folded.
    EXPECT_EQ(NextSeatInHand(g.t(), 4), 2);
}

TEST(HandFlow, BadCodesBeepAndCall) {
    ScriptedGame g;
    ConfigureLanHost(g.game, 3);  // the first to act is a client, whose code is applied as it came
    g.game.NewHand(false);
    g.game.StartHand();
    const int seat = g.t().Turn;
    // 7 is not an accepted action code. The engine beeps and applies check/call instead, so the
    // seat puts in 2 to match the big blind.
    g.game.ApplyAction(7, false);
    EXPECT_TRUE(g.view.Saw("beep"));
    EXPECT_EQ(g.game.lastAppliedAction, kActionCheckCall);
    EXPECT_EQ(g.t().RoundBet[seat], 2);
}

TEST(HandFlow, BalancesMayGoNegative) {
    ScriptedGame g;
    g.Deal();
    // Seats 1-3 raise to 16 and the others call. Seat 1 puts in 16 with no stack check, so its
    // balance drops below zero.
    g.Act({R, R, R, C, C, C});
    EXPECT_LT(g.t().Chips[1], 0);
}

enum class Table { kComputer, kRatedAccount, kLanHost, kLanClient, kOnlineSeat1, kOnlineOtherSeat };

// Each table kind maps to one configuration: the LAN host or client as player 1 or 2, and the
// online copy as seat 1 or seat 3.
void Configure(Game& game, Table table) {
    switch (table) {
        case Table::kComputer:
            return ConfigureComputerGame(game);
        case Table::kRatedAccount:
            return ConfigureRatedAccountGame(game);
        case Table::kLanHost:
            return ConfigureLanHost(game, 1);
        case Table::kLanClient:
            return ConfigureLanClient(game, 2);
        case Table::kOnlineSeat1:
            return ConfigureOnlineSeat(game, 1);
        case Table::kOnlineOtherSeat:
            return ConfigureOnlineSeat(game, 3);
    }
}

// Which buttons remain after the hand, by the kind of table and the player's hand count (an online
// game counts its own deals: `gameHand` is the deal of the running game, 0 for the first).
TEST(HandFlow, EndOfHandButtons) {
    struct Case {
        const char* what;
        Table table;
        int handNo;
        bool next, exit;
        // Left at 0 for tables without an online game count.
        int gameHand = 0;
    } cases[] = {
        {"computer, ordinary hand", Table::kComputer, 7, true, true},
        {"computer, 50th hand", Table::kComputer, 50, false, true},
        {"computer, 10th hand", Table::kComputer, 10, true, true},
        {"rated account, 9th", Table::kRatedAccount, 9, true, false},
        {"rated account, 10th", Table::kRatedAccount, 10, false, true},
        {"LAN host, 3rd", Table::kLanHost, 3, true, false},
        {"LAN client, 3rd", Table::kLanClient, 3, false, false},
        {"LAN client, 20th", Table::kLanClient, 20, false, true},
        {"online seat 1, 5th", Table::kOnlineSeat1, 5, true, false, 5},
        {"online seat 1, 10th", Table::kOnlineSeat1, 10, false, true, 10},
        {"online seat 1, 10th of the game, 13th in all", Table::kOnlineSeat1, 13, false, true, 10},
        {"online seat 1, 3rd of the game, 20th in all", Table::kOnlineSeat1, 20, true, false, 3},
        {"online other seat, 10th", Table::kOnlineOtherSeat, 10, false, false, 10},
    };
    for (const Case& c : cases) {
        // careerHands = handNo − 1, so the first deal is numbered handNo.
        ScriptedGame g(c.handNo - 1);
        Configure(g.game, c.table);
        // Everybody folds, whoever plays the chair.
        DecideComputerSeatsBy(g.game, [](const TableState&, int, Random&) { return kActionFold; });
        // Online cases: a first NewHand sets the table up, then both counters are set back by one,
        // so the continuing Deal brings HandNo to handNo and HandsInSession to gameHand.
        if (c.gameHand > 0) {
            g.game.NewHand(false);
            g.t().HandNo = c.handNo - 1;
            g.t().HandsInSession = c.gameHand - 1;
            g.Deal(true);
        } else {
            g.Deal();
        }
        while (g.t().Turn >= 1 && g.t().Turn <= kSeats) g.game.ApplyAction(kActionFold, false);
        // The round can close before only one seat is left. In that case the next street is opened
        // and folding goes on, so every case reaches kTurnOneSeatLeft.
        if (g.t().Turn == kTurnRoundComplete) g.game.CloseBettingRound(false);
        while (g.t().Turn >= 1 && g.t().Turn <= kSeats) g.game.ApplyAction(kActionFold, false);
        ASSERT_EQ(g.t().Turn, kTurnOneSeatLeft) << c.what;
        g.game.SettleLastSeat(false);
        EXPECT_EQ(g.view.nextEnabled, c.next) << c.what;
        EXPECT_EQ(g.view.exitEnabled, c.exit) << c.what;
        EXPECT_EQ(g.t().MayEndGame, c.exit) << c.what;
        const bool networked = c.table != Table::kComputer && c.table != Table::kRatedAccount;
        // Networked tables must pause for at least kNetworkHandEndPauseMs in all at the end of the
        // hand; computer and rated-account tables must pause for less.
        EXPECT_EQ(g.view.pausedMs >= kNetworkHandEndPauseMs, networked) << c.what;
    }
}

TEST(HandFlow, ScoreAndChipsRecordedAtHandEnd) {
    ScriptedGame g;
    g.Deal();
    g.Act({F, F, F});  // everyone folds to the big blind, the own seat
    ASSERT_EQ(g.t().Turn, kTurnOneSeatLeft);
    g.game.SettleLastSeat(false);
    // Seat 4 collects the blinds 1 + 2 = 3 after paying 2, a gain of 1. The score of 100 rises by
    // the same 1 to 101.
    EXPECT_EQ(g.t().Chips[4], 1);
    EXPECT_EQ(g.t().ChipsAtHandEnd, 1);
    EXPECT_EQ(g.t().ScoreAtHandEnd, 101);
    EXPECT_TRUE(g.view.Saw("cards 4 up")) << "the own seat shows its cards when it takes the pot";
}

}  // namespace
}  // namespace kavra
