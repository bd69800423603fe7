#pragma once
// What the hosting tests share: a kavra-server process on a PostgreSQL cluster of the test's own
// (which the test restarts, stops and kills), one-seat games against the server's computer players
// played by kavra-tool online-play copies, and a writer that keeps entering results, accounts and
// point transfers and remembers which the server acknowledged. Every process a test starts is
// stopped in teardown, every wait is bounded.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "protocol/web_fields.h"
#include "tests/server/child_process.h"
#include "tests/server/private_cluster.h"
#include "tests/server/raw_http.h"

namespace kavra::server::test_support {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What one online-play copy printed: its hand lines and closing line.
struct CopyReport {
    std::vector<std::string> hands;
    std::string summary;
    // Online seat 1's chips in the closing line, or after the last hand line.
    int SeatOneChips() const {
        const std::string& line = summary.empty() ? (hands.empty() ? summary : hands.back()) : summary;
        const auto at = line.find("\"1\":", line.find("\"chips\""));
        return at == std::string::npos ? 0 : std::stoi(line.substr(at + 4));
    }
};

inline CopyReport ReportOfCopy(const std::string& out) {
    CopyReport r;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with("{\"hand\":")) r.hands.push_back(line);
        else if (line.starts_with("{\"hands\":")) r.summary = line;
    }
    return r;
}

inline std::string PasswordOf(const std::string& nick) { return "pw-" + nick; }

class HostingTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() /
               ("kavra-hosting-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        cluster_ = std::make_unique<PrivateCluster>();
        ASSERT_TRUE(cluster_->made()) << "no PostgreSQL cluster: " << cluster_->Log();
        database_ = cluster_->NewDatabase("community");
    }
    void TearDown() override {
        copies_.clear();
        StopServer();
        cluster_.reset();
        fs::remove_all(dir_);
    }

    // kavra-server on the cluster's database with tables whose free seats computer players take
    // after a second, on ports it chooses itself; waits until it answers. `extra` options come last.
    void StartServer(const std::vector<std::string>& extra = {}, bool waitReady = true) {
        port_ = 0, tableBase_ = 0;
        portFile_ = dir_ / "ports";
        fs::remove(portFile_);
        std::vector<std::string> args{"--data",       (dir_ / "data").string(),
                                      "--listen",     "127.0.0.1:0",
                                      "--port-file",  portFile_.string(),
                                      "--database",   database_,
                                      "--table-port", "0",
                                      "--bots-after", "1",
                                      "--bot-pause",  "20",
                                      // Every write of a test comes from one address.
                                      "--writes-per-minute", "100000",
                                      "--write-burst", "100000"};
        args.insert(args.end(), extra.begin(), extra.end());
        server_ = std::make_unique<ChildProcess>(KAVRA_SERVER_EXE, args, dir_ / "server.out", dir_ / "server.err");
        if (!waitReady) return;
        if (!WaitFor([&] { return server_->Exited().has_value() || Status("/health") == 200; }, 20s) ||
            server_->Exited())
            FAIL() << "kavra-server did not start: " << server_->err();
    }
    // SIGTERM; the exit code, or nothing when it did not end within `limit`.
    std::optional<int> StopServer(std::chrono::milliseconds limit = 30s) {
        if (!server_) return std::nullopt;
        server_->Signal(SIGTERM);
        const auto code = server_->WaitExit(limit);
        if (!code) ADD_FAILURE() << "the server did not stop on SIGTERM";
        server_->Kill();
        return code;
    }
    bool ServerAlive() { return server_ && !server_->Exited(); }
    std::string ServerLog() const { return server_ ? server_->err() : std::string(); }

    // The server's web port, once it has written its port file (0 before: it serves nothing yet).
    int Port() const {
        if (port_ == 0) {
            std::ifstream in(portFile_);
            if (!(in >> port_ >> tableBase_)) port_ = 0, tableBase_ = 0;
        }
        return port_;
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(Port()) + path; }
    int Status(const std::string& path, const char* source = "127.0.0.1") const {
        RawConnection connection;
        if (Port() == 0 || !connection.Connect(port_, source, 2000) || !connection.Send(GetRequest(path), 2000))
            return 0;
        const auto reply = connection.ReadReply(5000);
        return reply ? reply->status : 0;
    }
    std::string Body(const std::string& path) const {
        RawConnection connection;
        if (Port() == 0 || !connection.Connect(port_, "127.0.0.1", 2000) || !connection.Send(GetRequest(path), 2000))
            return {};
        const auto reply = connection.ReadReply(5000);
        return reply ? reply->body : std::string();
    }

    void Register(const std::string& nick) {
        web::CurlTransport net;
        web::TZuZUser user;
        user.Nick = nick, user.Pw = PasswordOf(nick), user.City = "Omsk", user.DateR = "01.02.2026";
        ASSERT_EQ(web::RegisterAccount(net, Url("/account"), user), web::TokenReply::Done) << nick;
    }
    bool LogsIn(const std::string& nick) {
        web::CurlTransport net;
        web::TZuZUser user;
        return web::ReadAccount(net, Url("/account"), nick, PasswordOf(nick), user);
    }

    // One person at `table` against the server's computer players, seated once this returns.
    ChildProcess& StartCopy(const std::string& nick, int table) {
        const auto n = std::to_string(copies_.size() + 1);
        copies_.push_back(std::make_unique<ChildProcess>(
            KAVRA_TOOL,
            std::vector<std::string>{"online-play", "--services", Url(""), "--nick", nick, "--pw", PasswordOf(nick),
                                     "--table", std::to_string(table), "--seed", n},
            dir_ / ("copy" + n + ".out"), dir_ / ("copy" + n + ".err")));
        ChildProcess& copy = *copies_.back();
        EXPECT_TRUE(WaitFor([&] { return copy.err().find("seat ") != std::string::npos || copy.Exited(); }, 20s))
            << nick << " took no seat";
        return copy;
    }
    // The tournament's figure of `nick` by `criterion`, or nothing when it has none.
    std::optional<int> Figure(const std::string& nick, protocol::web::OnlineCriterion criterion) {
        web::CurlTransport net;
        web::Rows<web::OnlineTopRow> rows;
        if (!web::OnlineTopTen(net, Url("/tour"), protocol::web::kGameNumber, criterion, rows)) return std::nullopt;
        for (const auto& r : rows)
            if (r.Nick == nick) return r.Value;
        return std::nullopt;
    }

    fs::path dir_;
    std::unique_ptr<PrivateCluster> cluster_;
    std::string database_;
    std::unique_ptr<ChildProcess> server_;
    fs::path portFile_;
    mutable int port_ = 0, tableBase_ = 0;  // read from the port file on first use
    std::vector<std::unique_ptr<ChildProcess>> copies_;
};

