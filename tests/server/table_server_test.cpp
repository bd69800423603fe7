// The table server on loopback with raw sockets as the four seats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <set>
#include <thread>

#include "server/table_server.h"
#include "tests/protocol/wire_samples.h"
#include "tests/server/raw_seat.h"
#include "tests/server/test_store.h"

namespace kavra::server {
namespace {

using test_support::RawSeat;
using wire_samples::IsDeal;
using wire_samples::table::OfSeat;
namespace frames = wire_samples::table;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class TableServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-tables-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        database_ = std::make_unique<testing::TestDatabase>(dir_);
        store_ = database_->Open();
        for (const char* nick : {"Ann", "Bob", "Cid", "Dan"}) {
            Account a;
            a.nick = nick, a.passwordHash = "x";
            ASSERT_TRUE(store_->CreateAccount(a));
        }
    }
    void StartServer(TableServerOptions options = {}) {
        options.stallLimit = std::min(options.stallLimit, std::chrono::milliseconds(5000));
        for (int attempt = 0; attempt < 20; ++attempt) {
            options.basePort = 20000 + static_cast<int>((::getpid() * 37 + attempt * 211) % 30000);
            server_ = std::make_unique<TableServer>(*store_, options);
            if (server_->Start()) {
                base_ = options.basePort;
                return;
            }
        }
        FAIL() << "no free ports";
    }
    void TearDown() override {
        server_.reset();
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    void SeatAll(int table) {
        const char* nicks[] = {"Ann", "Bob", "Cid", "Dan"};
        for (int s = 1; s <= 4; ++s) {
            TourSeat seat;
            seat.table = table, seat.seat = s, seat.nick = nicks[s - 1];
            ASSERT_EQ(store_->TakeTourSeat(seat), SeatResult::Done);
        }
    }
    // Four seats connected and announced at `table`; each has received the first deal.
    std::vector<std::unique_ptr<RawSeat>> Join(int table, std::string* deal = nullptr) {
        std::vector<std::unique_ptr<RawSeat>> seats;
        for (int s = 1; s <= 4; ++s) {
            seats.push_back(std::make_unique<RawSeat>(base_ + table));
            EXPECT_TRUE(seats.back()->connected());
            seats.back()->Send(OfSeat("connect" + std::to_string(s), s));
        }
        std::string first;
        for (auto& s : seats) {
            const std::string d = s->Next();
            EXPECT_TRUE(IsDeal(d)) << "a full table is dealt to";
            if (first.empty()) first = d;
            EXPECT_EQ(d, first) << "every seat gets the same deal";
        }
        if (deal) *deal = first;
        return seats;
    }
    bool TableFree(int table) {
        for (const auto& s : store_->TourSeats())
            if (s.table == table) return false;
        return true;
    }

    fs::path dir_;
    std::unique_ptr<testing::TestDatabase> database_;
    std::unique_ptr<ServiceStore> store_;
    std::unique_ptr<TableServer> server_;
    int base_ = 0;
};

TEST_F(TableServerTest, AWholeGameIsDealtRelayedEndedAndRecorded) {
    TableServerOptions options;
    options.hands = 3;
    StartServer(options);
    SeatAll(2);
    std::string deal;
    auto seats = Join(2, &deal);
    EXPECT_FALSE(store_->ClearTourSeat(2, 1)) << "the lobby cannot free a table in play";

    // A step is relayed to the other three with the sender's seat: seat 1 starts the hand, and
    // seat 3 opens the betting (the circle runs 1, 3, 2, 4).
    for (const auto& [from, text] : {std::pair<int, std::string>{1, "h1001"}, {3, "h2203"}}) {
        seats[static_cast<std::size_t>(from - 1)]->Send(OfSeat(text, from));
        for (int s = 1; s <= 4; ++s) {
            if (s == from) continue;
            const std::string f = seats[static_cast<std::size_t>(s - 1)]->Next();
            EXPECT_EQ(f.substr(0, 5), text);
            EXPECT_EQ(f.back(), static_cast<char>('0' + from));
        }
    }
    // Hostile frames reach nobody: an action out of turn (seat 2 is next, not seat 4), one for
    // another seat's digit, a round closed by seat 3, a next deal from seat 3. Chat goes through.
    seats[3]->Send(OfSeat("h2204", 4));
    seats[2]->Send(OfSeat("h2103", 4));
    seats[2]->Send(OfSeat("h3003", 3));
    seats[2]->Send(OfSeat("bnext", 3));
    seats[3]->Send(OfSeat("shello", 4));
    for (int s : {0, 1, 2}) {
        const std::string f = seats[static_cast<std::size_t>(s)]->Next();
        EXPECT_EQ(f.substr(0, 6), "shello");
        EXPECT_EQ(f.back(), '4');
    }
    // The seat whose turn it is still acts.
    seats[1]->Send(OfSeat("h2202", 2));
    for (int s : {0, 2, 3}) EXPECT_EQ(seats[static_cast<std::size_t>(s)]->Next().substr(0, 5), "h2202");

    std::set<std::string> deals{deal};
    for (int hand = 2; hand <= 3; ++hand) {
        seats[0]->Send(OfSeat("bnext", 1));
        std::string next;
        for (auto& s : seats) {
            const std::string d = s->Next();
            ASSERT_TRUE(IsDeal(d));
            if (next.empty()) next = d;
            EXPECT_EQ(d, next);
        }
        deals.insert(next);
    }
    EXPECT_EQ(deals.size(), 3u) << "each deal is a fresh shuffle";

    seats[0]->Send(OfSeat("bnext", 1));
    for (auto& s : seats) EXPECT_EQ(s->Next(), std::string(frames::kEnd));
    seats[0]->Send(std::string(frames::kResultBySeat1));
    for (auto& s : seats) EXPECT_TRUE(s->ClosedByServer());
    EXPECT_TRUE(TableFree(2));
    const auto ann = store_->ReadTourRecord("Ann");
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->score, 120);
    EXPECT_EQ(ann->kon, 3);
    EXPECT_EQ(store_->ReadTourRecord("Bob")->score, -40);
    EXPECT_EQ(store_->ReadTourRecord("Dan")->score, -80);
}

