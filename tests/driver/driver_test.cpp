#include <gtest/gtest.h>

#include "engine/driver.h"

namespace kavra {
namespace {

// Notes what the driver publishes, as the table's driver loop takes it.
struct RecordingDisplay : DriverDisplay {
    int buttonChanges = 0;
    DriverButtons shown;
    void ButtonsChanged(const DriverButtons& buttons) override {
        ++buttonChanges;
        shown = buttons;
    }
};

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
    SteppingClock clock{7};
    Game game{clock};
    RecordingDisplay display;
    RecordingSink sink;
    Driver driver{game};
    int computerAction = kActionCheckCall;

    explicit Session(int careerHands = 0) {
        game.player = {"Ann", careerHands, 0};
        game.records = &sink;
        driver.display = &display;
        game.decide = [this](const TableState&, int, Random&) { return computerAction; };
    }
    // Ticks until seat 4 is to act or the hand is over; fails on a tick that does nothing.
    void TickUntilPlayerOrEnd() {
        for (int guard = 0; guard < 200; ++guard) {
            const int turn = game.table.Turn;
            if (turn == kOwnSeat || turn == kTurnHandOver) return;
            ASSERT_NE(driver.Timer1Timer(), TickStep::kNothing) << "stuck at turn " << turn;
        }
        FAIL() << "the hand never came to seat 4 or to its end";
    }
};

TEST(Driver, ButtonsThroughOneHandAndTheNextHand) {
    Session s;
    s.driver.StartSession();
    EXPECT_EQ(s.driver.buttons.button7, (ButtonState{"To Begin", true, true}));
    EXPECT_EQ(s.driver.buttons.button8, (ButtonState{"Check", false, true}));
    EXPECT_EQ(s.driver.buttons.button12, (ButtonState{"Raise $4", false, true}));
    EXPECT_FALSE(s.driver.timerRunning);
    EXPECT_EQ(s.driver.HandCounterHint(), "Game: 1 / 50");

    // Hand 1: seat 1 acts first, seat 4 is the big blind.
    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kStartedHand);
    EXPECT_TRUE(s.driver.timerRunning);
    EXPECT_EQ(s.driver.timerIntervalMs, kDriverSessionIntervalMs);
    EXPECT_EQ(s.driver.buttons.button7, (ButtonState{"Fold", false, true}));
    EXPECT_FALSE(s.driver.buttons.button8.enabled);

    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    // Everybody called the big blind: seat 4 may check or raise to 4, paying 2 more.
    EXPECT_EQ(s.driver.buttons.button7, (ButtonState{"Fold", true, true}));
    EXPECT_EQ(s.driver.buttons.button8, (ButtonState{"Check", true, true}));
    EXPECT_EQ(s.driver.buttons.button12, (ButtonState{"Raise $2", true, true}));
    EXPECT_EQ(s.driver.Button8Click(), ClickResult::kAction);
    EXPECT_FALSE(s.driver.buttons.button7.enabled);

    // The other streets: everybody checks.
    while (s.game.table.Turn != kTurnHandOver) {
        s.TickUntilPlayerOrEnd();
        if (s.game.table.Turn == kOwnSeat) {
            EXPECT_EQ(s.driver.buttons.button8.caption, "Check");
            EXPECT_EQ(s.driver.buttons.button12.caption, "Bet $" + std::to_string(s.game.table.BetUnit));
            s.driver.Button8Click();
        }
    }
    EXPECT_EQ(s.driver.buttons.button7, (ButtonState{"Next game", true, true}));
    EXPECT_EQ(s.driver.buttons.button8, (ButtonState{"Exit to menu", true, true}));
    EXPECT_FALSE(s.driver.buttons.button12.enabled);
    EXPECT_EQ(s.driver.Timer1Timer(), TickStep::kNothing);

    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kNextHand);
    EXPECT_FALSE(s.driver.timerRunning);
    EXPECT_EQ(s.game.table.HandNo, 2);
    EXPECT_EQ(s.driver.buttons.button7.caption, "To Begin");
    EXPECT_EQ(s.driver.HandCounterHint(), "Game: 2 / 50");
}

TEST(Driver, ToBeginTwiceDoesNothingUnlessSeatFourActsThenItFolds) {
    Session s;
    s.driver.StartSession();
    s.driver.Button7Click();
    ASSERT_EQ(s.game.table.Turn, 1);
    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kNothing);
    EXPECT_EQ(s.game.table.Turn, 1);
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kAction);
    EXPECT_EQ(s.game.table.InHand[kOwnSeat], 0);
    EXPECT_EQ(s.driver.Button12Click(), ClickResult::kNothing);
}

