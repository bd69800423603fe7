// Whole online games as separate processes: a real kavra-server on loopback and kavra-tool
// online-play copies, each with its own account. Every wait is bounded, and every process a test
// starts is killed in teardown.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "server_ports.h"
#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/web_fields.h"
#include "test_store.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kGameLimit = 60s;  // a whole game of ten hands takes about ten seconds here
constexpr int kHands = 10;

using kavra::server::test_support::WaitFor;
using Process = kavra::server::test_support::ChildProcess;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

using kavra::server::test_support::WaitForPortFile;

// What one copy printed: its hand lines and its closing line.
struct Report {
    std::vector<std::string> hands;
    std::string summary;
};

Report ReportOf(const std::string& out) {
    Report r;
    for (const auto& line : Lines(out)) {
        if (line.starts_with("{\"hand\":")) r.hands.push_back(line);
        else if (line.starts_with("{\"hands\":")) r.summary = line;
    }
    return r;
}

// The chips of online seat `seat` in a closing line: {"hands":10,"chips":{"1":-52,...},...}.
int ChipsOfSeat(const std::string& summary, int seat) {
    const std::string key = "\"" + std::to_string(seat) + "\":";
    const auto at = summary.find(key, summary.find("\"chips\""));
    return at == std::string::npos ? 0 : std::stoi(summary.substr(at + key.size()));
}

class OnlineGameProcess : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-online-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        database_ = std::make_unique<kavra::server::testing::TestDatabase>(dir_ / "data");
    }
    void TearDown() override {
        copies_.clear();  // killed first, so the servers never wait for them
        for (auto* server : {&server_, &other_}) {
            if (!*server) continue;
            (*server)->Signal(SIGTERM);
            if (!(*server)->WaitExit(10s)) ADD_FAILURE() << "a server did not stop on SIGTERM";
            server->reset();
        }
        net_.reset();
        database_.reset();
        fs::remove_all(dir_);
    }

    // A kavra-server on the test's data folder with its web port and tables on ports it finds free,
    // once it serves: its address in `url`, its table base port in `tableBase`.
    std::unique_ptr<Process> Launch(const std::vector<std::string>& extra, const std::string& name, std::string& url,
                                    int& tableBase) {
        net_ = std::make_unique<kavra::web::CurlTransport>();
        const fs::path portFile = dir_ / (name + ".ports");
        std::vector<std::string> args{"--data",       (dir_ / "data").string(), "--listen",    "127.0.0.1:0",
                                      "--table-port", "0",                      "--port-file", portFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const auto database = database_->ServerArguments();
        args.insert(args.end(), database.begin(), database.end());
        auto server = std::make_unique<Process>(KAVRA_SERVER_EXE, args, dir_ / (name + ".out"), dir_ / (name + ".err"));
        EXPECT_TRUE(server->started());
        const auto ports = WaitForPortFile(portFile, [&] { return server->Exited().has_value(); });
        if (!ports) {
            ADD_FAILURE() << "kavra-server did not start: " << server->err();
            return nullptr;
        }
        url = "http://127.0.0.1:" + std::to_string(ports->web);
        tableBase = ports->tableBase;
        return server;
    }

    void StartServer(const std::vector<std::string>& extra = {}) {
        server_ = Launch(extra, "server", url_, tableBase_);
        ASSERT_TRUE(server_);
    }

    void Register(const std::string& nick) {
        kavra::web::TZuZUser user;
        user.Nick = nick, user.Pw = "pw-" + nick, user.City = "Omsk", user.Country1 = "Russia", user.Country2 = "RU";
        user.Sex = 'F', user.EMail = nick + "@example.org", user.DateR = "01.02.2026";
        ASSERT_EQ(kavra::web::RegisterAccount(*net_, url_ + "/account", user), kavra::web::TokenReply::Done) << nick;
    }

    // Starts one copy for `nick` at `table` and waits until it holds its seat, so the copies take
    // seats 1, 2, 3, 4 in the order they are started.
    Process& StartCopy(const std::string& nick, int table = 1, const std::string& services = {},
                       const std::vector<std::string>& extra = {}) {
        const auto n = std::to_string(copies_.size() + 1);
        std::vector<std::string> args{"online-play",
                                      "--services",
                                      services.empty() ? url_ : services,
                                      "--nick",
                                      nick,
                                      "--pw",
                                      "pw-" + nick,
                                      "--table",
                                      std::to_string(table),
                                      "--seed",
                                      n};
        args.insert(args.end(), extra.begin(), extra.end());
        copies_.push_back(
            std::make_unique<Process>(KAVRA_TOOL, args, dir_ / ("copy" + n + ".out"), dir_ / ("copy" + n + ".err")));
        Process& copy = *copies_.back();
        EXPECT_TRUE(copy.started());
        EXPECT_TRUE(WaitFor([&] { return copy.err().find("seat ") != std::string::npos || copy.Exited(); }, 20s))
            << nick << " took no seat";
        EXPECT_FALSE(copy.Exited()) << nick << ": " << copy.err();
        return copy;
    }

    void StartFourCopies() {
        for (const char* nick : kNicks) Register(nick);
        for (const char* nick : kNicks) StartCopy(nick);
    }

    // Waits for every copy to end; their exit codes.
    std::vector<std::optional<int>> WaitAll() {
        std::vector<std::optional<int>> codes;
        for (auto& c : copies_) codes.push_back(c->WaitExit(kGameLimit));
        return codes;
    }

    std::map<std::string, int> TopTen(kavra::web::OnlineCriterion criterion) {
        kavra::web::Rows<kavra::web::OnlineTopRow> rows;
        EXPECT_TRUE(kavra::web::OnlineTopTen(*net_, url_ + "/tour", kavra::web::kGameNumber, criterion, rows));
        std::map<std::string, int> byNick;
        for (const auto& r : rows)
            if (!kavra::web::IsEmptyRow(r)) byNick[r.Nick] = r.Value;
        return byNick;
    }

    // Four copies play the game started at table 1; every copy prints the same hands and chips, and
    // the tournament records those chips.
    void PlayFourCopies();

    static constexpr const char* kNicks[] = {"Anna", "Boris", "Clara", "Dmitri"};
    fs::path dir_;
    std::unique_ptr<kavra::server::testing::TestDatabase> database_;
    std::unique_ptr<Process> server_, other_;
    std::string url_;
    int tableBase_ = 0;
    std::unique_ptr<kavra::web::CurlTransport> net_;
    std::vector<std::unique_ptr<Process>> copies_;
};

