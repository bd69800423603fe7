// The table server on loopback at tables that deal the classic way: raw sockets as seats where a
// test writes every frame by hand, and seats played by our engine (engine_seat.h) where whole hands
// are played. The fair tables' own tests are fair_table_test.cpp.
#include "tests/server/table_server_fixture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>

namespace kavra::server {
namespace {

// Four copies play every deal; nobody reports a result, and the server records the chips of its
// own game the moment the last deal ends, the same chips every copy's game holds.
TEST_F(TableServerTest, AWholeGameIsRecordedFromTheServersOwnGameWhenTheLastDealEnds) {
    TableServerOptions options;
    options.hands = 3;
    StartServer(options);
    SeatAll(2);
    auto seats = JoinWithEngines(2);
    ASSERT_TRUE(PlayUntil(
        Pointers(seats), [&] { return seats[0]->deals() >= 1; }, 20s));
    EXPECT_FALSE(store_->ClearTourSeat(2, 1)) << "the lobby cannot free a table in play";

    ASSERT_TRUE(PlayUntil(
        Pointers(seats),
        [&] {
            for (const auto& s : seats)
                if (!s->ended()) return false;
            return true;
        },
        20s));
    const auto chips = seats[0]->ChipsBySeat();
    for (const auto& s : seats) {
        EXPECT_EQ(s->deals(), 3) << "seat " << s->seat();
        EXPECT_EQ(s->handsOver(), 3) << "seat " << s->seat();
        EXPECT_EQ(s->ChipsBySeat(), chips) << "seat " << s->seat();
    }
    EXPECT_NE(chips, table::Chips{}) << "three hands move chips";
    ASSERT_TRUE(WaitFor([&] { return TableFree(2); }));
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(Score(kNicks[s - 1]), chips[static_cast<std::size_t>(s - 1)]) << kNicks[s - 1];
        EXPECT_EQ(Deals(kNicks[s - 1]), 3) << kNicks[s - 1];
    }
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
        // Seat 1 starts the hand; everyone else folds to it, and the next deal may come. Each step
        // is sent once the one before it has reached everyone.
        const auto step = [&](int from, const std::string& text) {
            seats[static_cast<std::size_t>(from - 1)]->Send(OfSeat(text, from));
            for (int s = 1; s <= 4; ++s) {
                if (s == from) continue;
                EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next().substr(0, 5), text);
            }
        };
        step(1, "h1001");
        for (const int folder : {3, 2, 4}) step(folder, "h210" + std::to_string(folder));
        step(1, "h4001");
        seats[0]->Send(OfSeat("bnext", 1));
        const std::string second = seats[1]->Next();
        EXPECT_TRUE(IsDeal(second));
        deals.emplace_back(first, second);
        seats.clear();
        server_.reset();
    }
    EXPECT_EQ(deals[0], deals[1]) << "the same seed and table";
    EXPECT_NE(deals[0].first, deals[0].second) << "the next deal of a game is another";
    EXPECT_NE(deals[0].first, deals[2].first) << "another seed";
    EXPECT_NE(deals[0].first, deals[3].first) << "another table";
}

// A seat that sends a step the game cannot take at that point leaves the table: the others hear of
// it, and the tournament records what the server's game holds, never what a seat claims.
TEST_F(TableServerTest, ASeatWhoseStepsTheGameCannotTakeIsClosed) {
    StartServer();
    std::string claim;
    for (int i = 0; i < 10; ++i) claim += OfSeat("bnext", 1);
    claim += table::ResultFrame(1, {9999999, -999999, -999999, -999999});
    struct Case {
        const char* what;
        std::vector<std::pair<int, std::string>> before;  // steps the game takes first
        int seat;
        std::string frames;
    } const cases[] = {
        {"seat 1 asks for ten deals without play and claims a result", {}, 1, claim},
        {"seat 1 claims a result in the middle of the game",
         {{1, "h1001"}},
         1,
         table::ResultFrame(1, {9999999, -999999, -999999, -999999})},
        {"seat 1 asks for the next deal in the middle of a hand", {{1, "h1001"}}, 1, OfSeat("bnext", 1)},
        {"seat 4 acts out of turn (seat 3 opens)", {{1, "h1001"}}, 4, OfSeat("h2204", 4)},
        {"seat 3 acts before the hand has started", {}, 3, OfSeat("h2203", 3)},
        {"seat 2 starts the hand", {}, 2, OfSeat("h1002", 2)},
        {"seat 3 closes a round", {{1, "h1001"}}, 3, OfSeat("h3003", 3)},
        {"seat 1 closes a round nobody has bet in", {{1, "h1001"}}, 1, OfSeat("h3001", 1)},
    };
    int games = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeatAll(5);
        auto seats = Join(5);
        for (const auto& [from, text] : c.before) {
            seats[static_cast<std::size_t>(from - 1)]->Send(OfSeat(text, from));
            for (int s = 1; s <= 4; ++s) {
                if (s == from) continue;
                EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next().substr(0, 5), text);
            }
        }
        seats[static_cast<std::size_t>(c.seat - 1)]->Send(c.frames);
        for (int s = 1; s <= 4; ++s) {
            if (s == c.seat) continue;
            EXPECT_EQ(seats[static_cast<std::size_t>(s - 1)]->Next(), table::LeftFrame(c.seat));
        }
        for (auto& s : seats) EXPECT_TRUE(s->ClosedByServer());
        EXPECT_TRUE(WaitFor([&] { return TableFree(5); }));
        ++games;
        for (const char* nick : kNicks) {
            EXPECT_EQ(Score(nick), 0) << nick << ": no hand ended";
            EXPECT_EQ(Deals(nick), games) << nick << ": the deal counts";
        }
    }
}