TEST(Driver, RaiseButtonAtTheCapShowsZeroAndIsDisabled) {
    Session s;
    s.computerAction = kActionBetRaise;
    s.driver.StartSession();
    s.driver.Button7Click();
    // Seats 1..3 raise to 4, 8, 16 = the cap of 8 small units.
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kOwnSeat);
    ASSERT_EQ(s.game.table.CurBet, kBetCapLevels * kSmallBetUnit);
    EXPECT_EQ(s.driver.buttons.button12, (ButtonState{"Raise $0", false, true}));
    EXPECT_EQ(s.driver.buttons.button8, (ButtonState{"Call $14", true, true}));
}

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
        EXPECT_EQ(b.button8.caption, c.call);
        EXPECT_EQ(b.button12.caption, c.raise);
        EXPECT_EQ(b.button12.enabled, c.raiseEnabled);
    }
}

TEST(Driver, FiftiethCareerHandLeavesOnlyExitAndEndsTheSession) {
    Session s(49);
    s.driver.StartSession();
    s.driver.Button7Click();
    s.TickUntilPlayerOrEnd();
    s.driver.Button7Click();  // fold; the computer seats play the hand out
    s.TickUntilPlayerOrEnd();
    ASSERT_EQ(s.game.table.Turn, kTurnHandOver);
    EXPECT_EQ(s.game.table.HandNo, 50);
    EXPECT_FALSE(s.driver.buttons.button7.enabled);
    EXPECT_TRUE(s.driver.buttons.button8.enabled);
    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kNothing);
    EXPECT_EQ(s.game.table.HandNo, 50);
    EXPECT_EQ(s.driver.Button8Click(), ClickResult::kSessionEnded);
    EXPECT_EQ(s.sink.calls, 1);
    EXPECT_EQ(s.sink.last.handNo, 50);
    EXPECT_FALSE(s.game.table.TableActive);
    EXPECT_FALSE(s.driver.buttons.button12.visible);
    EXPECT_EQ(s.driver.Timer1Timer(), TickStep::kNothing);
    EXPECT_EQ(s.driver.Button8Click(), ClickResult::kNothing);
}

TEST(Driver, WhoTakesTheTickStepByRole) {
    constexpr bool host = true, seat1 = true, no = false;
    struct Case {
        GameKind kind;
        bool lanHost, onlineSeat1;
        int clients;
        int turn;
        TickStep expected;
    } cases[] = {
        {GameKind::kComputer, no, no, 0, 2, TickStep::kComputerAction},
        {GameKind::kComputer, no, no, 0, kOwnSeat, TickStep::kNothing},
        {GameKind::kComputer, no, no, 0, kTurnRoundComplete, TickStep::kCloseRound},
        {GameKind::kComputer, no, no, 0, kTurnOneSeatLeft, TickStep::kSettleLastSeat},
        {GameKind::kComputer, no, no, 0, kTurnHandOver, TickStep::kNothing},
        {GameKind::kLan, host, no, 0, 1, TickStep::kComputerAction},
        {GameKind::kLan, host, no, 1, 1, TickStep::kNothing},
        {GameKind::kLan, host, no, 1, 3, TickStep::kComputerAction},
        {GameKind::kLan, host, no, 2, 3, TickStep::kNothing},
        {GameKind::kLan, host, no, 0, 2, TickStep::kNothing},
        {GameKind::kLan, host, no, 2, kTurnRoundComplete, TickStep::kCloseRound},
        {GameKind::kLan, no, no, 0, 1, TickStep::kNothing},
        {GameKind::kLan, no, no, 0, kTurnRoundComplete, TickStep::kNothing},
        {GameKind::kOnline, no, seat1, 0, kTurnOneSeatLeft, TickStep::kSettleLastSeat},
        {GameKind::kOnline, no, seat1, 0, 1, TickStep::kNothing},
        {GameKind::kOnline, no, no, 0, kTurnRoundComplete, TickStep::kNothing},
    };
    SteppingClock clock{1};
    for (const Case& c : cases) {
        Game game{clock};
        game.settings.kind = c.kind;
        game.settings.lanHost = c.lanHost;
        game.settings.holdsOnlineSeat1 = c.onlineSeat1;
        game.table.TableActive = true;
        game.table.Phase = HandPhase::kBetting;
        game.table.Turn = c.turn;
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " turn " << c.turn);
        EXPECT_EQ(NextTickStep(game, {c.clients}), c.expected);
        game.table.TableActive = false;
        EXPECT_EQ(NextTickStep(game, {c.clients}), TickStep::kNothing);
    }
}