TEST_F(OnlineGameProcess, FourCopiesPlayAWholeGameAtAFairTableAndReachTheTopTen) {
    StartServer();
    PlayFourCopies();
}

TEST_F(OnlineGameProcess, FourCopiesPlayAWholeGameAtAClassicTableAndReachTheTopTen) {
    StartServer({"--classic-tables", "1-10"});
    PlayFourCopies();
}

void OnlineGameProcess::PlayFourCopies() {
    StartFourCopies();
    const auto codes = WaitAll();
    const Report first = ReportOf(copies_[0]->out());
    ASSERT_EQ(first.hands.size(), static_cast<std::size_t>(kHands)) << copies_[0]->out() << copies_[0]->err();
    ASSERT_FALSE(first.summary.empty());
    for (std::size_t i = 0; i < copies_.size(); ++i) {
        EXPECT_EQ(codes[i], 0) << kNicks[i] << ": " << copies_[i]->err();
        const Report r = ReportOf(copies_[i]->out());
        // The lines name players by online seat, so every copy prints the same ones.
        ASSERT_EQ(r.hands.size(), first.hands.size()) << kNicks[i];
        for (std::size_t h = 0; h < r.hands.size(); ++h)
            EXPECT_EQ(r.hands[h], first.hands[h]) << kNicks[i] << " hand " << h + 1;
        EXPECT_EQ(r.summary, first.summary) << kNicks[i];
        EXPECT_EQ(copies_[i]->out().find("\"differs\""), std::string::npos) << "the server counted as the copies did";
    }
    // Seat 1's result reaches the tournament's figures: each account's chips and the ten deals.
    std::map<std::string, int> score, deals;
    ASSERT_TRUE(WaitFor(
        [&] {
            score = TopTen(kavra::web::OnlineCriterion::Score);
            return score.size() == 4;
        },
        5s));
    deals = TopTen(kavra::web::OnlineCriterion::Games);
    for (int seat = 1; seat <= 4; ++seat) {
        const std::string nick = kNicks[seat - 1];
        EXPECT_EQ(score[nick], ChipsOfSeat(first.summary, seat)) << nick;
        EXPECT_EQ(deals[nick], kHands) << nick;
    }
}

