// The tournament's seats, tables and figures through the game's own request functions against a
// kavra-server on loopback.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/seat_secret.h"
#include "protocol/table_frames.h"
#include "server/http_server.h"
#include "server/services.h"
#include "server/table_ports.h"
#include "server/table_server.h"
#include "tests/protocol/wire_samples.h"
#include "tests/server/raw_seat.h"
#include "tests/server/test_store.h"

namespace kavra::web {
namespace {

namespace fs = std::filesystem;

// Fixture giving each test a fresh folder and database with five accounts that share one password.
// Every tournament table is served on free loopback ports, and an HTTP server's /tour address is
// reached by the game's request functions through a curl transport.
class Tournament : public ::testing::Test {
protected:
    void SetUp() override {
        // The counter keeps the folders of tests in one process apart, and the process id keeps
        // concurrent runs apart. remove_all clears a folder left by an earlier run with the same
        // pid.
        static std::atomic<int> counter{0};
        dir_ =
            fs::temp_directory_path() / ("kavra-tour-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "pictures");
        // The database comes before the store because Open reads its address. For PostgreSQL,
        // constructing it has already created this test's schema.
        database_ = std::make_unique<server::testing::TestDatabase>(dir_);
        store_ = database_->Open();
        // Hashed once per process and shared by every account, so all five accounts take
        // kPassword.
        static const std::string hash = server::HashPassword(kPassword);
        for (const char* nick : {"Ann", "Bob", "Cid", "Dan", "Eve"}) {
            server::Account a;
            a.nick = nick, a.passwordHash = hash, a.city = "Riga", a.country1 = "LV", a.sex = "F";
            ASSERT_TRUE(store_->CreateAccount(a));
        }
        server::TableServerOptions options;
        // The raw seats here announce as older copies do: the tables deal the classic way for them.
        options.firstClassicTable = 1;
        // The classic range spans every table from 1 to kTourTables. The second server started in
        // the table-list test keeps default options, so its table deals fair.
        options.lastClassicTable = server::kTourTables;
        tables_ = server::StartTablesOnFreePorts(*store_, options);
        ASSERT_TRUE(tables_);
        // Read from options after the start. Table N is then announced at base_ + N, as the
        // table-list test checks.
        base_ = options.basePort;
        server_ = std::make_unique<server::HttpServer>(*store_, dir_);
        server_->SetTableServer("127.0.0.1", base_);
        // Port 0 lets the system choose; a port above 0 is the one bound.
        const int port = server_->Start("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        url_ = "http://127.0.0.1:" + std::to_string(port) + "/tour";
        net_ = std::make_unique<CurlTransport>();
    }
    void TearDown() override {
        // Torn down in reverse of SetUp. The transport and servers go before the store they use,
        // the store before the database, whose destructor drops a PostgreSQL schema, and the
        // folder last, since it holds the SQLite file and pictures.
        net_.reset();
        server_.reset();
        tables_.reset();
        store_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }
    // Takes or leaves a seat as `nick` (with the accounts' password unless another is given); a
    // take that is done leaves the seat's secret in `secret`.
    TokenReply Seat(const std::string& nick, int table, int seat, bool take = true,
                    const std::string& password = kPassword, std::string* secret = nullptr) {
        TZuZClient c;
        // A take sends full client details, whose city, sex and IP the lobby then shows; Score 999
        // lets a test see that the client's score is not taken. A leave sends placeholders besides
        // the nick.
        if (take) c.Nick = nick, c.Country = "LV", c.City = "Riga", c.Sex = 'M', c.IP = "10.0.0.5", c.Score = 999;
        else c.Nick = nick, c.Country = c.City = c.IP = "X", c.Sex = 'X';
        SeatRequest q;
        q.table = table, q.seat = seat, q.take = take, q.password = password;
        return TakeOrLeaveSeat(*net_, url_, q, c, secret);
    }
    // Every account's password, and the one Seat sends unless told otherwise.
    static constexpr const char* kPassword = "seat-pw";
    Rows<TZuZTable_4> Tables() {
        Rows<TZuZTable_4> rows;
        // EXPECT keeps this helper returning a value: a failed read is recorded and the caller
        // still gets rows.
        EXPECT_TRUE(OnlineTables(*net_, url_, kGameNumber, rows));
        return rows;
    }

    fs::path dir_;
    std::unique_ptr<server::testing::TestDatabase> database_;
    std::unique_ptr<server::ServiceStore> store_;
    std::unique_ptr<server::TableServer> tables_;
    int base_ = 0;
    std::unique_ptr<server::HttpServer> server_;
    std::string url_;
    std::unique_ptr<CurlTransport> net_;
};

TEST_F(Tournament, TableListAnnouncesTheTableServerAndFreeSeats) {
    const auto rows = Tables();
    // rows[t] is table t + 1, on port base_ + t + 1. Free 4 and Nick4 "X" mean no seat is held.
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(rows[static_cast<std::size_t>(t)].IP, "127.0.0.1");
        EXPECT_EQ(rows[static_cast<std::size_t>(t)].Port, base_ + t + 1);
        EXPECT_EQ(rows[static_cast<std::size_t>(t)].Free, 4);
        EXPECT_EQ(rows[static_cast<std::size_t>(t)].Nick4, "X");
        EXPECT_EQ(rows[static_cast<std::size_t>(t)].R2, "classic") << "the tables kept classic say so";
    }
    ServerState state;
    ASSERT_TRUE(ReadServerState(*net_, url_, kGameNumber, state));
    EXPECT_EQ(state.State, 'Y');
    EXPECT_NE(state.Text.find("Welcome"), std::string::npos);

    // Another server on the same database takes table 10: the list names it there. Once it stops,
    // nobody serves table 10, and its seats cannot be taken.
    {
        server::TableServerOptions options;
        options.firstTable = options.lastTable = 10;
        options.announceAddress = "127.0.0.2";
        // Runs on its own free ports with table 10 only. Its options leave the classic range
        // unset, so its row says fair.
        const auto other = server::StartTablesOnFreePorts(*store_, options);
        ASSERT_TRUE(other);
        const auto row = Tables()[9];
        EXPECT_EQ(row.IP, "127.0.0.2");
        EXPECT_EQ(row.Port, options.basePort + 10);
        EXPECT_EQ(row.R2, "fair") << "tables deal fair unless kept classic";
        EXPECT_EQ(Tables()[8].Port, base_ + 9) << "the other tables stay where they are";
    }
    // other is destroyed at the closing brace, leaving table 10 unserved: port 0, R2 "X", and a
    // take refused.
    EXPECT_EQ(Tables()[9].Port, 0);
    EXPECT_EQ(Tables()[9].R2, "X");
    EXPECT_EQ(Seat("Ann", 10, 1), TokenReply::Failed);
}

TEST_F(Tournament, SeatsFillInOrderOncePerAccount) {
    struct Case {
        const char* what;
        const char* nick;
        int table, seat;
        TokenReply expected;
    } const cases[] = {
        {"seat 2 before seat 1", "Ann", 3, 2, TokenReply::Failed},
        {"first seat", "Ann", 3, 1, TokenReply::Done},
        {"the same request again", "Ann", 3, 1, TokenReply::Done},
        {"a held seat", "Bob", 3, 1, TokenReply::Taken},
        {"a second seat of one account", "Ann", 4, 1, TokenReply::Failed},
        {"next seat", "Bob", 3, 2, TokenReply::Done},
        {"a gap", "Cid", 3, 4, TokenReply::Failed},
        {"no such account", "Zed", 5, 1, TokenReply::Failed},
        {"table 11", "Cid", 11, 1, TokenReply::Failed},
        {"seat 5", "Cid", 3, 5, TokenReply::Failed},
    };
    // Cases run in order on shared state, so each expectation assumes the seats earlier rows took.
    // Ann's repeated take of table 3 seat 1 is Done again, while her take at table 4 fails because
    // she already sits at table 3.
    for (const auto& c : cases) EXPECT_EQ(Seat(c.nick, c.table, c.seat), c.expected) << c.what;

    const auto rows = Tables();
    const auto& t3 = rows[2];
    EXPECT_EQ(t3.Nick1, "Ann");
    EXPECT_EQ(t3.Nick2, "Bob");
    EXPECT_EQ(t3.Nick3, "X");
    // Seats 3 and 4 remain, so Free is 2; the IP shown is the one the take request sent.
    EXPECT_EQ(t3.Free, 2);
    EXPECT_EQ(t3.City1, "Riga");
    EXPECT_EQ(t3.IP2, "10.0.0.5");
    // Score1 stays 0 although the request sent 999; once results exist the lobby shows the
    // tournament's score, as the results test shows.
    EXPECT_EQ(t3.Score1, 0) << "the lobby's own figures are not taken";

    TZuZClient seat;
    // ReadSeat takes the seat before the table. Seat 2 of table 3 is Bob, with the sex 'M' the
    // take sent; seat 3 is empty and reads "X".
    ASSERT_TRUE(ReadSeat(*net_, url_, kGameNumber, 2, 3, seat));
    EXPECT_EQ(seat.Nick, "Bob");
    EXPECT_EQ(seat.Sex, 'M');
    ASSERT_TRUE(ReadSeat(*net_, url_, kGameNumber, 3, 3, seat));
    EXPECT_EQ(seat.Nick, "X");
}

// Only the account itself takes its seat and frees it: the request carries its password, whatever
// nick and address it names.
TEST_F(Tournament, OnlyTheAccountsOwnPasswordTakesOrFreesItsSeat) {
    struct Case {
        const char* what;
        const char* nick;
        bool take;
        const char* password;
        TokenReply expected;
    } const cases[] = {
        {"a take without the password", "Ann", true, "", TokenReply::Failed},
        {"a take with a wrong password", "Ann", true, "guess", TokenReply::Failed},
        {"a take with the password", "Ann", true, kPassword, TokenReply::Done},
        {"freeing it under another account", "Bob", false, kPassword, TokenReply::Failed},
        {"freeing it without the password", "Ann", false, "", TokenReply::Failed},
        {"freeing it with a wrong password", "Ann", false, "guess", TokenReply::Failed},
    };
    // Every case goes to table 8 seat 1 in order. Only the third takes it, and each later attempt
    // to free it fails without changing the holder.
    for (const auto& c : cases) EXPECT_EQ(Seat(c.nick, 8, 1, c.take, c.password), c.expected) << c.what;
    EXPECT_EQ(Tables()[7].Nick1, "Ann") << "the seat is still Ann's";
    EXPECT_EQ(Seat("Ann", 8, 1, false), TokenReply::Done);
    EXPECT_EQ(Tables()[7].Nick1, "X");
    // Leaving a free seat is Done whatever password comes with it.
    EXPECT_EQ(Seat("Bob", 8, 1, false, "guess"), TokenReply::Done) << "a free seat has nothing to free";
}

// The take-seat reply gives the seat's secret, the same again for a repeated request; the table
// connection that presents it is let in.
TEST_F(Tournament, ATakenSeatsSecretLetsItsConnectionIn) {
    std::string first, again;
    ASSERT_EQ(Seat("Ann", 9, 1, true, kPassword, &first), TokenReply::Done);
    // The reply's secret must have a seat secret's form. The repeated take must return the same
    // secret, and Bob's seat a different one.
    EXPECT_TRUE(protocol::IsSeatSecret(first)) << first;
    ASSERT_EQ(Seat("Ann", 9, 1, true, kPassword, &again), TokenReply::Done);
    EXPECT_EQ(again, first);
    std::string bobs;
    ASSERT_EQ(Seat("Bob", 9, 2, true, kPassword, &bobs), TokenReply::Done);
    EXPECT_NE(bobs, first);

    // Table 9 listens on base_ + 9. Announcing as seat 1 with Bob's secret, which belongs to seat
    // 2, gets the connection closed.
    server::test_support::RawSeat guesser(base_ + 9);
    guesser.Send(protocol::table::AnnounceFrame(1, bobs));
    EXPECT_TRUE(guesser.ClosedByServer());
    // Cid and Dan fill seats 3 and 4, so every seat is held when Ann connects.
    for (int s = 3; s <= 4; ++s) ASSERT_EQ(Seat(s == 3 ? "Cid" : "Dan", 9, s), TokenReply::Done);
    server::test_support::RawSeat ann(base_ + 9);
    ann.Send(protocol::table::AnnounceFrame(1, first));
    // No frame within 200 ms: Ann is admitted, and no deal comes while Bob has no connection.
    EXPECT_FALSE(ann.Poll(200)) << "let in, waiting for the others";
}

TEST_F(Tournament, LeavingASeatFreesTheLaterSeats) {
    ASSERT_EQ(Seat("Ann", 1, 1), TokenReply::Done);
    ASSERT_EQ(Seat("Bob", 1, 2), TokenReply::Done);
    ASSERT_EQ(Seat("Cid", 1, 3), TokenReply::Done);
    // When Bob leaves seat 2, Cid in seat 3 loses his seat as well, while Ann before him keeps
    // hers.
    EXPECT_EQ(Seat("Bob", 1, 2, false), TokenReply::Done);
    auto rows = Tables();
    EXPECT_EQ(rows[0].Nick1, "Ann");
    EXPECT_EQ(rows[0].Nick2, "X");
    EXPECT_EQ(rows[0].Nick3, "X");
    EXPECT_EQ(Seat("Bob", 1, 2, false), TokenReply::Done) << "a free seat frees without fault";
    EXPECT_EQ(Seat("Bob", 2, 1), TokenReply::Done) << "a freed account sits elsewhere";

    // A table in play keeps its seats until the game frees it.
    store_->SetTourTablePlaying(2, true);
    // While the table plays, the holder cannot leave and a new take gets Taken rather than Failed.
    // FreeTourTable then empties every seat.
    EXPECT_EQ(Seat("Bob", 2, 1, false), TokenReply::Failed);
    EXPECT_EQ(Seat("Cid", 2, 2), TokenReply::Taken);
    store_->FreeTourTable(2);
    rows = Tables();
    EXPECT_EQ(rows[1].Nick1, "X");
    EXPECT_EQ(Seat("Cid", 2, 1), TokenReply::Done);
}

TEST_F(Tournament, ResultsReachRatingTopTenAndPlaces) {
    OnlineRating rating;
    ASSERT_TRUE(ReadOnlineRating(*net_, url_, kGameNumber, "Ann", rating));
    EXPECT_EQ(rating.Kon, 0);

    // Results add up per account. Ann has 300 − 100 = 200 chips over 10 + 10 = 20 deals, Bob 150
    // over 30, Cid −50 over 10. Zed has no account, so that call returns false.
    ASSERT_TRUE(store_->AddTourResult("Ann", 300, 10));
    ASSERT_TRUE(store_->AddTourResult("Ann", -100, 10));
    ASSERT_TRUE(store_->AddTourResult("Bob", 150, 30));
    ASSERT_TRUE(store_->AddTourResult("Cid", -50, 10));
    EXPECT_FALSE(store_->AddTourResult("Zed", 10, 10));

    ASSERT_TRUE(ReadOnlineRating(*net_, url_, kGameNumber, "Ann", rating));
    EXPECT_EQ(rating.Score, 200);
    // Kon counts deals: 20 for Ann's two results.
    EXPECT_EQ(rating.Kon, 20);
    EXPECT_EQ(rating.Rating, 100);  // 200 chips over two games of ten deals, and 0.2 for the games

    // Expected orders: by score Ann 200, Bob 150, Cid −50; by games Bob 30, Ann 20, Cid 10; by
    // rating Ann's 100 leads.
    struct Case {
        OnlineCriterion criterion;
        std::vector<std::string> order;
        int firstValue;
    } const cases[] = {
        {OnlineCriterion::Score, {"Ann", "Bob", "Cid"}, 200},
        {OnlineCriterion::Rating, {"Ann", "Bob", "Cid"}, 100},
        {OnlineCriterion::Games, {"Bob", "Ann", "Cid"}, 30},
    };
    for (const auto& c : cases) {
        Rows<OnlineTopRow> rows;
        ASSERT_TRUE(OnlineTopTen(*net_, url_, kGameNumber, c.criterion, rows));
        for (std::size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(rows[i].Nick, c.order[i]);
            EXPECT_EQ(rows[i].Place, static_cast<int>(i) + 1);
            EXPECT_EQ(rows[i].City, "Riga");
        }
        EXPECT_EQ(rows[0].Value, c.firstValue);
        // The row after the three with results is "#". Dan and Eve, who have none, are not listed.
        EXPECT_EQ(rows[3].Nick, "#");
        int place = 0;
        // The leader's value ranks at place 1, and −1000, below all three, at place 4.
        ASSERT_TRUE(OnlinePlace(*net_, url_, kGameNumber, c.criterion, c.firstValue, place));
        EXPECT_EQ(place, 1);
        ASSERT_TRUE(OnlinePlace(*net_, url_, kGameNumber, c.criterion, -1000, place));
        EXPECT_EQ(place, 4);
    }

    // The lobby shows the tournament's own figures for a seat holder.
    ASSERT_EQ(Seat("Ann", 1, 1), TokenReply::Done);
    EXPECT_EQ(Tables()[0].Score1, 200);
}

TEST_F(Tournament, SeatsTakenInTheLobbyPlayAtTheAnnouncedPort) {
    const char* nicks[] = {"Ann", "Bob", "Cid", "Dan"};
    std::vector<std::unique_ptr<server::test_support::RawSeat>> seats;
    for (int s = 1; s <= 4; ++s) {
        std::string secret;
        ASSERT_EQ(Seat(nicks[s - 1], 6, s, true, kPassword, &secret), TokenReply::Done);
        // As the lobby does: the port its table names.
        const auto rows = Tables();
        // The port comes from the table list, rows[5] being table 6, rather than from base_.
        seats.push_back(std::make_unique<server::test_support::RawSeat>(rows[5].Port));
        ASSERT_TRUE(seats.back()->connected());
        // Each connection announces its own seat number and that seat's secret.
        seats.back()->Send(protocol::table::AnnounceFrame(s, secret));
    }
    // Once the fourth seat is in, every connection's next frame is a deal.
    for (auto& s : seats) EXPECT_TRUE(wire_samples::IsDeal(s->Next()));
    EXPECT_EQ(Seat("Eve", 6, 1), TokenReply::Taken) << "a table in play keeps its seats";

    // Seat 3's copy goes away: the others hear of it, the table is free again, the deal counted.
    seats[2]->Close();
    // Each of the three remaining connections gets a frame starting with 'a'.
    for (int s : {0, 1, 3}) EXPECT_EQ(seats[static_cast<std::size_t>(s)]->Next()[0], 'a');
    // The table may not be free at once after the close, so poll up to 100 times, 10 ms apart,
    // before the check.
    for (int i = 0; i < 100 && Tables()[5].Free != 4; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(Tables()[5].Free, 4);
    OnlineRating rating;
    ASSERT_TRUE(ReadOnlineRating(*net_, url_, kGameNumber, "Cid", rating));
    // The one deal played counts toward Cid's games even though his connection went away.
    EXPECT_EQ(rating.Kon, 1);
}

}  // namespace
}  // namespace kavra::web
