// Tables that deal fair: the server keeps the deck and tells each seat only what it may see, closes
// the rounds with the board it deals, shows the hands in play and each hand's result, and lets go of
// a copy that would take the whole deck.
#include <set>

#include "server/seat_game.h"
#include "tests/server/table_server_fixture.h"

namespace kavra::server {
namespace {

class FairTableTest : public TableServerTest {};

// The cards whose two bytes stand in `bytes`: a rank letter followed by a suit letter. Nothing else
// the server sends holds a suit letter, so this finds every card a frame carries, whatever its kind.
std::set<int> CardsIn(std::string_view bytes) {
    std::set<int> cards;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        const CardText card{static_cast<unsigned char>(bytes[i]), static_cast<unsigned char>(bytes[i + 1])};
        if (IsRealCard(card)) cards.insert(CardNumberOfText(card));
    }
    return cards;
}

template <std::size_t N>
std::set<int> Numbers(const std::array<CardText, N>& cards) {
    std::set<int> out;
    for (const CardText card : cards)
        if (IsRealCard(card)) out.insert(CardNumberOfText(card));
    return out;
}

std::string Shown(const std::set<int>& cards) {
    std::string out;
    for (const int n : cards) out += AsciiOfCard(CardTextOfNumber(n)) + " ";
    return out;
}

// Reads every byte a seat received, frame by frame, against what each seat's own game holds of
// every hand: the seat's own four cards when the hand is dealt, the board as each round closes,
// at the showdown exactly the hands of the seats still in play, and no card anywhere else.
void ExpectOnlyWhatTheSeatMaySee(const EngineSeat& recorder, const std::vector<std::unique_ptr<EngineSeat>>& seats) {
    const std::string& log = recorder.received();
    ASSERT_EQ(log.size() % table::kFrameLength, 0u) << "a fair table sends only 50-byte frames";
    int hand = -1;
    std::set<int> seen;  // what the seat may see of the hand so far
    std::size_t boardCards = 0;
    for (std::size_t at = 0; at < log.size(); at += table::kFrameLength) {
        const std::string_view frame = std::string_view(log).substr(at, table::kFrameLength);
        const std::set<int> cards = CardsIn(frame);
        SCOPED_TRACE("hand " + std::to_string(hand + 1) + ", frame " + std::string(frame.substr(0, 5)));
        switch (frame.front()) {
            case protocol::kFairHoleLetter: {
                ++hand;
                ASSERT_LT(hand, static_cast<int>(recorder.hands().size()));
                seen = Numbers(recorder.hands()[static_cast<std::size_t>(hand)].own);
                EXPECT_EQ(cards, seen) << "its own four cards";
                boardCards = 0;
                break;
            }
            case protocol::kFairBoardLetter: {
                const BoardCards& board = recorder.hands()[static_cast<std::size_t>(hand)].board;
                boardCards = boardCards == 0 ? 3 : boardCards + 1;
                std::set<int> dealt;
                for (std::size_t place = 0; place < boardCards; ++place) dealt.insert(CardNumberOfText(board[place]));
                EXPECT_EQ(cards, dealt) << "the board dealt so far and nothing more";
                seen.insert(dealt.begin(), dealt.end());
                break;
            }
            case protocol::kShownHandsLetter: {
                // The hands of the seats still in play, every one of them, and no other card.
                std::set<int> inPlay;
                for (const auto& seat : seats) {
                    const EngineSeat::HandSeen& theirs = seat->hands()[static_cast<std::size_t>(hand)];
                    if (!theirs.inAtEnd) continue;
                    const std::set<int> own = Numbers(theirs.own);
                    inPlay.insert(own.begin(), own.end());
                }
                EXPECT_EQ(Shown(cards), Shown(inPlay));
                seen.insert(cards.begin(), cards.end());
                break;
            }
            default:
                EXPECT_TRUE(cards.empty()) << "cards " << Shown(cards) << "in a frame that shows none";
        }
    }
    EXPECT_EQ(hand + 1, static_cast<int>(recorder.hands().size())) << "a deal for every hand";
}

// Four copies of the game play a whole game at a fair table. Every byte seat 2 receives holds no
// card but its own, the board dealt so far and, at a showdown, the hands in play; every copy ends
// each hand with the server's chips, and the server records them.
TEST_F(FairTableTest, AFairTableShowsEachSeatOnlyWhatItMaySee) {
    StartServer({}, TableDeal::kFair);
    SeatAll(4);
    auto seats = JoinWithEngines(4, TableDeal::kFair);
    ASSERT_TRUE(PlayUntil(
        Pointers(seats),
        [&] {
            for (const auto& s : seats)
                if (!s->ended()) return false;
            return true;
        },
        60s));
    const auto chips = seats[0]->ChipsBySeat();
    int showdowns = 0;
    for (const auto& s : seats) {
        EXPECT_EQ(s->handsOver(), 10) << "seat " << s->seat();
        EXPECT_EQ(s->ChipsBySeat(), chips) << "seat " << s->seat();
        EXPECT_EQ(s->resultsDiffering(), 0) << "seat " << s->seat();
        EXPECT_EQ(s->received().find('b'), std::string::npos) << "no deck is ever sent";
    }
    for (const char letter : seats[1]->received()) showdowns += letter == protocol::kShownHandsLetter ? 1 : 0;
    EXPECT_GT(showdowns, 0) << "ten hands of the computer players reach a showdown";
    ExpectOnlyWhatTheSeatMaySee(*seats[1], seats);
    ASSERT_TRUE(WaitFor([&] { return TableFree(4); }));
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(Score(kNicks[s - 1]), chips[static_cast<std::size_t>(s - 1)]) << kNicks[s - 1];
        EXPECT_EQ(Deals(kNicks[s - 1]), 10) << kNicks[s - 1];
    }
}