// One copy goes away mid-game (killed) or stops answering (stopped): the server tells the others,
// who end with exit 1 and a notice, after the same hands.
TEST_F(OnlineGameProcess, ACopyThatDiesOrStopsAnsweringEndsTheGameForTheOthers) {
    struct Case {
        const char* what;
        int signal;
        std::size_t victim;  // index of the copy
        const char* notice;  // in the others' error output
    } const cases[] = {
        {"killed", SIGKILL, 2, "left"},
        {"stopped", SIGSTOP, 1, "time of the player"},
    };
    // A short move limit, so the stopped copy is timed out within the test's time.
    StartServer({"--move-limit", "2"});
    for (const char* nick : kNicks) Register(nick);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copies_.clear();
        for (const char* nick : kNicks) StartCopy(nick);
        Process& victim = *copies_[c.victim];
        // Once the first hand is over, whenever the victim goes, the game ends for the others.
        ASSERT_TRUE(WaitFor([&] { return !ReportOf(victim.out()).hands.empty() || victim.Exited(); }, kGameLimit));
        victim.Signal(c.signal);

        std::vector<Report> survivors;
        for (std::size_t i = 0; i < copies_.size(); ++i) {
            if (i == c.victim) continue;
            EXPECT_EQ(copies_[i]->WaitExit(kGameLimit), 1) << kNicks[i] << ": " << copies_[i]->err();
            EXPECT_NE(copies_[i]->err().find(c.notice), std::string::npos) << kNicks[i] << ": " << copies_[i]->err();
            survivors.push_back(ReportOf(copies_[i]->out()));
            EXPECT_LT(survivors.back().hands.size(), static_cast<std::size_t>(kHands)) << kNicks[i];
            EXPECT_FALSE(survivors.back().summary.empty()) << kNicks[i];
        }
        // The same hands and chips up to the end: every copy writes a hand's line when the step
        // that ended it has run, so an end that comes next leaves none out.
        for (const Report& r : survivors) {
            const Report& other = survivors.front();
            EXPECT_EQ(r.hands, other.hands);
            for (int seat = 1; seat <= 4; ++seat)
                EXPECT_EQ(ChipsOfSeat(r.summary, seat), ChipsOfSeat(other.summary, seat)) << "seat " << seat;
        }
        if (c.signal == SIGSTOP) {
            // Woken up, it finds its connection gone.
            victim.Signal(SIGCONT);
            EXPECT_EQ(victim.WaitExit(20s), 1) << victim.err();
        }
        // The table is free again for the next game.
        kavra::web::Rows<kavra::web::TZuZTable_4> tables;
        EXPECT_TRUE(WaitFor(
            [&] {
                return kavra::web::OnlineTables(*net_, url_ + "/tour", kavra::web::kGameNumber, tables) &&
                       !tables.empty() && tables[0].Free == 4;
            },
            5s));
    }
}

