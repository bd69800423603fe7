#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "engine/game.h"
#include "engine/simulation.h"
#include "recording_observer.h"

namespace kavra {
namespace {

// Every seat holds a jack and a ten beside the ace-king-queen board: four equal broadway straights.
const char* kTiedHoles[4] = {"Jc Td 6h 7h", "Jd Tc 6s 7s", "Jh Th 6c 7c", "Js Ts 6d 7d"};
const char* kBoard = "Ac Kd Qh 2s 3c";

void Place(OneBased<CardText, 4>& text, OneBased<std::uint8_t, 4>& rank, const char* cards) {
    std::istringstream in(cards);
    std::string word;
    for (int i = 1; i <= 4 && in >> word; ++i) {
        text[i] = *ParseCard(word);
        rank[i] = RankOfText(text[i]);
    }
}

struct ShowdownTable {
    SteppingClock clock{5};
    Game game{clock};
    test::RecordingObserver view;

    // Seats listed in `inHand` hold their cards; the others have folded.
    ShowdownTable(std::initializer_list<int> inHand, std::int32_t pot, const char* const holes[4] = kTiedHoles) {
        game.observer = &view;
        game.controls = &view;
        TableState& t = game.table;
        for (int seat = 1; seat <= 4; ++seat) {
            t.InHand[seat] = 0;
            t.HoleText[seat].fill(kNoCard);
            t.HoleRank[seat].fill(kNoCardRank);
        }
        for (int seat : inHand) {
            t.InHand[seat] = 1;
            Place(t.HoleText[seat], t.HoleRank[seat], holes[seat - 1]);
        }
        std::istringstream in(kBoard);
        std::string word;
        for (int place = 1; place <= 5 && in >> word; ++place) {
            t.BoardText[place] = *ParseCard(word);
            t.BoardRank[place] = RankOfText(t.BoardText[place]);
        }
        t.Street = 5;
        t.Pot = pot;
    }
};

TEST(Showdown, PotDivisionGivesTheRemainderToTheLowestSeats) {
    struct Case {
        std::initializer_list<int> winners;
        std::int32_t pot;
        std::int32_t shares[4];
    } cases[] = {
        {{1, 3}, 25, {13, 0, 12, 0}},     {{2, 4}, 25, {0, 13, 0, 12}},  {{1, 2, 3}, 20, {7, 7, 6, 0}},
        {{1, 2, 3}, 21, {7, 7, 7, 0}},    {{2, 3, 4}, 22, {0, 8, 7, 7}}, {{1, 2, 3, 4}, 30, {8, 8, 7, 7}},
        {{1, 2, 3, 4}, 32, {8, 8, 8, 8}}, {{3}, 17, {0, 0, 17, 0}},
    };
    for (const Case& c : cases) {
        ShowdownTable s(c.winners, c.pot);
        s.game.Showdown();
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(s.game.table.Chips[seat], c.shares[seat - 1]) << "pot " << c.pot << " seat " << seat;
        EXPECT_EQ(s.game.table.Pot, 0);
        EXPECT_EQ(s.game.resultName, "Straight");
    }
}

TEST(Showdown, BestHandWinsAndIsHighlighted) {
    const char* holes[4] = {"Jc Td 6h 7h", "2d 2c 9s 9d", "Kh Kc 7d 6d", "Ah Ad 8c 8d"};
    ShowdownTable s({1, 2, 3, 4}, 40, holes);
    s.game.Showdown();
    const TableState& t = s.game.table;
    // Seat 4: A A + A K Q is three aces; seat 3: K K + A K Q three kings; seat 1 a straight wins.
    EXPECT_TRUE(s.game.winners[1]);
    EXPECT_FALSE(s.game.winners[4]);
    EXPECT_EQ(t.Chips[1], 40);
    EXPECT_TRUE(t.HoleMark[1][1] && t.HoleMark[1][2]);
    EXPECT_FALSE(t.HoleMark[1][3] || t.HoleMark[4][1]);
    EXPECT_TRUE(t.BoardMark[1] && t.BoardMark[2] && t.BoardMark[3]);
    EXPECT_FALSE(t.BoardMark[4] || t.BoardMark[5]);
    EXPECT_TRUE(s.view.Saw("speech 1 Straight red"));
    EXPECT_TRUE(s.view.Saw("fly 40 to 1"));
    EXPECT_EQ(s.view.sounds.back(), "WKoBadX");
}

TEST(Showdown, OwnSeatSoundsOnlyWhenItTookPart) {
    {
        ShowdownTable s({1, 4}, 10);
        s.game.Showdown();
        EXPECT_EQ(s.view.sounds.back(), "WKoGutX");
    }
    {
        ShowdownTable s({1, 2, 3}, 10);
        s.game.Showdown();
        for (const auto& sound : s.view.sounds) EXPECT_TRUE(sound != "WKoGutX" && sound != "WKoBadX");
    }
}

TEST(Showdown, AFoldedSeatNeverWins) {
    const char* holes[4] = {"Jc Td 6h 7h", "2d 2c 9s 9d", "Kh Kc 7d 6d", "Ah Ad 8c 8d"};
    ShowdownTable s({2, 3, 4}, 12, holes);  // seat 1 with the straight has folded
    s.game.Showdown();
    EXPECT_EQ(s.game.table.Chips[1], 0);
    EXPECT_EQ(s.game.table.Chips[4], 12) << "three aces beat three kings";
}

TEST(Showdown, LastSeatShowsCardsOnlyWhenAllowed) {
    struct Case {
        int seat;
        bool openCardsAtEnd;
        bool faceUp;
    } cases[] = {{2, false, false}, {2, true, true}, {4, false, true}};
    for (const Case& c : cases) {
        ShowdownTable s({c.seat}, 9);
        s.game.settings.openCardsAtEnd = c.openCardsAtEnd;
        s.game.AwardToLastSeat(c.seat);
        EXPECT_EQ(s.game.table.FaceUp[c.seat], c.faceUp) << c.seat;
        EXPECT_EQ(s.game.table.Chips[c.seat], 9);
        EXPECT_EQ(s.game.table.Pot, 0);
    }
}

// The pot that goes to the last seat leaves the table: its amount and stack are redrawn empty before
// the chips fly, as when one winner takes it at a showdown.
TEST(Showdown, ThePotIsDrawnEmptyBeforeItFliesToItsWinner) {
    const char* holes[4] = {"Jc Td 6h 7h", "2d 2c 9s 9d", "Kh Kc 7d 6d", "Ah Ad 8c 8d"};  // seat 4 wins alone
    for (bool showdown : {false, true}) {
        ShowdownTable s(showdown ? std::initializer_list<int>{2, 3, 4} : std::initializer_list<int>{2}, 9, holes);
        s.view.table = &s.game.table;
        if (showdown) s.game.Showdown();
        else s.game.AwardToLastSeat(2);
        const auto& e = s.view.events;
        const auto fly = std::find_if(e.begin(), e.end(), [](const std::string& x) { return x.rfind("fly ", 0) == 0; });
        ASSERT_NE(fly, e.end()) << showdown;
        ASSERT_NE(fly, e.begin());
        EXPECT_EQ(*(fly - 1), "bets pot 0") << showdown;
    }
}

TEST(Showdown, EndSessionHandsTheResultToTheRecords) {
    struct Sink : RecordsSink {
        SessionResult got;
        int calls = 0;
        void RecordSessionEnd(const SessionResult& r) override {
            got = r;
            ++calls;
        }
    } sink;
    ShowdownTable s({4}, 0);
    s.game.records = &sink;
    s.game.table.Chips[4] = -7;
    s.game.table.HandsInSession = 12;
    s.game.table.HandNo = 62;
    s.game.table.Score = 30;
    s.game.table.ScoreAtHandEnd = 23;
    s.game.table.SeatName[4] = "Ann";
    s.game.EndSession();
    ASSERT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.got.chips, -7);
    EXPECT_EQ(sink.got.handsInSession, 12);
    EXPECT_EQ(sink.got.handNo, 62);
    EXPECT_EQ(sink.got.scoreAtHandEnd, 23);
    EXPECT_EQ(sink.got.playerName, "Ann");
}

// A long seeded session: after every step the table is consistent, after every hand the chips sum to 0.
TEST(Simulation, LongSessionStaysConsistent) {
    SimulationOptions options;
    options.hands = 1500;
    options.seed = 2024;
    int hands = 0;
    options.afterStep = [&](const Game& game) {
        const std::string faults = CheckTableConsistency(game);
        ASSERT_TRUE(faults.empty()) << faults;
        if (game.table.Turn == kTurnHandOver) ++hands;
    };
    std::ostringstream out;
    RunSimulation(options, out);
    EXPECT_EQ(hands, 1500);
}

TEST(Simulation, SameSeedSameBytes) {
    SimulationOptions options;
    options.hands = 60;
    options.seed = 99;
    std::ostringstream a, b, c;
    const auto sa = RunSimulation(options, a);
    const auto sb = RunSimulation(options, b);
    options.seed = 100;
    const auto sc = RunSimulation(options, c);
    EXPECT_EQ(a.str(), b.str());
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
}

// The engine's signature: a change of rules, shuffle, generator or computer player moves it. When a
// change is meant to alter play, update the number in the same commit and say why.
TEST(Simulation, SignatureIsPinned) {
    SimulationOptions options;
    options.hands = 60;
    options.seed = 99;
    std::ostringstream out;
    EXPECT_EQ(RunSimulation(options, out), 14812808699561878264ull);
}

}  // namespace
}  // namespace kavra