// A server started with a deal seed deals a table's games again card for card; another seed, or
// another table, deals other cards.
TEST_F(TableServerTest, ADealSeedDealsTheSameCardsAgain) {
    struct Case {
        std::uint64_t seed;
        int table;
    } const cases[] = {{5, 2}, {5, 2}, {6, 2}, {5, 3}};
    std::vector<std::pair<std::string, std::string>> deals;  // first and second deal of each case
    for (const Case& c : cases) {
        TableServerOptions options;
        options.dealSeed = c.seed;
        StartServer(options);
        SeatAll(c.table);
        std::string first;
        auto seats = Join(c.table, &first);
        seats[0]->Send(OfSeat("bnext", 1));
        const std::string second = seats[0]->Next();
        EXPECT_TRUE(IsDeal(second));
        deals.emplace_back(first, second);
        seats.clear();
        server_.reset();
        store_->FreeTourTable(c.table);
    }
    EXPECT_EQ(deals[0], deals[1]) << "the same seed and table";
    EXPECT_NE(deals[0].first, deals[0].second) << "the next deal of a game is another";
    EXPECT_NE(deals[0].first, deals[2].first) << "another seed";
    EXPECT_NE(deals[0].first, deals[3].first) << "another table";
}

// Seat 1's "Exit to menu" after the last deal sends the result without asking for another deal:
// the others learn of the end from the server. Before the last deal a result is refused.
TEST_F(TableServerTest, SeatOnesResultAfterTheLastDealEndsTheGameForEveryone) {
    TableServerOptions options;
    options.hands = 2;
    StartServer(options);
    SeatAll(3);
    auto seats = Join(3);
    seats[0]->Send(OfSeat("o      9      9      9    -27", 1));
    seats[0]->Send(OfSeat("bnext", 1));
    for (auto& s : seats) ASSERT_TRUE(IsDeal(s->Next())) << "the early result was dropped";
    seats[0]->Send(OfSeat("o     30    -10    -20      0", 1));
    for (std::size_t s = 1; s < seats.size(); ++s) EXPECT_EQ(seats[s]->Next(), std::string(frames::kEnd));
    for (auto& s : seats) EXPECT_TRUE(s->ClosedByServer());
    EXPECT_TRUE(TableFree(3));
    const auto first = store_->ReadTourRecord("Ann");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->score, 30);
    EXPECT_EQ(first->kon, 2);
    EXPECT_EQ(store_->ReadTourRecord("Cid")->score, -20);
}

