// A host's restarts, upgrades and moves: SIGTERM lets the games in play end (or records the deals
// of those it must cut), a SQLite community moves to PostgreSQL whole, and the operator's commands
// run as root beside the packaged service leave nothing behind that the service cannot use.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/server/hosting_fixture.h"

namespace kavra::server::test_support {
namespace {

using protocol::web::OnlineCriterion;

constexpr auto kGame = 90s;

// SIGTERM while a game is under way. Given time, the game plays on to its end and is recorded
// whole while no new game can start; not given time (a short --drain, or a second SIGTERM), it is
// cut and the deals played are recorded with the chips of the last finished hand.
TEST_F(HostingTest, SigtermLetsTheGameInPlayEndOrRecordsTheDealsOfTheOneItCuts) {
    struct Case {
        const char* what;
        std::vector<std::string> options;
        bool secondSignal;
        bool ends;  // the game plays to its end
    } const cases[] = {
        {"given time", {"--bot-pause", "60"}, false, true},
        {"a short drain", {"--bot-pause", "300", "--drain", "1"}, false, false},
        {"a second signal", {"--bot-pause", "300"}, true, false},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartServer(c.options);
        const std::string player = "P" + std::to_string(++round), late = "L" + std::to_string(round);
        Register(player);
        Register(late);
        ChildProcess& copy = StartCopy(player, 1);
        ASSERT_TRUE(WaitFor([&] { return ReportOfCopy(copy.out()).hands.size() >= 2 || copy.Exited(); }, kGame));
        ASSERT_FALSE(copy.Exited()) << copy.err();
        server_->Signal(SIGTERM);
        if (c.secondSignal) {
            std::this_thread::sleep_for(300ms);  // the first has been taken
            server_->Signal(SIGTERM);
        }
        if (c.ends) {
            // Meanwhile no new game starts: the lobby soon lists no table server for the other
            // tables, and a copy finds no seat there.
            EXPECT_TRUE(WaitFor(
                [&] {
                    web::CurlTransport net;
                    web::Rows<web::TZuZTable_4> tables;
                    return web::OnlineTables(net, Url("/tour"), protocol::web::kGameNumber, tables) &&
                           tables.size() >= 2 && tables[1].Port == 0 && tables[0].Port > 0;
                },
                10s));
            ChildProcess& latecomer = StartCopy(late, 2);
            EXPECT_EQ(latecomer.WaitExit(20s), 1) << latecomer.err();
            EXPECT_NE(latecomer.err().find("no table server"), std::string::npos) << latecomer.err();
        }
        // A cut game ends for the copy as one the server ended: it leaves the table.
        const auto left = copy.WaitExit(kGame);
        ASSERT_TRUE(left) << copy.err();
        if (c.ends) {
            EXPECT_EQ(left, 0) << copy.err();
        }
        EXPECT_EQ(server_->WaitExit(c.ends ? kGame : 20s), 0) << ServerLog();
        const CopyReport report = ReportOfCopy(copy.out());
        const std::string log = ServerLog();
        EXPECT_NE(log.find(c.ends ? "ending=complete" : "ending=cut"), std::string::npos) << log;

        StartServer();  // the figures, read from the database the stopped server wrote
        const auto deals = Figure(player, OnlineCriterion::Games);
        ASSERT_TRUE(deals) << "no deals recorded";
        const int hands = static_cast<int>(report.hands.size());
        if (c.ends) {
            EXPECT_EQ(*deals, 10);
        } else {
            // The deal in progress when the game was cut counts, as for a seat that leaves.
            EXPECT_GE(*deals, hands);
            EXPECT_LE(*deals, hands + 1);
            EXPECT_LT(*deals, 10);
        }
        CopyReport played = report;
        played.summary.clear();  // after a cut, the chips of the last finished hand
        EXPECT_EQ(Figure(player, OnlineCriterion::Score), c.ends ? report.SeatOneChips() : played.SeatOneChips());
        StopServer();
        copies_.clear();
    }
}

// --- Moving from SQLite ---------------------------------------------------------------------------

std::int64_t CountRows(const fs::path& file, const std::string& table) {
    sqlite3* db = nullptr;
    std::int64_t n = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT COUNT(*) FROM " + table).c_str(), -1, &s, nullptr) == SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW)
            n = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return n;
}

TEST_F(HostingTest, AMoveFromSqliteKeepsEveryRowAndEveryPasswordAndRefusesATargetWithData) {
    // A SQLite community: accounts with points and game records, world results with ties, chat
    // lines, statistics, news and a picture.
    const fs::path sqlite = dir_ / "sqlite";
    const std::string database = database_;
    database_.clear();
    port_ = 0;
    portFile_ = dir_ / "old.ports";
    {
        ChildProcess old(KAVRA_SERVER_EXE,
                         {"--data", sqlite.string(), "--listen", "127.0.0.1:0", "--port-file", portFile_.string()},
                         dir_ / "old.out", dir_ / "old.err");
        ASSERT_TRUE(WaitFor([&] { return Status("/health") == 200 || old.Exited(); }, 20s) && !old.Exited())
            << old.err();
        for (const char* nick : {"Vera", "Ivan", "Anna"}) Register(nick);
        web::CurlTransport net;
        for (int i = 0; i < 12; ++i) {
            web::TZuZRecord row;
            row.GID = protocol::web::kWorldCategory, row.Nick = "R" + std::to_string(i), row.City = "Oslo";
            row.Country = "3-066", row.Score = i % 4, row.R07 = "M", row.R09 = "#", row.R10 = "#";
            int place = 0;
            ASSERT_TRUE(web::WorldResult(net, Url("/world"), row, place));
        }
        web::TZuZRecord chat;
        chat.GID = protocol::web::kChatCategory, chat.Nick = "Vera", chat.City = "Omsk", chat.Country = "1-001";
        chat.R07 = "W", chat.R09 = "Hello", chat.R10 = "today";
        int number = 0;
        ASSERT_TRUE(web::WorldResult(net, Url("/world"), chat, number));
        ASSERT_TRUE(web::StartReport(net, Url("/stat"), 815, 1, 1, number));
        old.Signal(SIGTERM);
        ASSERT_EQ(old.WaitExit(20s), 0);
    }
    for (const char* command : {"--add-news", "--grant-points"}) {
        std::vector<std::string> args{"--data", sqlite.string(), command};
        if (std::string(command) == "--add-news") args.push_back("The cup starts on Friday.");
        else args.insert(args.end(), {"Vera", "250"});
        ChildProcess run(KAVRA_SERVER_EXE, args, dir_ / "command.out", dir_ / "command.err");
        ASSERT_EQ(run.WaitExit(20s), 0) << run.err();
    }
    const std::string jpeg = "\xFF\xD8 a picture \xFF\xD9";
    std::ofstream(sqlite / "pictures" / "Vera.jpg", std::ios::binary) << jpeg;

    const fs::path file = sqlite / "kavra-services.db";
    const auto move = [&](const std::string& into) {
        return std::make_unique<ChildProcess>(
            KAVRA_SERVER_EXE,
            std::vector<std::string>{"--data", (dir_ / "data").string(), "--database", into, "--migrate-from",
                                     file.string()},
            dir_ / "move.out", dir_ / "move.err");
    };
    auto moved = move(database);
    ASSERT_EQ(moved->WaitExit(120s), 0) << moved->err();
    const std::string said = moved->out();
    for (const auto& [table, expected] : std::vector<std::pair<std::string, std::int64_t>>{
             {"account", 3}, {"world_result", 13}, {"statistics", 1}, {"news", 1}})
        EXPECT_NE(said.find("moved " + std::to_string(expected) + " rows of " + table + ", each checked"),
                  std::string::npos)
            << table << " (" << CountRows(file, table) << " in SQLite)\n"
            << said;
    EXPECT_NE(said.find("moved 1 account pictures"), std::string::npos) << said;

    // The community goes on on PostgreSQL: old passwords log in, balances, places and news are
    // there, the picture is served and new results take the next ids.
    database_ = database;
    StartServer();
    for (const char* nick : {"Vera", "Ivan", "Anna"}) EXPECT_TRUE(LogsIn(nick)) << nick;
    web::CurlTransport net;
    int points = 0;
    ASSERT_TRUE(web::ReadPoints(net, Url("/account"), "Vera", PasswordOf("Vera"), points));
    EXPECT_EQ(points, 250);
    int size = 0;
    ASSERT_TRUE(web::WorldTableSize(net, Url("/world"), protocol::web::kWorldCategory, size));
    EXPECT_EQ(size, 12);
    web::TZuZRecord row;
    row.GID = protocol::web::kWorldCategory, row.Nick = "New", row.City = "Oslo", row.Country = "3-066";
    row.Score = 2, row.R07 = "M", row.R09 = "#", row.R10 = "#";
    int place = 0;
    ASSERT_TRUE(web::WorldResult(net, Url("/world"), row, place));
    EXPECT_EQ(place, 7);  // after the three 3s and the three earlier 2s
    EXPECT_EQ(web::ReadNewsNumber(net, Url("/news/")), 1);
    EXPECT_EQ(Body("/pic/Vera.jpg"), jpeg);

    // A second move into the database that now holds a community is refused and changes nothing.
    StopServer();
    moved = move(database);
    EXPECT_EQ(moved->WaitExit(60s), 2) << moved->err();
    EXPECT_NE(moved->err().find("holds data already"), std::string::npos) << moved->err();
    StartServer();
    ASSERT_TRUE(web::WorldTableSize(net, Url("/world"), protocol::web::kWorldCategory, size));
    EXPECT_EQ(size, 13);
}

}  // namespace
}  // namespace kavra::server::test_support
