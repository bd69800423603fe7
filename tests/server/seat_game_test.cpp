// The server's engine game for one seat: the cards it holds and the order it expects steps in, as a
// copy at that seat has them.
#include <gtest/gtest.h>

#include "engine/shuffle.h"
#include "server/seat_game.h"
#include "tests/protocol/wire_samples.h"

namespace kavra::server {
namespace {

const std::string& OrderedDeal() { return wire_samples::kOrderedDeal; }

// The server deals deck places 1-4 to online seat 4, 5-8 to seat 3, 9-12 to seat 2, 13-16 to seat 1.
TEST(SeatGame, EachSeatHoldsTheCardsTheDealGivesItsOnlineSeat) {
    const std::string deal = OrderedDeal();
    for (int seat = 1; seat <= 4; ++seat) {
        SeatGame game(seat, SeatGame::Chair::kComputerPlays);
        ASSERT_TRUE(game.Deal(deal));
        ASSERT_TRUE(game.Step('1', 0)) << "seat 1 starts the hand";
        const int first = 1 + (4 - seat) * kHoleCards;
        for (int k = 1; k <= kHoleCards; ++k)
            EXPECT_EQ(game.table().HoleText[kOwnSeat][k], CardTextOfNumber(first + k - 1)) << "seat " << seat;
    }
}

// Every seat's game agrees on who acts; a computer player acts only on its own turn and never takes
// its own action from another seat's frame, while the server's follower of the table takes them all.
TEST(SeatGame, SeatsAgreeOnTheTurnAndActOnlyOnTheirOwn) {
    const std::string deal = OrderedDeal();
    std::vector<std::unique_ptr<SeatGame>> seats;
    SeatGame follower(1, SeatGame::Chair::kFollows);
    ASSERT_TRUE(follower.Deal(deal));
    ASSERT_TRUE(follower.Step('1', 0));
    for (int seat = 1; seat <= 4; ++seat) {
        seats.push_back(std::make_unique<SeatGame>(seat, SeatGame::Chair::kComputerPlays));
        ASSERT_TRUE(seats.back()->Deal(deal));
        EXPECT_EQ(seats.back()->AwaitedSeat(), 1);
        ASSERT_TRUE(seats.back()->Step('1', 0));
    }
    EXPECT_FALSE(seats[0]->Deal("b" + std::string(208, 'x'))) << "not a deck: nothing changes";
    // The first hand opens with seat 3, then 2, 4, 1 around the circle.
    for (const int expected : {3, 2, 4}) {
        EXPECT_EQ(follower.AwaitedSeat(), expected);
        EXPECT_FALSE(follower.Act()) << "a follower never acts";
        for (auto& s : seats) EXPECT_EQ(s->AwaitedSeat(), expected);
        auto& actor = *seats[static_cast<std::size_t>(expected - 1)];
        ASSERT_TRUE(actor.OwnTurn());
        EXPECT_FALSE(actor.Step('2', kActionCheckCall)) << "its own action comes from itself";
        for (auto& s : seats) {
            if (s.get() == &actor) continue;
            EXPECT_FALSE(s->Act());
        }
        const auto step = actor.Act();
        ASSERT_TRUE(step);
        // "h2", the action digit, "0", the seat digit, filled to 50 with the seat digit last.
        const std::string& f = *step;
        ASSERT_EQ(f.size(), 50u);
        EXPECT_EQ(f.substr(0, 2), "h2");
        EXPECT_EQ(f.back(), '0' + expected);
        for (auto& s : seats) {
            if (s.get() == &actor) continue;
            EXPECT_TRUE(s->Step(f[1], f[2] - '0'));
        }
        EXPECT_TRUE(follower.Step(f[1], f[2] - '0'));
    }
    EXPECT_FALSE(seats[1]->Step('3', 0)) << "the round is not complete";
}

// A whole hand of the server's computer player at online seat 2 of a fair table, fed what the
// server sends that seat, while the other seats call every time: the frames it sends.
std::vector<std::string> FairHandOfSeatTwo(const Deck& deck) {
    namespace table = protocol::table;
    SeatGame referee(1, SeatGame::Chair::kFollows);
    SeatGame bot(2, SeatGame::Chair::kComputerPlays, 42);
    EXPECT_TRUE(referee.Deal(table::DealFrame(deck)));
    EXPECT_TRUE(bot.Receive(table::ParseFrame(table::FairHoleFrame(referee.HoleOf(2)))));
    EXPECT_TRUE(referee.Step('1', 0));
    EXPECT_TRUE(bot.Step('1', 0));
    std::vector<std::string> sent;
    for (int steps = 0; steps < 100 && !referee.HandOver(); ++steps) {
        const int turn = referee.table().Turn;
        if (turn == kTurnRoundComplete) {
            const bool showdown = referee.table().Street == kBoardCards;
            const std::string board = table::FairBoardFrame(referee.Board());
            EXPECT_TRUE(referee.Step('3', 0));
            EXPECT_TRUE(
                bot.Receive(table::ParseFrame(showdown ? table::ShownHandsFrame(referee.HandsShown()) : board)));
        } else if (turn == kTurnOneSeatLeft) {
            EXPECT_TRUE(referee.Step('4', 0));
            EXPECT_TRUE(bot.Receive(table::ParseFrame(table::LastSeatFrame())));
        } else if (referee.AwaitedSeat() == 2) {
            const auto frame = bot.Act();
            if (!frame) break;
            sent.push_back(*frame);
            EXPECT_TRUE(referee.Step((*frame)[1], (*frame)[2] - '0'));
        } else {
            EXPECT_TRUE(referee.Step('2', kActionCheckCall));
            EXPECT_TRUE(bot.Step('2', kActionCheckCall));
        }
        // Whatever the others hold, the computer player's seat holds none of it before the end.
        if (bot.table().Turn == kTurnHandOver) continue;
        for (int local = 1; local < kOwnSeat; ++local) {
            for (int place = 1; place <= kHoleCards; ++place)
                EXPECT_FALSE(IsRealCard(bot.table().HoleText[local][place])) << "local seat " << local;
        }
    }
    EXPECT_TRUE(referee.HandOver());
    return sent;
}

// The server's computer players decide from what their seat may see: at a fair table the same own
// cards and board give the same decisions, however the other seats' cards change.
TEST(SeatGame, AComputerPlayerAtAFairTableDecidesFromWhatItsSeatMaySee) {
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        SteppingClock clock(seed);
        Random random(clock);
        Deck deck;
        Shuffle(deck, random);
        // The same deck with every other seat's hole cards swapped for cards nobody gets: online
        // seat 2 holds places 9-12, the board lies at 17-21.
        Deck others = deck;
        int spare = 22;
        for (const int place : {1, 2, 3, 4, 5, 6, 7, 8, 13, 14, 15, 16}) {
            std::swap(others.DeckText[place], others.DeckText[spare]);
            std::swap(others.DeckRank[place], others.DeckRank[spare]);
            ++spare;
        }
        const auto decisions = FairHandOfSeatTwo(deck);
        EXPECT_FALSE(decisions.empty());
        EXPECT_EQ(FairHandOfSeatTwo(others), decisions);
    }
}

}  // namespace
}  // namespace kavra::server