// The frames of a fair table as a copy receives them, written by hand: the own cards instead of
// the deck, the server's board when the last action completes a round, and the server's own
// settling of the last seat with the hand's result. A seat that would close a round is closed.
TEST_F(FairTableTest, AtAFairTableTheServerDealsTheBoardAndClosesTheRounds) {
    TableServerOptions options;
    options.dealSeed = 3;
    StartServer(options, TableDeal::kFair);
    SeatAll(6);
    std::vector<std::unique_ptr<RawSeat>> seats;
    for (int s = 1; s <= 4; ++s) {
        seats.push_back(std::make_unique<RawSeat>(base_ + 6));
        seats.back()->Send(table::AnnounceFrame(s, SecretOf(6, s), TableDeal::kFair));
    }
    std::set<int> dealt;
    for (auto& s : seats) {
        const table::Frame own = table::ParseFrame(s->Next());
        ASSERT_EQ(own.kind, table::Frame::Kind::kFairHole) << own.raw;
        ASSERT_TRUE(own.hole);
        for (const CardText card : *own.hole) EXPECT_TRUE(dealt.insert(CardNumberOfText(card)).second);
    }
    const auto step = [&](int from, const std::string& text) {
        seats[static_cast<std::size_t>(from - 1)]->Send(OfSeat(text, from));
        for (int s = 1; s <= 4; ++s) {
            if (s == from) continue;
            EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next(), OfSeat(text, from));
        }
    };
    // Hand 1: seat 3 opens, seats 3, 2 and 4 call and seat 1, the big blind, checks: the round is
    // complete, and every seat gets the flop from the server.
    step(1, "h1001");
    for (const int caller : {3, 2, 4, 1}) step(caller, "h220" + std::to_string(caller));
    std::string flop;
    for (auto& s : seats) {
        const std::string frame = s->Next();
        if (flop.empty()) flop = frame;
        EXPECT_EQ(frame, flop) << "every seat gets the same board";
    }
    const table::Frame board = table::ParseFrame(flop);
    ASSERT_EQ(board.kind, table::Frame::Kind::kFairBoard) << flop;
    ASSERT_TRUE(board.board);
    for (std::size_t place = 0; place < 3; ++place)
        EXPECT_TRUE(dealt.insert(CardNumberOfText((*board.board)[place])).second) << "a card of nobody's hand";
    EXPECT_EQ((*board.board)[3], kNoCard);

    // After the flop seat 4, the first after the dealer (seat 2), bets and everyone else folds: the
    // server settles the last seat itself.
    step(4, "h2304");
    for (const int folder : {1, 3, 2}) step(folder, "h210" + std::to_string(folder));
    for (auto& s : seats) EXPECT_EQ(s->Next(), frames::kLastSeatByServer);
    // Seat 4 takes the first round's 8 chips and its own bet back.
    const HandResult expected{{-2, -2, -2, 6}, {false, false, false, true}};
    for (auto& s : seats) EXPECT_EQ(s->Next(), table::HandResultFrame(expected));

    // The next hand: seat 1 closing a round at a fair table is out of step, and leaves.
    seats[0]->Send(OfSeat("bnext", 1));
    for (auto& s : seats) EXPECT_EQ(table::ParseFrame(s->Next()).kind, table::Frame::Kind::kFairHole);
    step(1, "h1001");
    seats[0]->Send(OfSeat("h3001", 1));
    for (int s = 2; s <= 4; ++s) EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next(), table::LeftFrame(1));
    ASSERT_TRUE(WaitFor([&] { return TableFree(6); }));
    EXPECT_EQ(Score("Dan"), 6) << "the first hand counts";
}