// A seat that goes away, runs out of time or stops in the middle of a hand ends the game for the
// others; the chips the last finished hand left are recorded, so leaving takes back no loss.
TEST_F(TableServerTest, AGameEndedEarlyRecordsTheChipsOfTheLastFinishedHand) {
    TableServerOptions options;
    options.hands = 5;
    // Short, so that a stopped seat is timed out soon; but well over one computer decision of the
    // seats on a loaded machine, which the sanitizers make several times slower (at 300 ms there, a
    // seat that was only thinking was timed out before the second hand).
#ifdef KAVRA_SANITIZER_BUILD
    options.stallLimit = 5000ms;
#else
    options.stallLimit = 2000ms;
#endif
    StartServer(options);
    enum class How { kCloses, kTimesOut, kStops };
    struct Case {
        const char* what;
        How how;
        char notice;
    } const cases[] = {
        {"the connection is lost", How::kCloses, 'a'},
        {"its own clock runs out", How::kTimesOut, 'T'},
        {"it stops answering", How::kStops, 'T'},
    };
    int deals = 0;
    std::array<int, 4> expected{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SeatAll(6);
        auto seats = JoinWithEngines(6);
        const auto all = Pointers(seats);
        // The first hand has ended; in the second, the table comes to wait for some seat's action.
        for (auto* s : all) s->holdTurnFromDeal = 2;
        EngineSeat* victim = nullptr;
        ASSERT_TRUE(PlayUntil(
            all,
            [&] {
                for (auto* s : all)
                    if (s->deals() < 2) return false;
                for (auto* s : all)
                    if (s->OwnTurn()) victim = s;
                return victim != nullptr;
            },
            20s));
        // Nobody acts any more; what is on its way arrives.
        for (auto* s : all) s->silent = true;
        for (int i = 0; i < 20; ++i)
            for (auto* s : all) s->Pump(1);
        const auto chips = seats[0]->chipsAtHandEnd();
        EXPECT_EQ(seats[0]->handsOver(), 1);
        switch (c.how) {
            case How::kCloses:
                victim->Close();
                break;
            case How::kTimesOut:
                victim->Send(table::TimeOutFrame(victim->seat()));
                break;
            case How::kStops:
                break;  // the server times it out
        }
        ASSERT_TRUE(PlayUntil(
            all,
            [&] {
                for (auto* s : all)
                    if (s != victim && s->interruptedBy() == 0) return false;
                return true;
            },
            20s));
        for (auto* s : all) {
            if (s == victim) continue;
            EXPECT_EQ(s->interruption(), c.notice) << "seat " << s->seat();
            EXPECT_EQ(s->interruptedBy(), victim->seat()) << "seat " << s->seat();
        }
        ASSERT_TRUE(WaitFor([&] { return TableFree(6); }));
        deals += 2;
        for (int s = 1; s <= 4; ++s) {
            expected[static_cast<std::size_t>(s - 1)] += chips[static_cast<std::size_t>(s - 1)];
            EXPECT_EQ(Score(kNicks[s - 1]), expected[static_cast<std::size_t>(s - 1)]) << kNicks[s - 1];
            EXPECT_EQ(Deals(kNicks[s - 1]), deals) << kNicks[s - 1];
        }
    }
}

