// The server's engine game for one seat: the cards it holds and the order it expects steps in, as a
// copy at that seat has them.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kavra::server
