// A LAN table seen from each of its four copies: the same pot ends with the same chips everywhere.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/game.h"
#include "net/lan/lan_seating.h"

namespace kavra::lan {
namespace {

// Fills the seat's hole places 1 to kHoleCards from space-separated card words, stopping early
// when the words run out. Each word must parse, because the parse result is dereferenced
// unchecked. The rank is taken from the stored text, so the two arrays agree.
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
    ConfigureLanGame(game, ownPlayer);
    TableState& t = game.table;
    // Every seat leaves the hand first, so only the tied players reach the showdown and share the
    // pot.
    for (int seat = 1; seat <= kSeats; ++seat) t.InHand[seat] = 0;
    for (int player : tied) {
        // Hole cards are chosen by player number and placed at that player's local seat, so each
        // copy gives every player the same cards however it numbers its own seats.
        const int seat = LocalSeatOfPlayer(ownPlayer, player);
        t.InHand[seat] = 1;
        Place(game, seat, holes[player - 1]);
    }
    // With any jack and ten, this board makes the ace-high straight and the low cards stay out of
    // it, so every tied hand is exactly equal.
    const char* board[kBoardCards] = {"Ac", "Kd", "Qh", "2s", "3c"};
    for (int place = 1; place <= kBoardCards; ++place) {
        t.BoardText[place] = *ParseCard(board[place - 1]);
        t.BoardRank[place] = RankOfText(t.BoardText[place]);
    }
    t.Street = 5;
    t.Pot = pot;
    game.Showdown();
    OneBased<std::int32_t, kSeats> chips{};
    // Local seats are turned back into player numbers, so results from different copies compare
    // entry by entry.
    for (int player = 1; player <= kSeats; ++player) chips[player] = t.Chips[LocalSeatOfPlayer(ownPlayer, player)];
    return chips;
}

TEST(LanTable, SplitPotOddChipsGoByPlayerNumberOnEveryCopy) {
    struct Case {
        std::initializer_list<int> tied;
        std::int32_t pot;
        std::int32_t chips[kSeats];  // by player number
    };
    // Each tied player gets the pot divided by the tied count, and the remainder goes one chip
    // each to the lowest player numbers. For example, pot 11 among players 2, 3 and 4 is 3 each
    // plus 2 odd chips, so players 2 and 3 end with 4 and player 4 with 3.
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

TEST(LanTable, EveryCopyLetsTheSamePlayerActFirst) {
    const int firstPlayer[kSeats] = {3, 2, 4, 1};  // for HandsInSession % 4 = 1, 2, 3, 0
    for (int hand = 1; hand <= 8; ++hand) {
        for (int own = 1; own <= kSeats; ++own) {
            SteppingClock clock(1);
            Game game(clock);
            ConfigureLanGame(game, own);
            // HandsInSession is set between two deals, so the second deal's first actor depends on
            // `hand`. For hand 5, (5 - 1) % 4 = 0 and player 3 acts first, as in hand 1.
            game.NewHand(false, false);
            game.table.HandsInSession = hand;
            game.NewHand(true, false);
            // FirstToAct is a local seat, so it is turned into a player number before all copies
            // are compared.
            EXPECT_EQ(PlayerAtLocalSeat(own, game.table.FirstToAct), firstPlayer[(hand - 1) % kSeats])
                << "hand " << hand << ", copy of player " << own;
        }
    }
}

}  // namespace
}  // namespace kavra::lan