TEST_F(TableServerTest, ASeatThatLeavesOrTimesOutEndsTheGameForTheOthers) {
    StartServer();
    struct Case {
        const char* what;
        int seat;           // 1-based
        const char* frame;  // sent by that seat, or nothing: it closes its connection
        char notice;
        std::size_t digitAt;
    } const cases[] = {
        {"connection lost", 3, nullptr, 'a', 5},
        {"own clock ran out", 2, "TOut", 'T', 49},
    };
    int games = 0;
    for (const auto& c : cases) {
        SeatAll(5);
        auto seats = Join(5);
        auto& leaver = *seats[static_cast<std::size_t>(c.seat - 1)];
        if (c.frame) leaver.Send(OfSeat(c.frame, c.seat));
        else leaver.Close();
        for (int s = 1; s <= 4; ++s) {
            if (s == c.seat) continue;
            const std::string f = seats[static_cast<std::size_t>(s - 1)]->Next();
            ASSERT_EQ(f.size(), std::size_t{50}) << c.what;
            EXPECT_EQ(f[0], c.notice) << c.what;
            EXPECT_EQ(f[c.digitAt], '0' + c.seat) << c.what;
        }
        for (int s = 1; s <= 4; ++s)
            if (s != c.seat || c.frame) {
                EXPECT_TRUE(seats[static_cast<std::size_t>(s - 1)]->ClosedByServer()) << c.what;
            }
        EXPECT_TRUE(TableFree(5)) << c.what;
        ++games;
        EXPECT_EQ(store_->ReadTourRecord("Ann")->kon, games) << "the deals played count";
    }
}

TEST_F(TableServerTest, ConnectionsThatHoldNoSeatOrKeepSendingJunkAreClosed) {
    TableServerOptions options;
    options.maxBadFrames = 5;
    StartServer(options);
    {
        RawSeat stranger(base_ + 1);  // no seat is held at table 1
        stranger.Send(OfSeat("connect1", 1));
        EXPECT_TRUE(stranger.ClosedByServer());
    }
    {
        RawSeat noise(base_ + 1);  // junk instead of an announce
        noise.Send(std::string(50, 'x'));
        EXPECT_TRUE(noise.ClosedByServer());
    }
    {
        // A seat whose lobby saw another address for itself is not taken over from here.
        TourSeat far;
        far.table = 3, far.seat = 1, far.nick = "Ann", far.ip = "10.9.8.7";
        ASSERT_EQ(store_->TakeTourSeat(far), SeatResult::Done);
        RawSeat other(base_ + 3);
        other.Send(OfSeat("connect1", 1));
        EXPECT_TRUE(other.ClosedByServer());
        store_->FreeTourTable(3);
    }
    SeatAll(1);
    RawSeat first(base_ + 1);
    first.Send(OfSeat("connect1", 1));
    for (int i = 0; i < 5; ++i) first.Send(OfSeat("h9001", 1));
    EXPECT_TRUE(first.ClosedByServer());
    // Before the game a seat that goes away frees its seat and the later ones.
    for (int i = 0; i < 100 && !TableFree(1); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(TableFree(1));
}

// A stalled table times out the seat whose step it waits for, known from the game the server
// follows: seat 1 before it starts the hand, then the seats in the order they act (1, 3, 2, 4
// around the circle; seat 3 opens the first hand).
TEST_F(TableServerTest, AStalledTableTimesOutTheSeatItWaitsFor) {
    TableServerOptions options;
    options.stallLimit = 300ms;
    StartServer(options);
    struct Case {
        std::vector<std::pair<int, std::string>> steps;  // sender, frame text
        int stalled;
    } const cases[] = {
        {{}, 1},
        {{{1, "h1001"}}, 3},
        {{{1, "h1001"}, {3, "h2203"}}, 2},
        {{{1, "h1001"}, {3, "h2203"}, {2, "h2102"}}, 4},
    };
    int games = 0;
    for (const auto& c : cases) {
        SeatAll(7);
        auto seats = Join(7);
        for (const auto& [from, text] : c.steps) {
            seats[static_cast<std::size_t>(from - 1)]->Send(OfSeat(text, from));
            for (int s = 1; s <= 4; ++s) {
                if (s == from) continue;
                EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next().substr(0, 5), text);
            }
        }
        for (int s = 1; s <= 4; ++s) {
            if (s == c.stalled) continue;
            EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next(), OfSeat("TOut", c.stalled)) << c.steps.size();
        }
        for (auto& s : seats) EXPECT_TRUE(s->ClosedByServer());
        EXPECT_TRUE(TableFree(7));
        EXPECT_EQ(store_->ReadTourRecord("Cid")->kon, ++games) << "the deal counts";
    }
}