TEST(Driver, ToBeginIsOfferedOnlyToTheCopyThatStartsHands) {
    struct Case {
        GameKind kind;
        bool lanHost, onlineSeat1, mayStart;
    } cases[] = {
        {GameKind::kComputer, false, false, true}, {GameKind::kAccountRated, false, false, true},
        {GameKind::kLan, true, false, true},       {GameKind::kLan, false, false, false},
        {GameKind::kOnline, false, true, true},    {GameKind::kOnline, false, false, false},
    };
    SteppingClock clock{5};
    for (const Case& c : cases) {
        Game game{clock};
        game.settings.kind = c.kind;
        game.settings.lanHost = c.lanHost;
        game.settings.holdsOnlineSeat1 = c.onlineSeat1;
        Driver driver{game};
        driver.PrepareStartButtons();
        EXPECT_EQ(driver.buttons.button7.enabled, c.mayStart) << static_cast<int>(c.kind);
        EXPECT_EQ(driver.buttons.button7.caption, "To Begin");
    }
}

TEST(Driver, AtAnOnlineTableNextGameAsksTheServerInstead) {
    Session s;
    s.game.settings.kind = GameKind::kOnline;
    s.game.settings.holdsOnlineSeat1 = true;
    s.driver.StartSession();
    s.driver.Button7Click();
    for (int guard = 0; guard < 400 && s.game.table.Turn != kTurnHandOver; ++guard) {
        if (s.game.table.Turn == kOwnSeat) {
            s.driver.Button8Click();
        } else if (s.driver.Timer1Timer() == TickStep::kNothing) {
            s.game.ApplyAction(kActionCheckCall, false);  // the other online seats, as the server relays them
        }
    }
    ASSERT_EQ(s.game.table.Turn, kTurnHandOver);
    ASSERT_TRUE(s.driver.buttons.button7.enabled);
    EXPECT_EQ(s.driver.Button7Click(), ClickResult::kNextHandRequested);
    EXPECT_EQ(s.game.table.Turn, kTurnHandOver) << "the hand is dealt when the server answers";
}

TEST(Driver, SpeakingCardsFollowsTheHand) {
    TableState t;
    t.TableActive = true;
    t.Turn = 2;
    t.InHand = {1, 1, 1, 1};
    EXPECT_TRUE(MaySpeakOwnCard(t));
    EXPECT_FALSE(MaySpeakOpponentCard(t, true)) << "during a hand";
    EXPECT_FALSE(MaySpeakBoardCard(t, 1)) << "not dealt";
    t.BoardText[1] = CardTextOfNumber(5);
    EXPECT_TRUE(MaySpeakBoardCard(t, 1));
    t.Turn = kTurnHandOver;
    EXPECT_TRUE(MaySpeakOpponentCard(t, false)) << "after a showdown";
    t.InHand = {0, 1, 0, 0};
    EXPECT_FALSE(MaySpeakOpponentCard(t, false)) << "everybody folded to one seat";
    EXPECT_TRUE(MaySpeakOpponentCard(t, true));
    t.TableActive = false;
    EXPECT_FALSE(MaySpeakOwnCard(t));
}

TEST(TypedCode, TogglesOnTheCodeAndAWrongKeyFirstBlocksItForEver) {
    TypedCode code;
    int toggles = 0;
    for (char key : std::string("9417594175")) toggles += code.Append(key);
    EXPECT_EQ(toggles, 2);
    EXPECT_TRUE(code.text().empty());

    TypedCode blocked;
    for (char key : std::string("x94175941759")) EXPECT_FALSE(blocked.Append(key));
    EXPECT_FALSE(blocked.text().empty());
}

TEST(Driver, PublishesEveryButtonChangeAndItsTimer) {
    Session s;
    s.driver.StartSession();
    EXPECT_EQ(s.display.shown, s.driver.buttons) << "the hand set up shows \"To Begin\"";
    EXPECT_EQ(s.display.shown.button7.caption, "To Begin");
    const int before = s.display.buttonChanges;
    ASSERT_EQ(s.driver.Button7Click(), ClickResult::kStartedHand);
    EXPECT_GT(s.display.buttonChanges, before);
    EXPECT_EQ(s.display.shown, s.driver.buttons);
    EXPECT_TRUE(s.driver.timerRunning);
}

TEST(Driver, BalanceText) {
    EXPECT_EQ(BalanceText(12), "+12");
    EXPECT_EQ(BalanceText(0), "0");
    EXPECT_EQ(BalanceText(-5), "-5");
}

}  // namespace
}  // namespace kavra
