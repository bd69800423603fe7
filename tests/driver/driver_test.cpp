/*
 * Tests a Driver that turns button presses and timer ticks into moves on a Game and publishes
 * button states to a display. The Session fixture builds a Game on a SteppingClock, hooks a
 * recording display and records sink into the Driver, and makes every computer seat answer with an
 * action the test can set. A hand runs as StartSession, then PressStartFold to deal, then Tick
 * calls for computer turns and Press calls for seat 4, until Turn reaches kTurnHandOver.
 * Table-driven tests check the pure helpers on hand-built TableState or per-configuration Games:
 * PlayerTurnButtons, NextTickStep, HandProgressHint, the MaySpeak checks and BalanceText.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/driver.h"
#include "engine/table_configuration.h"

namespace kavra {
namespace {

// Notes what the driver publishes, as the table's driver loop takes it.
struct RecordingDisplay : DriverDisplay {
    // Counts every publication, so a test can see that a press published at least once without
    // counting exactly how many.
    int buttonChanges = 0;
    // The last published buttons, compared whole with driver.buttons to show the display never
    // lags behind the driver.
    DriverButtons shown;
    void ButtonsChanged(const DriverButtons& buttons) override {
        ++buttonChanges;
        shown = buttons;
    }
};

// Counts session ends, so the fiftieth-hand test can require exactly one record with hand number
// 50.
struct RecordingSink : RecordsSink {
    int calls = 0;
    SessionResult last;
    void RecordSessionEnd(const SessionResult& result) override {
        ++calls;
        last = result;
    }
};

// A session against the computer with a decision for the computer seats that the test can set.
struct Session {
    // Members are built in declaration order, so the clock must come before the game that takes it
    // and the game before the driver that takes it.
    SteppingClock clock{7};
    Game game{clock};
    RecordingDisplay display;
    RecordingSink sink;
    Driver driver{game};
    // Read by the lambda at every computer decision, so a test may change it after construction
    // and before the hand starts.
    int computerAction = kActionCheckCall;

    // careerHands goes into the player record; Session(49) makes the first hand dealt the
    // fiftieth.
    explicit Session(int careerHands = 0) {
        game.player = {"Ann", careerHands, 0};
        game.records = &sink;
        driver.display = &display;
        // The lambda captures this, so a Session must stay where it was built for as long as the
        // game may ask it for a decision.
        DecideComputerSeatsBy(game, [this](const TableState&, int, Random&) { return computerAction; });
    }
    // Ticks until seat 4 is to act or the hand is over; fails on a tick that does nothing.
    void TickUntilPlayerOrEnd() {
        for (int guard = 0; guard < 200; ++guard) {
            const int turn = game.table.Turn;
            if (turn == kOwnSeat || turn == kTurnHandOver) return;
            // ASSERT in a void helper only leaves the helper, so callers re-check Turn with their
            // own ASSERT_EQ afterwards.
            ASSERT_NE(driver.Tick(), TickStep::kNothing) << "stuck at turn " << turn;
        }
        // 200 ticks is far more than one hand needs, so reaching this means the turn is looping
        // rather than progressing.
        FAIL() << "the hand never came to seat 4 or to its end";
    }
};

TEST(Driver, ButtonsThroughOneHandAndTheNextHand) {
    Session s;
    s.driver.StartSession();
    EXPECT_EQ(s.driver.buttons.startFold, (ButtonState{"To Begin", true, true}));
    EXPECT_EQ(s.driver.buttons.call, (ButtonState{"Check", false, true}));
    EXPECT_EQ(s.driver.buttons.raise, (ButtonState{"Raise $4", false, true}));
    EXPECT_FALSE(s.driver.timerRunning);
    EXPECT_EQ(s.driver.HandCounterHint(), "Game: 1 / 50");

    // Hand 1: seat 1 acts first, seat 4 is the big blind.
    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kStartedHand);
    // The test calls Tick itself instead of waiting for the timer; it only checks that the timer
    // was started at the session interval.
    EXPECT_TRUE(s.driver.timerRunning);
    EXPECT_EQ(s.driver.timerIntervalMs, kDriverSessionIntervalMs);
    EXPECT_EQ(s.driver.buttons.startFold, (ButtonState{"Fold", false, true}));
    // Call stays disabled while computer seats are to act.
    EXPECT_FALSE(s.driver.buttons.call.enabled);

    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    // Everybody called the big blind: seat 4 may check or raise to 4, paying 2 more.
    EXPECT_EQ(s.driver.buttons.startFold, (ButtonState{"Fold", true, true}));
    EXPECT_EQ(s.driver.buttons.call, (ButtonState{"Check", true, true}));
    // Seat 4 has already posted 2 as the big blind, so with CurBet 2 the call costs 0 and the
    // raise caption shows 0 + 2 = 2.
    EXPECT_EQ(s.driver.buttons.raise, (ButtonState{"Raise $2", true, true}));
    EXPECT_EQ(s.driver.PressCall(), ClickResult::kAction);
    EXPECT_FALSE(s.driver.buttons.startFold.enabled);

    // The other streets: everybody checks.
    while (s.game.table.Turn != kTurnHandOver) {
        s.TickUntilPlayerOrEnd();
        if (s.game.table.Turn == kOwnSeat) {
            EXPECT_EQ(s.driver.buttons.call.caption, "Check");
            // BetUnit is read from the table on each street, so the caption follows whatever unit
            // the street uses.
            EXPECT_EQ(s.driver.buttons.raise.caption, "Bet $" + std::to_string(s.game.table.BetUnit));
            s.driver.PressCall();
        }
    }
    EXPECT_EQ(s.driver.buttons.startFold, (ButtonState{"Next game", true, true}));
    EXPECT_EQ(s.driver.buttons.call, (ButtonState{"Exit to menu", true, true}));
    EXPECT_FALSE(s.driver.buttons.raise.enabled);
    // Once the hand is over there is nothing left for a tick to do.
    EXPECT_EQ(s.driver.Tick(), TickStep::kNothing);

    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kNextHand);
    // The timer stays off between hands until To Begin is pressed again.
    EXPECT_FALSE(s.driver.timerRunning);
    EXPECT_EQ(s.game.table.HandNo, 2);
    EXPECT_EQ(s.driver.buttons.startFold.caption, "To Begin");
    EXPECT_EQ(s.driver.HandCounterHint(), "Game: 2 / 50");
}

TEST(Driver, ToBeginTwiceDoesNothingUnlessSeatFourActsThenItFolds) {
    Session s;
    s.driver.StartSession();
    s.driver.PressStartFold();
    ASSERT_EQ(s.game.table.Turn, 1);
    // On a computer seat's turn the start/fold button neither starts a hand nor folds, and the
    // turn does not move.
    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kNothing);
    EXPECT_EQ(s.game.table.Turn, 1);
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kAction);
    EXPECT_EQ(s.game.table.InHand[kOwnSeat], 0);
    // Seat 4 has folded and is no longer to act, so raise is refused.
    EXPECT_EQ(s.driver.PressRaise(), ClickResult::kNothing);
}

TEST(Driver, RaiseButtonAtTheCapShowsZeroAndIsDisabled) {
    Session s;
    s.computerAction = kActionBetRaise;
    s.driver.StartSession();
    s.driver.PressStartFold();
    // Seats 1..3 raise to 4, 8, 16 = the cap of 8 small units.
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    // 16 is the cap; seat 4 has 2 in as the big blind, hence the call of 16 - 2 = 14 checked
    // below.
    ASSERT_EQ(s.game.table.CurBet, kBetCapLevels * kSmallBetUnit);
    EXPECT_EQ(s.driver.buttons.raise, (ButtonState{"Raise $0", false, true}));
    EXPECT_EQ(s.driver.buttons.call, (ButtonState{"Call $14", true, true}));
    // At the end of the hand the idle raise button offers no amount of a turn that has gone.
    while (s.game.table.Turn != kTurnHandOver) {
        if (s.game.table.Turn == kOwnSeat) s.driver.PressCall();
        s.TickUntilPlayerOrEnd();
    }
    EXPECT_EQ(s.driver.buttons.raise, (ButtonState{"Raise", false, true}));
    EXPECT_EQ(s.display.shown.raise.caption, "Raise");
}

// The raise caption is the call amount plus CurBet: CurBet 8 with 4 in gives a call of 4 and a
// raise of 4 + 8 = 12. At CurBet 32 with unit 4, which is eight units, raising is disabled and
// shows $0.
TEST(Driver, PlayerTurnCaptionsByLevel) {
    struct Case {
        int curBet, ownBet, unit;
        const char* call;
        const char* raise;
        bool raiseEnabled;
    } cases[] = {
        {0, 0, 4, "Check", "Bet $4", true},         {4, 0, 4, "Call $4", "Raise $8", true},
        {8, 4, 4, "Call $4", "Raise $12", true},    {16, 8, 4, "Call $8", "Raise $24", true},
        {32, 16, 4, "Call $16", "Raise $0", false}, {2, 2, 2, "Check", "Raise $2", true},
    };
    for (const Case& c : cases) {
        TableState t;
        t.CurBet = c.curBet;
        t.RoundBet[kOwnSeat] = c.ownBet;
        t.BetUnit = c.unit;
        const DriverButtons b = PlayerTurnButtons(t, {});
        SCOPED_TRACE(c.curBet);
        EXPECT_EQ(b.call.caption, c.call);
        EXPECT_EQ(b.raise.caption, c.raise);
        EXPECT_EQ(b.raise.enabled, c.raiseEnabled);
    }
}

// After the fiftieth hand only exit is offered: Next game does nothing, exit ends the session
// once, and later presses and ticks do nothing.
TEST(Driver, FiftiethCareerHandLeavesOnlyExitAndEndsTheSession) {
    Session s(49);
    s.driver.StartSession();
    s.driver.PressStartFold();
    s.TickUntilPlayerOrEnd();
    s.driver.PressStartFold();  // fold; the computer seats play the hand out
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kTurnHandOver);
    EXPECT_EQ(s.game.table.HandNo, 50);
    EXPECT_FALSE(s.driver.buttons.startFold.enabled);
    EXPECT_TRUE(s.driver.buttons.call.enabled);
    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kNothing);
    EXPECT_EQ(s.game.table.HandNo, 50);
    EXPECT_EQ(s.driver.PressCall(), ClickResult::kSessionEnded);
    EXPECT_EQ(s.sink.calls, 1);
    EXPECT_EQ(s.sink.last.handNo, 50);
    EXPECT_FALSE(s.game.table.TableActive);
    EXPECT_FALSE(s.driver.buttons.raise.visible);
    EXPECT_EQ(s.driver.Tick(), TickStep::kNothing);
    EXPECT_EQ(s.driver.PressCall(), ClickResult::kNothing);
}

// The tables a copy may sit at, as the configuration functions set them up.
using Configuration = std::function<void(Game&)>;
// Wrapping each configuration function as a std::function lets one case table hold host, client
// and seat setups with their arguments bound.
const Configuration kComputerGame = [](Game& g) { ConfigureComputerGame(g); };
const Configuration kAccountGame = [](Game& g) { ConfigureRatedAccountGame(g); };
Configuration LanHost(int clients) {
    return [clients](Game& g) { ConfigureLanHost(g, clients); };
}
Configuration LanClient(int player, OwnChair own = OwnChair::kPerson) {
    return [player, own](Game& g) { ConfigureLanClient(g, player, own); };
}
Configuration OnlineSeat(int seat) {
    return [seat](Game& g) { ConfigureOnlineSeat(g, seat); };
}

// A tick lets a computer seat act and closes rounds where this copy runs the table; a person's or
// a remote seat's turn waits.
TEST(Driver, WhoTakesTheTickStepBySeatAndRole) {
    struct Case {
        const char* table;
        Configuration configure;
        int turn;
        TickStep expected;
    } cases[] = {
        {"computer", kComputerGame, 2, TickStep::kComputerAction},
        {"computer", kComputerGame, kOwnSeat, TickStep::kNothing},
        {"computer", kComputerGame, kTurnRoundComplete, TickStep::kCloseRound},
        {"computer", kComputerGame, kTurnOneSeatLeft, TickStep::kSettleLastSeat},
        {"computer", kComputerGame, kTurnHandOver, TickStep::kNothing},
        {"LAN host, 1 client", LanHost(1), 1, TickStep::kComputerAction},
        {"LAN host, 2 clients", LanHost(2), 1, TickStep::kNothing},
        {"LAN host, 2 clients", LanHost(2), 3, TickStep::kComputerAction},
        {"LAN host, 3 clients", LanHost(3), 3, TickStep::kNothing},
        {"LAN host, 1 client", LanHost(1), 2, TickStep::kNothing},
        {"LAN host, 3 clients", LanHost(3), kTurnRoundComplete, TickStep::kCloseRound},
        {"LAN client", LanClient(2), 1, TickStep::kNothing},
        {"LAN client", LanClient(2), kTurnRoundComplete, TickStep::kNothing},
        {"LAN client played by the computer", LanClient(3, OwnChair::kComputer), kOwnSeat, TickStep::kComputerAction},
        {"online seat 1", OnlineSeat(1), kTurnOneSeatLeft, TickStep::kSettleLastSeat},
        {"online seat 1", OnlineSeat(1), 1, TickStep::kNothing},
        {"online seat 2", OnlineSeat(2), kTurnRoundComplete, TickStep::kNothing},
    };
    // One clock serves all cases, but each case builds a fresh Game so no configuration carries
    // over.
    SteppingClock clock{1};
    for (const Case& c : cases) {
        Game game{clock};
        c.configure(game);
        // The state is set directly rather than dealt, so NextTickStep is judged only on
        // configuration and turn.
        game.table.TableActive = true;
        game.table.Phase = HandPhase::kBetting;
        game.table.Turn = c.turn;
        SCOPED_TRACE(testing::Message() << c.table << ", turn " << c.turn);
        EXPECT_EQ(NextTickStep(game), c.expected);
        // An inactive table never takes a step, whatever the turn.
        game.table.TableActive = false;
        EXPECT_EQ(NextTickStep(game), TickStep::kNothing);
    }
}

TEST(Driver, ToBeginIsOfferedOnlyToTheCopyThatStartsHands) {
    struct Case {
        const char* table;
        Configuration configure;
        bool mayStart;
    } cases[] = {
        {"computer", kComputerGame, true},      {"rated account", kAccountGame, true},
        {"LAN host", LanHost(2), true},         {"LAN client", LanClient(3), false},
        {"online seat 1", OnlineSeat(1), true}, {"online seat 4", OnlineSeat(4), false},
    };
    SteppingClock clock{5};
    for (const Case& c : cases) {
        Game game{clock};
        c.configure(game);
        Driver driver{game};
        driver.PrepareStartButtons();
        // The caption reads To Begin at every table; only whether it is enabled depends on the
        // role.
        EXPECT_EQ(driver.buttons.startFold.enabled, c.mayStart) << c.table;
        EXPECT_EQ(driver.buttons.startFold.caption, "To Begin");
    }
}

TEST(Driver, AtAnOnlineTableNextGameAsksTheServerInstead) {
    Session s;
    ConfigureOnlineSeat(s.game, 1);
    s.driver.StartSession();
    s.driver.PressStartFold();
    // The guard of 400 bounds the loop in case no one moves the hand forward.
    for (int guard = 0; guard < 400 && s.game.table.Turn != kTurnHandOver; ++guard) {
        if (s.game.table.Turn == kOwnSeat) {
            s.driver.PressCall();
        } else if (s.driver.Tick() == TickStep::kNothing) {
            // When Tick leaves a seat waiting, the test applies a check/call itself so the hand
            // can finish.
            s.game.ApplyAction(kActionCheckCall, false);  // the other online seats, as the server relays them
        }
    }
    ASSERT_EQ(s.game.table.Turn, kTurnHandOver);
    ASSERT_TRUE(s.driver.buttons.startFold.enabled);
    // At an online table the press only asks for a hand, so Turn stays at kTurnHandOver and the
    // counter stays at 1 of 10.
    EXPECT_EQ(s.driver.PressStartFold(), ClickResult::kNextHandRequested);
    EXPECT_EQ(s.game.table.Turn, kTurnHandOver) << "the hand is dealt when the server answers";
    EXPECT_EQ(s.driver.HandCounterHint(), "Game: 1 / 10");
}

TEST(Driver, SpeakingCardsFollowsTheHand) {
    TableState t;
    t.TableActive = true;
    t.Turn = 2;
    t.InHand = {1, 1, 1, 1};
    EXPECT_TRUE(MaySpeakOwnCard(t));
    EXPECT_FALSE(MaySpeakOpponentCard(t, true)) << "during a hand";
    EXPECT_FALSE(MaySpeakBoardCard(t, 1)) << "not dealt";
    // A board card becomes speakable once its text is set.
    t.BoardText[1] = CardTextOfNumber(5);
    EXPECT_TRUE(MaySpeakBoardCard(t, 1));
    t.Turn = kTurnHandOver;
    EXPECT_TRUE(MaySpeakOpponentCard(t, false)) << "after a showdown";
    t.InHand = {0, 1, 0, 0};
    EXPECT_FALSE(MaySpeakOpponentCard(t, false)) << "everybody folded to one seat";
    // With the second argument true, a hand folded to one seat still lets opponent cards be
    // spoken.
    EXPECT_TRUE(MaySpeakOpponentCard(t, true));
    t.TableActive = false;
    EXPECT_FALSE(MaySpeakOwnCard(t));
}

TEST(TypedCode, TogglesOnTheCodeAndAWrongKeyFirstBlocksItForEver) {
    TypedCode code;
    int toggles = 0;
    // The ten keys are the code typed twice; each completed code makes Append return true, and the
    // text is cleared afterwards.
    for (char key : std::string("9417594175")) toggles += code.Append(key);
    EXPECT_EQ(toggles, 2);
    EXPECT_TRUE(code.text().empty());

    TypedCode blocked;
    // A wrong first key means the code is never recognised, and the typed keys stay in the text.
    for (char key : std::string("x94175941759")) EXPECT_FALSE(blocked.Append(key));
    EXPECT_FALSE(blocked.text().empty());
}

TEST(Driver, PublishesEveryButtonChangeAndItsTimer) {
    Session s;
    s.driver.StartSession();
    EXPECT_EQ(s.display.shown, s.driver.buttons) << "the hand set up shows \"To Begin\"";
    EXPECT_EQ(s.display.shown.startFold.caption, "To Begin");
    const int before = s.display.buttonChanges;
    ASSERT_EQ(s.driver.PressStartFold(), ClickResult::kStartedHand);
    EXPECT_GT(s.display.buttonChanges, before);
    EXPECT_EQ(s.display.shown, s.driver.buttons);
    EXPECT_TRUE(s.driver.timerRunning);
}

// The hint under "Game: N / 50" says what the counters count: a returning member's session counts
// from 1 while the club's game counts career hands modulo 50; at an online table both are the
// session's ten.
TEST(Driver, HandProgressHintSaysWhatTheCountersCount) {
    struct Case {
        int careerHands, sessionHands;
        bool online;
        const char* hint;
    } cases[] = {
        {62, 3, false, "Hands this session: 3. Current game: hand 12 of 50."},
        {100, 38, false, "Hands this session: 38. Current game: hand 50 of 50."},
        {1, 1, false, "Hands this session: 1. Current game: hand 1 of 50."},
        {73, 4, true, "Hands this session: 4. Current game: hand 4 of 10."},
    };
    for (const Case& c : cases) {
        SteppingClock clock{1};
        Game game{clock};
        if (c.online) ConfigureOnlineSeat(game, 1);
        game.table.HandNo = c.careerHands;
        game.table.HandsInSession = c.sessionHands;
        // Career 100 gives 100 mod 50 = 0, shown as hand 50; the online case ignores the career
        // count 73 and shows session hand 4 of 10.
        EXPECT_EQ(HandProgressHint(game.table, game.role(), {}), c.hint) << c.careerHands;
    }
}

TEST(Driver, BalanceText) {
    // Positive balances get a plus sign; zero is shown bare.
    EXPECT_EQ(BalanceText(12), "+12");
    EXPECT_EQ(BalanceText(0), "0");
    EXPECT_EQ(BalanceText(-5), "-5");
}

}  // namespace
}  // namespace kavra