// The seat holder's connection presents the secret the take-seat reply gave; nothing else lets a
// connection in, not the address it comes from, and a waiting seat cannot be taken over.
TEST_F(TableServerTest, ATableConnectionProvesItsSeatWithItsSecret) {
    StartServer();
    Take(1, 1, "Ann", SecretOf(1, 1));
    Take(1, 2, "Bob", SecretOf(1, 2));
    Take(2, 1, "Eve", SecretOf(2, 1));
    struct Case {
        const char* what;
        std::string announce;
    } const cases[] = {
        {"no secret", OfSeat("connect1", 1)},
        {"a made-up secret", table::AnnounceFrame(1, SecretOf(9, 9))},
        {"another seat's secret", table::AnnounceFrame(1, SecretOf(1, 2))},
        {"the same seat's secret at another table", table::AnnounceFrame(1, SecretOf(2, 1))},
        {"the secret cut short", OfSeat("connect1" + SecretOf(1, 1).substr(0, 31), 1)},
        {"a free seat", Announce(1, 3)},
    };
    for (const auto& c : cases) {
        RawSeat stranger(base_ + 1);
        stranger.Send(c.announce);
        EXPECT_TRUE(stranger.ClosedByServer()) << c.what;
    }

    // The holder is in; a second connection for his seat without its secret changes nothing.
    RawSeat ann(base_ + 1);
    ann.Send(Announce(1, 1));
    RawSeat intruder(base_ + 1);
    intruder.Send(table::AnnounceFrame(1, SecretOf(1, 2)));
    EXPECT_TRUE(intruder.ClosedByServer());

    // A holder who left and took the seat again has a new secret: the old one no longer serves.
    ASSERT_TRUE(store_->ClearOwnTourSeat(1, 2, "Bob"));
    Take(1, 2, "Bob", SecretOf(1, 2, 1));
    {
        RawSeat old(base_ + 1);
        old.Send(Announce(1, 2));
        EXPECT_TRUE(old.ClosedByServer());
    }
    RawSeat bob(base_ + 1);
    bob.Send(table::AnnounceFrame(2, SecretOf(1, 2, 1)));
    Take(1, 3, "Cid", SecretOf(1, 3));
    Take(1, 4, "Dan", SecretOf(1, 4));
    RawSeat cid(base_ + 1), dan(base_ + 1);
    cid.Send(Announce(1, 3));
    dan.Send(Announce(1, 4));
    for (RawSeat* s : {&ann, &bob, &cid, &dan}) EXPECT_TRUE(IsDeal(s->Next())) << "the holders play";
}

// A stalled table times out the seat whose step it waits for, known from the game the server
// follows: seat 1 before it starts the hand, then the seats in the order they act (1, 3, 2, 4
// around the circle; seat 3 opens the first hand).
TEST_F(TableServerTest, AStalledTableTimesOutTheSeatItWaitsFor) {
    TableServerOptions options;
    options.stallLimit = 3000ms;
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
        EXPECT_TRUE(WaitFor([&] { return TableFree(7); }));
        EXPECT_EQ(Deals("Cid"), ++games) << "the deal counts";
    }
}