// One person against the server's computer players: the seats fill after a second, the lobby shows
// the bots, the game runs to its end, and only the person enters the tournament's figures.
TEST_F(OnlineGameProcess, OnePersonPlaysAWholeGameAgainstServerComputerPlayers) {
    StartServer({"--bots-after", "1", "--bot-pause", "20"});
    Register("Anna");
    Process& copy = StartCopy("Anna");
    ASSERT_TRUE(WaitFor([&] { return !ReportOf(copy.out()).hands.empty() || copy.Exited(); }, kGameLimit));
    kavra::web::Rows<kavra::web::TZuZTable_4> tables;
    ASSERT_TRUE(kavra::web::OnlineTables(*net_, url_ + "/tour", kavra::web::kGameNumber, tables));
    ASSERT_FALSE(tables.empty());
    EXPECT_EQ(tables[0].Nick1, "Anna");
    EXPECT_EQ(tables[0].Nick2, "Bot1");
    EXPECT_EQ(tables[0].Nick3, "Bot2");
    EXPECT_EQ(tables[0].Nick4, "Bot3");

    EXPECT_EQ(copy.WaitExit(kGameLimit), 0) << copy.err();
    const Report r = ReportOf(copy.out());
    EXPECT_EQ(r.hands.size(), static_cast<std::size_t>(kHands)) << copy.out();
    ASSERT_FALSE(r.summary.empty());
    std::map<std::string, int> score;
    ASSERT_TRUE(WaitFor(
        [&] {
            score = TopTen(kavra::web::OnlineCriterion::Score);
            return !score.empty();
        },
        5s));
    EXPECT_EQ(score, (std::map<std::string, int>{{"Anna", ChipsOfSeat(r.summary, 1)}}));
}

// Two people at a fair table with two of the server's computer players: the computer players are
// dealt their own cards only, the game runs to its end, both copies end with the chips the server
// records, and only the people enter the figures.
TEST_F(OnlineGameProcess, TwoPeopleAtAFairTablePlayAWholeGameAgainstServerComputerPlayers) {
    StartServer({"--bots-after", "3", "--bot-pause", "20"});
    Register("Anna");
    Register("Boris");
    Process& anna = StartCopy("Anna");
    Process& boris = StartCopy("Boris");
    EXPECT_EQ(anna.WaitExit(kGameLimit), 0) << anna.err();
    EXPECT_EQ(boris.WaitExit(kGameLimit), 0) << boris.err();
    const Report a = ReportOf(anna.out()), b = ReportOf(boris.out());
    ASSERT_EQ(a.hands.size(), static_cast<std::size_t>(kHands)) << anna.out();
    EXPECT_EQ(a.hands, b.hands);
    EXPECT_EQ(a.summary, b.summary);
    std::map<std::string, int> score;
    ASSERT_TRUE(WaitFor(
        [&] {
            score = TopTen(kavra::web::OnlineCriterion::Score);
            return score.size() == 2;
        },
        5s));
    EXPECT_EQ(score,
              (std::map<std::string, int>{{"Anna", ChipsOfSeat(a.summary, 1)}, {"Boris", ChipsOfSeat(a.summary, 2)}}));
}

// A copy that plays only the classic way at a table that deals fair is told so and let go at once,
// with no card dealt; at a classic table of the same server it plays.
TEST_F(OnlineGameProcess, AnOlderCopyAtAFairTableIsLetGoAtOnce) {
    StartServer({"--classic-tables", "2", "--bots-after", "1", "--bot-pause", "20"});
    Register("Anna");
    Process refused(
        KAVRA_TOOL,
        {"online-play", "--services", url_, "--nick", "Anna", "--pw", "pw-Anna", "--table", "1", "--classic"},
        dir_ / "refused.out", dir_ / "refused.err");
    EXPECT_EQ(refused.WaitExit(20s), 1) << refused.err();
    EXPECT_NE(refused.err().find("deals fair"), std::string::npos) << refused.err();
    EXPECT_TRUE(ReportOf(refused.out()).hands.empty());

    // The seat it took is the lobby's to free; here the account takes another at the classic table.
    kavra::web::SeatRequest leave;
    leave.table = 1, leave.seat = 1, leave.take = false, leave.password = "pw-Anna";
    kavra::web::TZuZClient record;
    record.Nick = "Anna";
    ASSERT_EQ(kavra::web::TakeOrLeaveSeat(*net_, url_ + "/tour", leave, record), kavra::web::TokenReply::Done);
    Process& classic = StartCopy("Anna", 2, {}, {"--classic"});
    EXPECT_EQ(classic.WaitExit(kGameLimit), 0) << classic.err();
    EXPECT_EQ(ReportOf(classic.out()).hands.size(), static_cast<std::size_t>(kHands));
}