// Keeps writing while the database comes and goes: accounts, world results and one-point transfers
// between two accounts, one after another, remembering what the server answered as done.
class Writer {
public:
    Writer(std::string url, std::string payer, std::string payee)
        : url_(std::move(url)), payer_(std::move(payer)), payee_(std::move(payee)) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Writer() { Stop(); }
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }

    std::vector<std::string> accounts, results;  // acknowledged, by nick
    // Transfers answered as done, and those whose answer was a failure (done or not, no one knows).
    int paid = 0, paidBack = 0, failedPaid = 0, failedPaidBack = 0;
    // Writes answered as done so far, and failures after `since`; safe while it runs.
    int Done() {
        const std::lock_guard lock(mutex_);
        return static_cast<int>(accounts.size() + results.size()) + paid + paidBack;
    }
    int FailuresAfter(std::chrono::steady_clock::time_point since) {
        const std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& at : failureTimes_) n += at > since ? 1 : 0;
        return n;
    }

private:
    void Run() {
        web::CurlTransport net;
        for (int i = 0; !stop_; ++i) {
            const std::string nick = "W" + std::to_string(i);
            web::TZuZUser user;
            user.Nick = nick, user.Pw = PasswordOf(nick), user.City = "Omsk", user.DateR = "01.02.2026";
            Note(web::RegisterAccount(net, url_ + "/account", user) == web::TokenReply::Done, accounts, nick);
            web::TZuZRecord row;
            row.GID = protocol::web::kWorldCategory, row.Nick = "R" + std::to_string(i), row.City = "Oslo";
            row.Country = "3-066", row.Score = i % 17, row.R07 = "M", row.R09 = "#", row.R10 = "#";
            int place = 0;
            Note(web::WorldResult(net, url_ + "/world", row, place), results, row.Nick);
            const bool back = i % 2 == 1;
            const std::string& from = back ? payee_ : payer_;
            const std::string& to = back ? payer_ : payee_;
            const bool done = web::TransferPoints(net, url_ + "/account", to, 1, {from, PasswordOf(from)});
            const std::lock_guard lock(mutex_);
            (done ? (back ? paidBack : paid) : (back ? failedPaidBack : failedPaid)) += 1;
            if (!done) Failed();
        }
    }
    void Note(bool done, std::vector<std::string>& list, const std::string& nick) {
        const std::lock_guard lock(mutex_);
        if (done) list.push_back(nick);
        else Failed();
    }
    // A client that failed tries again after a moment, as the game does.
    void Failed() {
        failureTimes_.push_back(std::chrono::steady_clock::now());
        std::this_thread::sleep_for(20ms);
    }

    std::string url_, payer_, payee_;
    std::vector<std::chrono::steady_clock::time_point> failureTimes_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace kavra::server::test_support