// Bad frames and bad connections at two tables while a game runs at another: each is dropped or
// closed as it deserves, the seats that behave keep their places, and the game plays to its end
// and is recorded.
TEST_F(TableServerTest, AttacksOnTheTablesLeaveTheGamesThatBehavePlaying) {
    TableServerOptions options;
    options.hands = 4;
    options.announceLimit = 400ms;
    options.maxUnannounced = 8;
    StartServer(options);
    for (const char* nick : {"Ann3", "Bob3", "Cid3", "Dan3"}) {
        Account a;
        a.nick = nick, a.passwordHash = "x";
        ASSERT_TRUE(store_->CreateAccount(a));
    }
    SeatAll(1);
    bool played = false;
    int annChips = 0;
    std::thread game([&] {
        auto seats = JoinWithEngines(1);
        played = PlayUntil(
            Pointers(seats),
            [&] {
                for (const auto& s : seats)
                    if (!s->ended()) return false;
                return true;
            },
            20s);
        annChips = seats[0]->ChipsBySeat()[0];
    });

    // Connections that never become a seat, at table 2 (nobody sits there) and table 3.
    std::vector<std::unique_ptr<RawSeat>> strangers;
    const auto stranger = [&](int t, const std::string& bytes) {
        strangers.push_back(std::make_unique<RawSeat>(base_ + t));
        if (!bytes.empty()) strangers.back()->Send(bytes);
    };
    stranger(2, std::string(50, '\x01'));            // garbage instead of an announce
    stranger(2, std::string(64 * 1024, 'x'));        // an oversized write
    stranger(2, "connect1");                         // half an announce, then silence
    stranger(2, "");                                 // connects and never speaks
    stranger(2, std::string(frames::kChatHiFrom2));  // a seat's frame before announcing
    stranger(2, Announce(2, 1));                     // a seat nobody holds
    for (int i = 0; i < 40; ++i) stranger(3, "");    // more idle connections than a table keeps

    // Table 3's seats get in past the idle connections.
    for (int s = 1; s <= 4; ++s) Take(3, s, kNicks[s - 1] + std::string("3"), SecretOf(3, s));
    std::vector<std::unique_ptr<RawSeat>> t3;
    for (int s = 1; s <= 4; ++s) {
        t3.push_back(std::make_unique<RawSeat>(base_ + 3));
        t3.back()->Send(Announce(3, s));
    }
    for (auto& s : t3) ASSERT_TRUE(IsDeal(s->Next()));
    for (auto& s : strangers) EXPECT_TRUE(s->ClosedAfterAnyFrames());

    // Frames for another seat, malformed frames, a second announce, frames only the server sends:
    // dropped, and nobody hears of them. Chat still goes through.
    const std::string dropped[] = {OfSeat("shi", 3), OfSeat("h2x03", 2),        OfSeat("h9002", 2),
                                   Announce(3, 2),   std::string(frames::kEnd), OfSeat("aleft2", 2),
                                   OfSeat("zzz", 2), OfSeat("TOut", 4),         OfSeat("s" + std::string(20, 'y'), 2)};
    for (const auto& f : dropped) t3[1]->Send(f);
    t3[1]->Send(OfSeat("sstill here", 2));
    for (int s : {0, 2, 3}) EXPECT_EQ(t3[static_cast<std::size_t>(s)]->Next(), OfSeat("sstill here", 2));
    // The hand starts; in the middle of it, a flood of chat: what is beyond the rate is dropped,
    // and the twentieth dropped frame closes the seat, which leaves the game.
    t3[0]->Send(OfSeat("h1001", 1));
    for (int s : {1, 2, 3}) EXPECT_EQ(t3[static_cast<std::size_t>(s)]->Next(), OfSeat("h1001", 1));
    std::string flood;
    for (int i = 0; i < 1000; ++i) flood += OfSeat("sflood", 4);
    t3[3]->Send(flood);
    EXPECT_TRUE(t3[3]->ClosedAfterAnyFrames());
    int heard = 0;
    std::string after;
    for (after = t3[0]->Next(); after.starts_with("sflood"); after = t3[0]->Next()) ++heard;
    EXPECT_LE(heard, 2 * options.framesPerSecond + 1) << "only the burst the rate allows";
    EXPECT_EQ(after, table::LeftFrame(4));
    EXPECT_TRUE(WaitFor([&] { return TableFree(3); }));
    EXPECT_EQ(Deals("Ann3"), 1) << "the deal counts";
    EXPECT_EQ(Score("Ann3"), 0) << "no hand ended";

    game.join();
    ASSERT_TRUE(played) << "table 1 played its game to the end";
    EXPECT_TRUE(WaitFor([&] { return TableFree(1); }));
    EXPECT_EQ(Deals("Ann"), 4);
    EXPECT_EQ(Score("Ann"), annChips);
}

// With computer players on, seat 1 waiting alone gets three of them under the bot names the lobby
// shows; they act in turn with the engine. Their seats take no place in the tournament's figures.
TEST_F(TableServerTest, ComputerPlayersFillATableWhoseFirstSeatWaits) {
    TableServerOptions options;
    options.botsAfter = 100ms;
    options.botPause = 10ms;
    StartServer(options);
    Take(4, 1, "Ann", SecretOf(4, 1));
    RawSeat first(base_ + 4);
    first.Send(Announce(4, 1));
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
    EXPECT_TRUE(WaitFor([&] { return TableFree(4); }));
    EXPECT_TRUE(store_->ReadTourRecord("Ann"));
    EXPECT_FALSE(store_->ReadTourRecord("Bot10"));
}

