// A host's database goes away in the middle of games, log-ins and writes: restarted, stopped for a
// while (so that a game ends meanwhile) and killed. The server lives through each, every write it
// answered as done is there, every finished game is recorded, and once the database is back the
// next requests succeed.
#include <gtest/gtest.h>

#include "tests/server/hosting_fixture.h"

namespace kavra::server::test_support {
namespace {

using Clock = std::chrono::steady_clock;
using protocol::web::OnlineCriterion;

constexpr auto kGame = 60s;  // a game of ten hands against quick computer players takes a few seconds

void GrantPoints(const fs::path& dir, const std::string& data, const std::string& database, const std::string& nick) {
    ChildProcess grant(KAVRA_SERVER_EXE, {"--data", data, "--database", database, "--grant-points", nick, "1000"},
                       dir / "grant.out", dir / "grant.err");
    ASSERT_EQ(grant.WaitExit(20s), 0) << grant.err();
}

TEST_F(HostingTest, GamesLogInsAndWritesLiveThroughARestartAStopAndAKillOfTheDatabase) {
    StartServer({"--move-limit", "30"});
    Register("Payer");
    Register("Payee");
    GrantPoints(dir_, (dir_ / "data").string(), database_, "Payer");
    GrantPoints(dir_, (dir_ / "data").string(), database_, "Payee");

    struct Incident {
        const char* what;
        // What happens to the database once the game is under way; `back` brings it back.
        std::function<void(PrivateCluster&)> hit, back;
        bool gameEndsWhileAway;
    } const incidents[] = {
        {"restart", [](PrivateCluster& c) { ASSERT_TRUE(c.Restart()); }, [](PrivateCluster&) {}, false},
        {"stop", [](PrivateCluster& c) { ASSERT_TRUE(c.Stop()); }, [](PrivateCluster& c) { ASSERT_TRUE(c.Start()); },
         true},
        {"kill", [](PrivateCluster& c) { c.Kill(); }, [](PrivateCluster& c) { ASSERT_TRUE(c.Start()); }, false},
    };
    Writer writer(Url(""), "Payer", "Payee");
    std::vector<std::pair<std::string, CopyReport>> games;
    int table = 0;
    for (const auto& incident : incidents) {
        SCOPED_TRACE(incident.what);
        const std::string player = std::string("P") + incident.what;
        Register(player);
        ChildProcess& copy = StartCopy(player, ++table);
        ASSERT_TRUE(WaitFor([&] { return !ReportOfCopy(copy.out()).hands.empty() || copy.Exited(); }, kGame))
            << copy.err();
        ASSERT_FALSE(copy.Exited()) << copy.err();

        incident.hit(*cluster_);
        if (incident.gameEndsWhileAway) {
            EXPECT_EQ(copy.WaitExit(kGame), 0) << copy.err();
            EXPECT_TRUE(ServerAlive()) << ServerLog();
            EXPECT_EQ(Status("/health"), 503);
            // Requests that need no database are served meanwhile.
            EXPECT_EQ(Status("/directory"), 200);
        }
        incident.back(*cluster_);
        const auto back = Clock::now();
        // The next requests succeed: a log-in within a few seconds of the database's return.
        EXPECT_TRUE(WaitFor([&] { return LogsIn(player); }, 10s)) << ServerLog();
        const auto loggedIn = Clock::now();
        EXPECT_EQ(Status("/health"), 200);
        EXPECT_EQ(copy.WaitExit(kGame), 0) << copy.err();
        EXPECT_TRUE(ServerAlive()) << ServerLog();
        // The writer goes on without a failure once the database has answered again.
        const int done = writer.Done();
        EXPECT_TRUE(WaitFor([&] { return writer.Done() >= done + 6; }, 20s));
        EXPECT_EQ(writer.FailuresAfter(loggedIn + 1s), 0);
        games.emplace_back(player, ReportOfCopy(copy.out()));
        (void)back;
    }
    writer.Stop();

    // Every game played to its end is recorded with its chips and its ten deals, also the one that
    // ended while the database was away.
    for (const auto& game : games) {
        const std::string& player = game.first;  // a name of its own: the lambda below captures it
        const CopyReport& report = game.second;
        SCOPED_TRACE(player);
        ASSERT_FALSE(report.summary.empty());
        std::optional<int> chips;
        EXPECT_TRUE(WaitFor(
            [&] {
                chips = Figure(player, OnlineCriterion::Score);
                return chips.has_value();
            },
            15s))
            << ServerLog();
        EXPECT_EQ(chips, report.SeatOneChips());
        EXPECT_EQ(Figure(player, OnlineCriterion::Games), 10);
    }
    // Every write answered as done is there.
    web::CurlTransport net;
    for (const auto& nick : writer.accounts) EXPECT_TRUE(LogsIn(nick)) << nick;
    for (const auto& nick : writer.results) {
        web::Rows<web::TZuZRecord> rows;
        EXPECT_TRUE(web::WorldOwnPlace(net, Url("/world"), protocol::web::kWorldCategory, nick, "Oslo", rows)) << nick;
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.Nick == nick; })) << nick;
    }
    // No point was made or lost; each transfer answered as done moved its point, and of those that
    // failed, each moved it or not.
    int payer = 0, payee = 0;
    ASSERT_TRUE(web::ReadPoints(net, Url("/account"), "Payer", PasswordOf("Payer"), payer));
    ASSERT_TRUE(web::ReadPoints(net, Url("/account"), "Payee", PasswordOf("Payee"), payee));
    EXPECT_EQ(payer + payee, 2000);
    const int expected = 1000 - writer.paid + writer.paidBack;
    EXPECT_GE(payer, expected - writer.failedPaid);
    EXPECT_LE(payer, expected + writer.failedPaidBack);
    EXPECT_GT(writer.paid + writer.paidBack, 0);
    EXPECT_TRUE(ServerAlive());
    // The log names what happened.
    const std::string log = ServerLog();
    for (const char* line : {"kavra-server: start ", "database-connection-lost", "game-end table=", "write-queued",
                             "write-done"})
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// The server starts before its database: it waits, saying so, and serves once the database is up;
// told to stop meanwhile, it stops; without a wait it gives up at once, as before.
TEST_F(HostingTest, TheServerWaitsForADatabaseThatIsNotUpYet) {
    ASSERT_TRUE(cluster_->Stop());
    StartServer({"--database-wait", "60"}, false);
    EXPECT_TRUE(WaitFor([&] { return ServerLog().find("waiting-for-database") != std::string::npos; }, 20s))
        << ServerLog();
    EXPECT_TRUE(ServerAlive());
    ASSERT_TRUE(cluster_->Start());
    EXPECT_TRUE(WaitFor([&] { return Status("/health") == 200; }, 30s)) << ServerLog();
    EXPECT_EQ(StopServer(), 0);

    ASSERT_TRUE(cluster_->Stop());
    StartServer({"--database-wait", "60"}, false);
    EXPECT_TRUE(WaitFor([&] { return ServerLog().find("waiting-for-database") != std::string::npos; }, 20s));
    EXPECT_EQ(StopServer(10s), 0);

    StartServer({"--database-wait", "0"}, false);
    EXPECT_EQ(server_->WaitExit(20s), 1) << ServerLog();
}

