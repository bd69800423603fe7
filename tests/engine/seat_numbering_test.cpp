// The seat numbering of networked tables: every copy numbers its seats differently, yet deals the
// same cards to the same players, lets the same player act first and splits a pot the same way.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/table_configuration.h"

namespace kavra {
namespace {

TEST(SeatNumbering, SeatingTableForEveryOwnPlayer) {
    // Row: own player; column: player 1..4; value: local seat.
    const int expected[4][4] = {{4, 2, 1, 3}, {2, 4, 3, 1}, {3, 1, 4, 2}, {1, 3, 2, 4}};
    for (int own = 1; own <= 4; ++own) {
        for (int player = 1; player <= 4; ++player) {
            const int seat = expected[own - 1][player - 1];
            EXPECT_EQ(LocalSeatOfPlayer(own, player), seat) << "own " << own << " player " << player;
            EXPECT_EQ(PlayerAtLocalSeat(own, seat), player) << "own " << own << " seat " << seat;
        }
    }
    EXPECT_EQ(LocalSeatOfPlayer(0, 1), 0);
    EXPECT_EQ(LocalSeatOfPlayer(1, 5), 0);
    EXPECT_EQ(PlayerAtLocalSeat(2, 0), 0);
}

// The copy of `ownPlayer` at a LAN table: the host, or a client.
void ConfigureLanCopy(Game& game, int ownPlayer) {
    if (ownPlayer == kHostPlayer) {
        ConfigureLanHost(game, kSeats - 1);
    } else {
        ConfigureLanClient(game, ownPlayer);
    }
}

void Place(Game& game, int seat, const char* cards) {
    std::istringstream in(cards);
    std::string word;
    for (int place = 1; place <= kHoleCards && in >> word; ++place) {
        game.table.HoleText[seat][place] = *ParseCard(word);
        game.table.HoleRank[seat][place] = RankOfText(game.table.HoleText[seat][place]);
    }
}

// Chips by player number after a showdown in which players `tied` hold equal hands and share `pot`.
OneBased<std::int32_t, kSeats> ChipsAfterSplit(int ownPlayer, std::initializer_list<int> tied, std::int32_t pot) {
    // A jack and a ten beside the ace-king-queen board: equal broadway straights.
    const char* holes[kSeats] = {"Jc Td 6h 7h", "Jd Tc 6s 7s", "Jh Th 6c 7c", "Js Ts 6d 7d"};
    SteppingClock clock(1);
    Game game(clock);
    ConfigureLanCopy(game, ownPlayer);
    TableState& t = game.table;
    for (int seat = 1; seat <= kSeats; ++seat) t.InHand[seat] = 0;
    for (int player : tied) {
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        t.InHand[seat] = 1;
        Place(game, seat, holes[player - 1]);
    }
    const char* board[kBoardCards] = {"Ac", "Kd", "Qh", "2s", "3c"};
    for (int place = 1; place <= kBoardCards; ++place) {
        t.BoardText[place] = *ParseCard(board[place - 1]);
        t.BoardRank[place] = RankOfText(t.BoardText[place]);
    }
    t.Street = 5;
    t.Pot = pot;
    game.Showdown();
    OneBased<std::int32_t, kSeats> chips{};
    for (int player = 1; player <= kSeats; ++player) chips[player] = t.Chips[LocalSeatOfPlayer(ownPlayer, player)];
    return chips;
}

TEST(SeatNumbering, SplitPotOddChipsGoByPlayerNumberOnEveryCopy) {
    struct Case {
        std::initializer_list<int> tied;
        std::int32_t pot;
        std::int32_t chips[kSeats];  // by player number
    };
    const Case cases[] = {
        {{2, 3}, 7, {0, 4, 3, 0}},
        {{1, 4}, 9, {5, 0, 0, 4}},
        {{2, 3, 4}, 11, {0, 4, 4, 3}},
        {{1, 2, 3, 4}, 13, {4, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        for (int own = 1; own <= kSeats; ++own) {
            const auto chips = ChipsAfterSplit(own, c.tied, c.pot);
            for (int player = 1; player <= kSeats; ++player) {
                EXPECT_EQ(chips[player], c.chips[player - 1])
                    << "copy of player " << own << ", player " << player << ", pot " << c.pot;
            }
        }
    }
}

TEST(SeatNumbering, EveryCopyLetsTheSamePlayerActFirst) {
    const int firstPlayer[kSeats] = {3, 2, 4, 1};  // for HandsInSession % 4 = 1, 2, 3, 0
    for (int hand = 1; hand <= 8; ++hand) {
        for (int own = 1; own <= kSeats; ++own) {
            SteppingClock clock(1);
            for (const bool online : {false, true}) {
                Game game(clock);
                if (online) {
                    ConfigureOnlineSeat(game, own);
                } else {
                    ConfigureLanCopy(game, own);
                }
                game.NewHand(false, false);
                game.table.HandsInSession = hand;
                game.NewHand(true, false);
                EXPECT_EQ(PlayerAtLocalSeat(own, game.table.FirstToAct), firstPlayer[(hand - 1) % kSeats])
                    << (online ? "online" : "LAN") << " hand " << hand << ", copy of player " << own;
            }
        }
    }
}

// The LAN host deals deck places 1-4 to player 1, 5-8 to player 2 and so on; the table server
// deals them the other way round.
TEST(SeatNumbering, HoleCardsFollowThePlayerNumber) {
    for (int own = 1; own <= kSeats; ++own) {
        const SeatOrders lan = LanSeatOrders(own);
        const SeatOrders online = OnlineSeatOrders(own);
        for (int player = 1; player <= kSeats; ++player) {
            const int seat = LocalSeatOfPlayer(own, player);
            EXPECT_EQ(lan.holeStartOfSeat[seat], 1 + (player - 1) * kHoleCards) << own << " " << player;
            EXPECT_EQ(online.holeStartOfSeat[seat], 1 + (kSeats - player) * kHoleCards) << own << " " << player;
        }
    }
    const SeatOrders local = LocalSeatOrders();
    EXPECT_EQ(local.holeStartOfSeat[kOwnSeat], DealPositions::kOwnSeatFirst);
    EXPECT_EQ(local.firstToActOfHand, (OneBased<int, kSeats>{{1, 2, 3, 4}}));
}

}  // namespace
}  // namespace kavra