// A person who holds seat 2 keeps it while he connects; when the lobby frees his seat instead,
// the computer players take it and the seats after it.
TEST_F(TableServerTest, ComputerPlayersLeaveHeldSeatsAndTakeThemOnceFreed) {
    TableServerOptions options;
    options.botsAfter = 100ms;
    StartServer(options);
    Take(6, 1, "Ann", SecretOf(6, 1));
    Take(6, 2, "Bob", SecretOf(6, 2));
    RawSeat first(base_ + 6);
    first.Send(Announce(6, 1));
    const auto nicks = [&] {
        std::vector<std::string> out;
        for (const auto& s : store_->TourSeats())
            if (s.table == 6) out.push_back(s.nick);
        return out;
    };
    EXPECT_TRUE(WaitFor([&] { return nicks().size() == 4; }));
    EXPECT_EQ(nicks(), (std::vector<std::string>{"Ann", "Bob", "Bot17", "Bot18"}));
    EXPECT_TRUE(store_->ClearTourSeat(6, 2)) << "no game yet: the lobby may free seat 2";
    ASSERT_TRUE(IsDeal(first.Next())) << "the computer players fill the table and it starts";
    EXPECT_EQ(nicks(), (std::vector<std::string>{"Ann", "Bot16", "Bot17", "Bot18"}));
}

// Which process serves which tables is configuration: each enters its own tables in the store with
// the address and port to announce, and one that another process has taken a table from never
// deals there again.
TEST_F(TableServerTest, AProcessPlaysOnlyTheTablesItServes) {
    TableServerOptions options;
    options.firstTable = 2;
    options.lastTable = 3;
    options.announceAddress = "192.0.2.7";
    // Table 3 deals the classic way, table 2 fair: the table list learns which from the store.
    options.firstClassicTable = options.lastClassicTable = 3;
    StartServer(options);
    EXPECT_EQ(store_->TourTableOwners(),
              (std::vector<TourTableOwner>{{2, "192.0.2.7", base_ + 2, false}, {3, "192.0.2.7", base_ + 3, true}}));
    RawSeat notServed(base_ + 1);
    EXPECT_FALSE(notServed.connected()) << "table 1 is not served here";

    // Another process takes table 3 over: four seats there are no longer dealt to.
    store_->SetTourTableOwner({3, "192.0.2.8", 41003});
    SeatAll(3);
    std::vector<std::unique_ptr<RawSeat>> seats;
    for (int s = 1; s <= 4; ++s) {
        seats.push_back(std::make_unique<RawSeat>(base_ + 3));
        seats.back()->Send(Announce(3, s));
    }
    for (auto& s : seats) EXPECT_TRUE(s->ClosedByServer());
    EXPECT_FALSE(TableFree(3)) << "the seats are the other process's to play";

    // Stopping forgets only what is still its own.
    server_->Stop();
    EXPECT_EQ(store_->TourTableOwners(), (std::vector<TourTableOwner>{{3, "192.0.2.8", 41003}}));
}


// A connection from 127.0.0.2 that never speaks, as a flood at a table's port would open them.
int SilentConnection(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7f000002);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<std::uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Four players connect, and before they announce one address floods the table's port with more
// silent connections than a table keeps: the flood makes room by closing its own connections, so
// every player still gets in and the game starts.
TEST_F(TableServerTest, AConnectionFloodFromOneAddressClosesItsOwnConnectionsFirst) {
    TableServerOptions options;
    options.maxUnannounced = 8;
    StartServer(options);
    SeatAll(1);
    std::vector<std::unique_ptr<RawSeat>> seats;
    for (int s = 1; s <= 4; ++s) seats.push_back(std::make_unique<RawSeat>(base_ + 1));
    constexpr int kFlood = 20;
    std::vector<int> flood;
    for (int i = 0; i < kFlood; ++i) flood.push_back(SilentConnection(base_ + 1));
    ASSERT_TRUE(std::ranges::none_of(flood, [](int fd) { return fd < 0; }));
    // Wait until the server has taken the whole flood in: 4 + 20 connections for 8 places close 16.
    const auto closed = [&] {
        int n = 0;
        for (const int fd : flood) {
            pollfd p{fd, POLLIN, 0};
            n += ::poll(&p, 1, 0) == 1 && (p.revents & (POLLIN | POLLHUP)) ? 1 : 0;
        }
        return n;
    };
    EXPECT_TRUE(WaitFor([&] { return closed() >= kFlood - 4; }));
    for (int s = 1; s <= 4; ++s) seats[static_cast<std::size_t>(s - 1)]->Send(Announce(1, s));
    for (auto& s : seats) EXPECT_TRUE(IsDeal(s->Next())) << "every player gets in past the flood";
    for (const int fd : flood) ::close(fd);
}

}  // namespace
}  // namespace kavra::server