// With computer players on, seat 1 waiting alone gets three of them under the bot names the lobby
// shows; they act in turn with the engine. Their seats take no place in the tournament's figures.
TEST_F(TableServerTest, ComputerPlayersFillATableWhoseFirstSeatWaits) {
    TableServerOptions options;
    options.botsAfter = 100ms;
    options.botPause = 10ms;
    StartServer(options);
    TourSeat ann;
    ann.table = 4, ann.seat = 1, ann.nick = "Ann";
    ASSERT_EQ(store_->TakeTourSeat(ann), SeatResult::Done);
    RawSeat first(base_ + 4);
    first.Send(OfSeat("connect1", 1));
    ASSERT_TRUE(IsDeal(first.Next())) << "the table is full and dealt to";
    std::vector<std::string> nicks;
    for (const auto& s : store_->TourSeats())
        if (s.table == 4) nicks.push_back(s.nick);
    EXPECT_EQ(nicks, (std::vector<std::string>{"Ann", "Bot10", "Bot11", "Bot12"}));

    // Seat 1 starts the hand; seat 3 opens the betting, then seat 2.
    first.Send(OfSeat("h1001", 1));
    for (const int seat : {3, 2}) {
        const std::string step = first.Next();
        ASSERT_EQ(step.size(), std::size_t{50});
        EXPECT_EQ(step.substr(0, 2), "h2");
        EXPECT_TRUE(step[2] >= '1' && step[2] <= '3') << step;
        EXPECT_EQ(step.back(), '0' + seat);
    }
    first.Close();
    for (int i = 0; i < 100 && !TableFree(4); ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(TableFree(4));
    EXPECT_TRUE(store_->ReadTourRecord("Ann"));
    EXPECT_FALSE(store_->ReadTourRecord("Bot10"));
}

// A person who holds seat 2 keeps it while he connects; when the lobby frees his seat instead,
// the computer players take it and the seats after it.
TEST_F(TableServerTest, ComputerPlayersLeaveHeldSeatsAndTakeThemOnceFreed) {
    TableServerOptions options;
    options.botsAfter = 100ms;
    StartServer(options);
    for (const auto& [seat, nick] : {std::pair{1, "Ann"}, {2, "Bob"}}) {
        TourSeat held;
        held.table = 6, held.seat = seat, held.nick = nick;
        ASSERT_EQ(store_->TakeTourSeat(held), SeatResult::Done);
    }
    RawSeat first(base_ + 6);
    first.Send(OfSeat("connect1", 1));
    const auto nicks = [&] {
        std::vector<std::string> out;
        for (const auto& s : store_->TourSeats())
            if (s.table == 6) out.push_back(s.nick);
        return out;
    };
    for (int i = 0; i < 100 && nicks().size() < 4; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(nicks(), (std::vector<std::string>{"Ann", "Bob", "Bot17", "Bot18"}));
    EXPECT_TRUE(store_->ClearTourSeat(6, 2)) << "no game yet: the lobby may free seat 2";
    ASSERT_TRUE(IsDeal(first.Next())) << "the computer players fill the table and it starts";
    EXPECT_EQ(nicks(), (std::vector<std::string>{"Ann", "Bot16", "Bot17", "Bot18"}));
}

}  // namespace
}  // namespace kavra::server
