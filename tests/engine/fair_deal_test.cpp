// A copy at a table that deals fair: it plays whole hands knowing only its own cards, the board as
// it is dealt and the hands shown; it takes nothing the dealer could not have sent; it agrees with
// the dealer's result, and takes the dealer's when they differ.
#include <gtest/gtest.h>

#include "engine/fair_deal.h"
#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/shuffle.h"
#include "engine/table_configuration.h"
#include "fair_table.h"

namespace kavra {
namespace {

Deck SeededDeck(std::uint64_t seed) {
    SteppingClock clock(seed);
    Random random(clock);
    Deck deck;
    Shuffle(deck, random);
    return deck;
}

CardText Card(const char* ascii) { return *ParseCard(ascii); }

HoleCards Hole(const char* a, const char* b, const char* c, const char* d) {
    return {Card(a), Card(b), Card(c), Card(d)};
}

BoardCards Board(std::initializer_list<const char*> dealt) {
    BoardCards board;
    board.fill(kNoCard);
    std::size_t i = 0;
    for (const char* card : dealt) board[i++] = Card(card);
    return board;
}

TEST(FairTable, FourCopiesPlayWholeGamesSeeingOnlyWhatTheirPlayerMay) {
    // The computer players' own decisions, so hands reach every street, showdowns and early ends.
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        test::FairTable table;
        for (int hand = 1; hand <= 10; ++hand) {
            ASSERT_TRUE(table.PlayHand(SeededDeck(seed * 100 + static_cast<std::uint64_t>(hand))))
                << "hand " << hand << ": " << table.fault();
            const HandResult dealer = ResultOfHand(table.dealer(), kHostPlayer);
            for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(ResultOfHand(table.game(seat), seat), dealer);
        }
    }
}

TEST(FairTable, ShowdownsShowTheHandsInPlayAndRateThemAsTheDealerDoes) {
    // Everybody calls: every hand goes to the showdown with all four hands shown.
    test::FairTable table([](const TableState&, int) { return kActionCheckCall; });
    for (int hand = 1; hand <= 6; ++hand)
        ASSERT_TRUE(table.PlayHand(SeededDeck(40 + static_cast<std::uint64_t>(hand)))) << table.fault();
    EXPECT_EQ(table.showdowns(), 6);
    for (int seat = 1; seat <= kSeats; ++seat) {
        EXPECT_EQ(table.game(seat).resultName, table.dealer().resultName);
        for (int local = 1; local <= kSeats; ++local)
            EXPECT_TRUE(IsKnownHand(table.game(seat).table.HoleText[local])) << "every hand was shown";
    }
}

TEST(FairTable, AFoldedSeatShowsNothingAtTheShowdown) {
    // Seat 2 folds every hand at its first turn; the others call down.
    test::FairTable table([](const TableState&, int seat) { return seat == 2 ? kActionFold : kActionCheckCall; });
    ASSERT_TRUE(table.PlayHand(SeededDeck(77))) << table.fault();
    EXPECT_EQ(table.showdowns(), 1);
    for (int seat = 1; seat <= kSeats; ++seat) {
        const TableState& t = table.game(seat).table;
        const int folded = LocalSeatOfPlayer(seat, 2);
        for (int place = 1; place <= kHoleCards; ++place) EXPECT_EQ(t.HoleText[folded][place], kNoCard);
    }
}

// One copy at seat 3 of a fair table, standing where the first betting round has just completed.
struct RoundEnd {
    SteppingClock clock{3};
    Game game{clock};
    RoundEnd() {
        ConfigureOnlineSeat(game, 3, OwnChair::kComputer, TableDeal::kFair);
        DecideComputerSeatsBy(game, [](const TableState&, int, Random&) { return kActionCheckCall; });
        EXPECT_TRUE(ApplyFairDeal(game, Hole("As", "Kd", "7c", "2h"), false));
        game.StartHand();
        // Seats act 1, 2, 3(own), 4 in local numbers until the round completes.
        while (game.table.Turn >= 1 && game.table.Turn <= kSeats) {
            if (game.table.Turn == kOwnSeat) {
                game.ApplyAction(kActionComputer, false);
            } else {
                ApplyReceivedStep(game, TableStep::kAction, kActionCheckCall);
            }
        }
        EXPECT_EQ(game.table.Turn, kTurnRoundComplete);
    }
};

TEST(FairDeal, TheOwnCardsAloneAreKnownUntilTheBoard) {
    RoundEnd r;
    const TableState& t = r.game.table;
    for (int seat = 1; seat < kOwnSeat; ++seat)
        for (int place = 1; place <= kHoleCards; ++place) EXPECT_EQ(t.HoleText[seat][place], kHiddenCard);
    EXPECT_EQ(t.HoleText[kOwnSeat][1], Card("As"));
    EXPECT_TRUE(CheckTableConsistency(r.game).empty());
    // Nothing of the deck but the own four cards.
    int known = 0;
    for (int place = 1; place <= kDeckSize; ++place) known += IsRealCard(r.game.deck.DeckText[place]) ? 1 : 0;
    EXPECT_EQ(known, kHoleCards);
}

TEST(FairDeal, ABoardIsTakenOnlyAsTheDealerCouldSendIt) {
    struct Case {
        const char* what;
        BoardCards board;
        bool taken;
    } cases[] = {
        {"the flop", Board({"Qh", "Jh", "Th"}), true},
        {"two cards", Board({"Qh", "Jh"}), false},
        {"the turn already", Board({"Qh", "Jh", "Th", "9h"}), false},
        {"a card the copy holds", Board({"Qh", "Jh", "As"}), false},
        {"a card twice", Board({"Qh", "Qh", "Th"}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoundEnd r;
        EXPECT_EQ(ApplyFairBoard(r.game, c.board), c.taken);
        EXPECT_EQ(r.game.table.Street, c.taken ? 3 : 0) << "a refused board changes nothing";
    }
    // After the flop the turn must keep the flop.
    RoundEnd r;
    ASSERT_TRUE(ApplyFairBoard(r.game, Board({"Qh", "Jh", "Th"})));
    EXPECT_FALSE(ApplyFairBoard(r.game, Board({"Qh", "Jh", "Th", "9h"}))) << "not at the round's end yet";
}

TEST(FairDeal, ShownHandsMustShowEverySeatInPlayAndNothingSeenElsewhere) {
    const auto river = [](RoundEnd& r) {
        for (const auto& board :
             {Board({"Qh", "Jh", "Th"}), Board({"Qh", "Jh", "Th", "9s"}), Board({"Qh", "Jh", "Th", "9s", "3d"})}) {
            ASSERT_TRUE(ApplyFairBoard(r.game, board));
            while (r.game.table.Turn >= 1 && r.game.table.Turn <= kSeats) {
                if (r.game.table.Turn == kOwnSeat) {
                    r.game.ApplyAction(kActionComputer, false);
                } else {
                    ApplyReceivedStep(r.game, TableStep::kAction, kActionCheckCall);
                }
            }
        }
        ASSERT_EQ(r.game.table.Turn, kTurnRoundComplete);
        ASSERT_EQ(r.game.table.Street, kBoardCards);
    };
    // Players 1..4; this copy is player 3 and holds As Kd 7c 2h.
    const HandsByPlayer good{Hole("2c", "3c", "4c", "5c"), Hole("6d", "7d", "8d", "9d"), Hole("As", "Kd", "7c", "2h"),
                             Hole("Ks", "Qs", "Js", "Ts")};
    {
        RoundEnd r;
        river(r);
        HandsByPlayer missing = good;
        missing[3].fill(kNoCard);
        EXPECT_FALSE(ApplyShownHands(r.game, 3, missing)) << "player 4 is in the hand";
        HandsByPlayer boardCard = good;
        boardCard[0][0] = Card("Qh");
        EXPECT_FALSE(ApplyShownHands(r.game, 3, boardCard)) << "a board card in a hand";
        HandsByPlayer ownCard = good;
        ownCard[1][0] = Card("As");
        EXPECT_FALSE(ApplyShownHands(r.game, 3, ownCard)) << "the own ace in another hand";
        EXPECT_EQ(r.game.table.Turn, kTurnRoundComplete) << "a refused showing changes nothing";
        ASSERT_TRUE(ApplyShownHands(r.game, 3, good));
        EXPECT_EQ(r.game.table.Turn, kTurnHandOver);
        // The shown hands are rated: the own As Kd with Qh Jh Th is the best straight on this board
        // (player 4 makes a king-high one, player 2 a queen-high one).
        for (int seat = 1; seat <= kSeats; ++seat) EXPECT_EQ(r.game.winners[seat], seat == kOwnSeat) << seat;
    }
}

TEST(FairDeal, TheDealersResultStandsAndADifferenceIsReported) {
    test::FairTable table([](const TableState&, int) { return kActionCheckCall; });
    ASSERT_TRUE(table.PlayHand(SeededDeck(9))) << table.fault();
    Game& copy = table.game(2);
    const HandResult agreed = ResultOfHand(copy, 2);
    EXPECT_FALSE(TakeDealerResult(copy, 2, agreed).has_value());

    HandResult other = agreed;
    other.chips = {10, -2, -4, -4};
    other.winners = {true, false, false, false};
    const auto own = TakeDealerResult(copy, 2, other);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(*own, agreed);
    EXPECT_EQ(ResultOfHand(copy, 2), other) << "the copy now holds the dealer's chips";
    EXPECT_EQ(copy.table.ChipsAtHandEnd, copy.table.Chips[kOwnSeat]);
    EXPECT_EQ(ChipsText(other), "10 -2 -4 -4");
}

TEST(FairDeal, AHandNobodyShowedIsNeverRated) {
    // A seat in the hand whose cards are hidden cannot win: hidden cards are no cards.
    SteppingClock clock(1);
    Game game(clock);
    game.table.TableActive = true;
    game.table.InHand.fill(1);
    for (int seat = 1; seat <= kSeats; ++seat) {
        game.table.HoleText[seat].fill(kHiddenCard);
        game.table.HoleRank[seat].fill(kUnknownRank);
    }
    const HoleCards own = Hole("As", "Ad", "Kc", "Kh");
    for (int place = 1; place <= kHoleCards; ++place) {
        game.table.HoleText[kOwnSeat][place] = own[static_cast<std::size_t>(place - 1)];
        game.table.HoleRank[kOwnSeat][place] = RankOfText(own[static_cast<std::size_t>(place - 1)]);
    }
    const BoardCards board = Board({"2c", "7d", "9s", "Jh", "3h"});
    for (int place = 1; place <= kBoardCards; ++place) {
        game.table.BoardText[place] = board[static_cast<std::size_t>(place - 1)];
        game.table.BoardRank[place] = RankOfText(board[static_cast<std::size_t>(place - 1)]);
    }
    game.table.Pot = 12;
    game.Showdown();
    for (int seat = 1; seat < kOwnSeat; ++seat) EXPECT_FALSE(game.winners[seat]);
    EXPECT_TRUE(game.winners[kOwnSeat]);
    EXPECT_EQ(game.table.Chips[kOwnSeat], 12);
}

}  // namespace
}  // namespace kavra