// With PostgreSQL the pictures live in the database: two processes with data folders of their
// own serve the same picture, whichever took the upload.
TEST_F(HostingTest, TwoProcessesWithFoldersOfTheirOwnServeTheSamePictures) {
    StartServer({"--tables", "1-5"});
    const int first = Port();
    auto firstServer = std::move(server_);
    const fs::path firstData = dir_ / "data";
    dir_ = dir_ / "second";
    fs::create_directories(dir_);
    StartServer({"--tables", "6-10"});
    Register("Vera");
    // A JPEG of the account picture's size: start of image, a frame header of 250 x 200, end.
    std::string jpeg("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\xFA\x00\xC8\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"
                     "\xFF\xD9",
                     23);
    const std::string body = "nick=Vera&pw=" + PasswordOf("Vera") + "\n" + jpeg;
    RawConnection upload;
    ASSERT_TRUE(upload.Connect(first, "127.0.0.1"));
    ASSERT_TRUE(upload.Send("POST /picture HTTP/1.1\r\nHost: x\r\nContent-Type: application/octet-stream\r\n"
                            "Content-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n" + body));
    const auto stored = upload.ReadReply(10000);
    ASSERT_TRUE(stored && stored->status == 200) << (stored ? stored->body : "no reply");
    for (int round = 0; round < 4; ++round) {
        RawConnection reader;
        ASSERT_TRUE(reader.Connect(round % 2 ? first : Port(), "127.0.0.1"));
        ASSERT_TRUE(reader.Send(GetRequest("/pic/Vera.jpg")));
        const auto picture = reader.ReadReply(5000);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->status, 200) << round;
        EXPECT_EQ(picture->body, jpeg) << round;
    }
    EXPECT_FALSE(fs::exists(firstData / "pictures" / "Vera.jpg"));
    firstServer->Signal(SIGTERM);
    EXPECT_EQ(firstServer->WaitExit(20s), 0);
}

// The host's monitoring: health follows the database, the metrics count what happened and are
// read from this machine only.
TEST_F(HostingTest, HealthFollowsTheDatabaseAndMetricsCountWhatHappened) {
    StartServer();
    Register("Vera");
    EXPECT_FALSE(LogsIn("Nobody"));
    EXPECT_EQ(Status("/health"), 200);
    ASSERT_TRUE(cluster_->Stop());
    EXPECT_EQ(Status("/health"), 503);
    ASSERT_TRUE(cluster_->Start());
    EXPECT_TRUE(WaitFor([&] { return Status("/health") == 200; }, 10s));
    const std::string metrics = Body("/metrics");
    for (const char* family :
         {"kavra_http_requests_total{service=\"account\",status=\"200\"}", "kavra_http_request_duration_seconds_bucket",
          "kavra_login_failures_total 1", "kavra_http_open_connections", "kavra_tables_playing 0",
          "kavra_seats_held 0", "kavra_store_errors_total", "kavra_store_reconnects_total", "kavra_writes_queued 0",
          "kavra_http_requests_total{service=\"health\",status=\"503\"}"})
        EXPECT_NE(metrics.find(family), std::string::npos) << family << "\n" << metrics;
    EXPECT_EQ(Status("/metrics", "127.0.0.2"), 200);  // loopback is this machine
    StopServer();
    StartServer({"--metrics-from", "10.0.0.0/8"});
    EXPECT_EQ(Status("/metrics"), 404);
}

}  // namespace
}  // namespace kavra::server::test_support