// Two servers on one database, each playing half the tables: either one's table list names each
// table's own server, and a game at a table of the second, seated through the first one's
// services, is played there and reaches the figures both show.
TEST_F(OnlineGameProcess, TwoServersOnOneDatabasePlayTheirOwnTables) {
    StartServer({"--tables", "1-5"});
    std::string otherUrl;
    int otherBase = 0;
    other_ = Launch({"--tables", "6-10"}, "other", otherUrl, otherBase);
    ASSERT_TRUE(other_);
    for (const std::string& url : {url_, otherUrl}) {
        kavra::web::Rows<kavra::web::TZuZTable_4> rows;
        ASSERT_TRUE(kavra::web::OnlineTables(*net_, url + "/tour", kavra::web::kGameNumber, rows));
        for (int t = 1; t <= 10; ++t) {
            EXPECT_EQ(rows[static_cast<std::size_t>(t - 1)].IP, "127.0.0.1");
            EXPECT_EQ(rows[static_cast<std::size_t>(t - 1)].Port, (t <= 5 ? tableBase_ : otherBase) + t) << t;
        }
    }
    for (const char* nick : kNicks) Register(nick);
    for (const char* nick : kNicks) StartCopy(nick, 7);
    const auto codes = WaitAll();
    const Report first = ReportOf(copies_[0]->out());
    ASSERT_EQ(first.hands.size(), static_cast<std::size_t>(kHands)) << copies_[0]->err();
    for (std::size_t i = 0; i < copies_.size(); ++i) EXPECT_EQ(codes[i], 0) << kNicks[i] << ": " << copies_[i]->err();
    const std::string firstServer = url_;
    url_ = otherUrl;
    std::map<std::string, int> score;
    ASSERT_TRUE(WaitFor(
        [&] {
            score = TopTen(kavra::web::OnlineCriterion::Score);
            return score.size() == 4;
        },
        5s));
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(score[kNicks[seat - 1]], ChipsOfSeat(first.summary, seat));
    url_ = firstServer;
    EXPECT_EQ(TopTen(kavra::web::OnlineCriterion::Score), score);
}