// A copy that did not say it can play a fair table is told so and let go before any card; a copy
// that can is dealt the whole deck at a classic table, as every copy there.
TEST_F(FairTableTest, AnOlderCopyIsToldTheTableDealsFairAndLetGo) {
    TableServerOptions options;
    options.firstClassicTable = options.lastClassicTable = 2;
    StartServer(options, TableDeal::kFair);
    Take(1, 1, "Eve", SecretOf(1, 1));
    RawSeat older(base_ + 1);
    older.Send(Announce(1, 1));
    EXPECT_EQ(older.Next(), frames::kFairOnly);
    EXPECT_TRUE(older.ClosedByServer());
    EXPECT_FALSE(TableFree(1)) << "the seat is the lobby's to free";

    SeatAll(2);
    std::vector<std::unique_ptr<RawSeat>> seats;
    for (int s = 1; s <= 4; ++s) {
        seats.push_back(std::make_unique<RawSeat>(base_ + 2));
        seats.back()->Send(table::AnnounceFrame(s, SecretOf(2, s), TableDeal::kFair));
    }
    for (auto& s : seats) EXPECT_TRUE(IsDeal(s->Next())) << "a classic table deals every copy the deck";
}

// The server's computer players at a fair table are dealt only their own cards, like any seat, and
// the game runs to its end beside one copy of the game.
TEST_F(FairTableTest, ComputerPlayersAtAFairTablePlayAWholeGame) {
    TableServerOptions options;
    options.botsAfter = 50ms;
    options.botPause = 0ms;
    options.hands = 4;
    StartServer(options, TableDeal::kFair);
    Take(3, 1, "Ann", SecretOf(3, 1));
    EngineSeat person(base_ + 3, 1, SecretOf(3, 1), 7, TableDeal::kFair);
    ASSERT_TRUE(PlayUntil(
        {&person}, [&] { return person.ended(); }, 30s));
    EXPECT_EQ(person.handsOver(), 4);
    EXPECT_EQ(person.resultsDiffering(), 0);
    ASSERT_TRUE(WaitFor([&] { return Deals("Ann") == 4; }));
    EXPECT_EQ(Score("Ann"), person.ChipsBySeat()[0]);
}

// The same seed deals a fair table the same cards again: each seat's own cards, deal for deal.
TEST_F(FairTableTest, ADealSeedDealsAFairTableTheSameCardsAgain) {
    std::vector<std::string> firstDeals;
    for (const std::uint64_t seed : {8u, 8u, 9u}) {
        TableServerOptions options;
        options.dealSeed = seed;
        StartServer(options, TableDeal::kFair);
        SeatAll(2);
        std::vector<std::unique_ptr<RawSeat>> seats;
        for (int s = 1; s <= 4; ++s) {
            seats.push_back(std::make_unique<RawSeat>(base_ + 2));
            seats.back()->Send(table::AnnounceFrame(s, SecretOf(2, s), TableDeal::kFair));
        }
        std::string deal;
        for (auto& s : seats) deal += s->Next();
        firstDeals.push_back(deal);
        seats.clear();
        server_.reset();
    }
    EXPECT_EQ(firstDeals[0], firstDeals[1]);
    EXPECT_NE(firstDeals[0], firstDeals[2]);
}

}  // namespace
}  // namespace kavra::server