// Two servers on one database at once: a game at a table of each, and beside them a race of point
// transfers and world results sent through both. Every game reaches the figures, both servers show
// the same top tens, and the points only moved: each balance is its start plus the transfers
// answered as done, none below zero.
TEST_F(OnlineGameProcess, TwoServersPlayAGameEachWhileTransfersAndResultsRaceThroughBoth) {
    StartServer({"--tables", "1-5"});
    std::string otherUrl;
    int otherBase = 0;
    other_ = Launch({"--tables", "6-10"}, "other", otherUrl, otherBase);
    ASSERT_TRUE(other_);
    const std::vector<std::string> players{"Anna", "Boris", "Clara", "Dmitri", "Elena", "Fedor", "Galina", "Igor"};
    const std::vector<std::string> bank{"Pavel", "Rita", "Sergei", "Tanya"};
    for (const auto& nick : players) Register(nick);
    for (const auto& nick : bank) Register(nick);
    constexpr int kStart = 500;
    database_->OperatorSql("UPDATE account SET r04 = " + std::to_string(kStart) +
                           " WHERE nick IN ('Pavel', 'Rita', 'Sergei', 'Tanya')");
    for (std::size_t i = 0; i < 4; ++i) StartCopy(players[i], 2, url_);
    for (std::size_t i = 4; i < 8; ++i) StartCopy(players[i], 7, otherUrl);

    // The race: two threads on each server, each sending transfers among the bank's accounts (big
    // enough that some find too few points) and world results, while the games play.
    struct Done {
        std::string payer, recipient;
        int points;
    };
    constexpr int kPerThread = 25;
    std::vector<std::vector<Done>> done(4);
    std::vector<int> results(4, 0);
    std::vector<std::thread> racers;
    for (int t = 0; t < 4; ++t) {
        racers.emplace_back([&, t] {
            kavra::web::CurlTransport net;
            const std::string& services = t % 2 ? otherUrl : url_;
            std::mt19937 random(static_cast<unsigned>(t) + 11);
            for (int i = 0; i < kPerThread; ++i) {
                const std::string& payer = bank[random() % bank.size()];
                std::string recipient = payer;
                while (recipient == payer) recipient = bank[random() % bank.size()];
                const int points = 1 + static_cast<int>(random() % 300);
                if (kavra::web::TransferPoints(net, services + "/account", recipient, points, {payer, "pw-" + payer}))
                    done[static_cast<std::size_t>(t)].push_back({payer, recipient, points});
                if (i % 5 == 0) {
                    kavra::web::TZuZRecord row;
                    row.GID = kavra::protocol::web::kWorldCategory, row.Nick = "W" + std::to_string(t * 100 + i);
                    row.City = "Oslo", row.Country = "3-066", row.Score = static_cast<int>(random() % 7);
                    row.R07 = "M", row.R09 = "#", row.R10 = "#";
                    int place = 0;
                    if (kavra::web::WorldResult(net, services + "/world", row, place))
                        ++results[static_cast<std::size_t>(t)];
                }
            }
        });
    }
    for (auto& r : racers) r.join();
    const auto codes = WaitAll();
    for (std::size_t i = 0; i < copies_.size(); ++i) EXPECT_EQ(codes[i], 0) << players[i] << ": " << copies_[i]->err();

    std::map<std::string, int> expected;
    for (const auto& nick : bank) expected[nick] = kStart;
    int transfers = 0;
    for (const auto& list : done)
        for (const auto& d : list) expected[d.payer] -= d.points, expected[d.recipient] += d.points, ++transfers;
    EXPECT_GT(transfers, 0);
    for (const auto& nick : bank) {
        for (const std::string& services : {url_, otherUrl}) {
            int points = -1;
            ASSERT_TRUE(kavra::web::ReadPoints(*net_, services + "/account", nick, "pw-" + nick, points)) << nick;
            EXPECT_EQ(points, expected[nick]) << nick << " through " << services;
            EXPECT_GE(points, 0) << nick;
        }
    }

    // Each game's chips reach the tournament's figures, the same through either server.
    const std::string firstServer = url_;
    std::map<std::string, int> score;
    ASSERT_TRUE(WaitFor(
        [&] {
            score = TopTen(kavra::web::OnlineCriterion::Score);
            return score.size() == players.size();
        },
        5s));
    for (std::size_t game = 0; game < 2; ++game) {
        const Report report = ReportOf(copies_[game * 4]->out());
        ASSERT_EQ(report.hands.size(), static_cast<std::size_t>(kHands)) << copies_[game * 4]->err();
        for (int seat = 1; seat <= 4; ++seat)
            EXPECT_EQ(score[players[game * 4 + static_cast<std::size_t>(seat - 1)]], ChipsOfSeat(report.summary, seat));
    }
    url_ = otherUrl;
    EXPECT_EQ(TopTen(kavra::web::OnlineCriterion::Score), score);
    url_ = firstServer;

    // The world table: every result answered as stored, in the same order through either server.
    const int stored = results[0] + results[1] + results[2] + results[3];
    kavra::web::Rows<kavra::web::TZuZRecord> first, second;
    for (const std::string& services : {url_, otherUrl}) {
        int size = 0;
        ASSERT_TRUE(kavra::web::WorldTableSize(*net_, services + "/world", kavra::protocol::web::kWorldCategory, size));
        EXPECT_EQ(size, stored);
    }
    ASSERT_TRUE(kavra::web::WorldTopTen(*net_, url_ + "/world", kavra::protocol::web::kWorldCategory, first));
    ASSERT_TRUE(kavra::web::WorldTopTen(*net_, otherUrl + "/world", kavra::protocol::web::kWorldCategory, second));
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].Nick, second[i].Nick) << i;
        EXPECT_EQ(first[i].Place, second[i].Place) << i;
        if (i > 0 && !kavra::web::IsEmptyRow(first[i])) {
            EXPECT_LE(first[i].Score, first[i - 1].Score) << i;
        }
    }
}

}  // namespace
