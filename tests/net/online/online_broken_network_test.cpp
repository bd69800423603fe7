// An online game over a broken network: kavra-server's table server and one kavra-tool online-play
// copy against the server's computer players, with a loopback proxy between the copy and its table.
// The server announces its tables at ::1, where the proxies listen, and each proxy passes a table's
// connection on to the server at 127.0.0.1. Over split, joined or delayed bytes the game carries on
// to its end; a connection cut or stalled ends the copy within a bounded time, through the lost
// connection or time-out path, with every hand it wrote adding up.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "net/web/curl_transport.h"
#include "net/web/requests.h"
#include "tests/net/fault_proxy.h"
#include "tests/server/child_process.h"
#include "tests/server/server_ports.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using kavra::test::FaultProxy;
using Fault = FaultProxy::Fault;
using Plan = FaultProxy::Plan;

constexpr int kHands = 10;

using kavra::server::test_support::WaitFor;
using Process = kavra::server::test_support::ChildProcess;

std::vector<std::string> HandLines(const std::string& out) {
    std::vector<std::string> hands;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("{\"hand\":")) hands.push_back(line);
    return hands;
}

// The chips of the four seats in a hand's line sum to zero.
bool ChipsAddUp(const std::string& handLine) {
    static const std::regex chips(R"re("chips":\{"1":(-?\d+),"2":(-?\d+),"3":(-?\d+),"4":(-?\d+)\})re");
    std::smatch m;
    if (!std::regex_search(handLine, m, chips)) return false;
    long sum = 0;
    for (int i = 1; i <= 4; ++i) sum += std::stol(m[i].str());
    return sum == 0;
}

class OnlineBrokenNetwork : public ::testing::Test {
protected:
    void SetUp() override {
        static int counter = 0;
        dir_ = fs::temp_directory_path() /
               ("kavra-online-broken-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        copies_.clear();
        if (server_) {
            server_->Signal(SIGTERM);
            server_->WaitExit(10s);
            server_.reset();
        }
        proxies_.clear();
        fs::remove_all(dir_);
    }

    // The server with its tables announced at ::1, a proxy in front of table t with the plans of
    // case t; false when ::1 cannot be had here.
    bool StartServerBehindProxies(const std::vector<std::pair<Plan, Plan>>& plans) {
        const fs::path portFile = dir_ / "server.ports";
        // The server finds its ports; a proxy port taken on ::1 starts it again elsewhere.
        for (int attempt = 0; attempt < 10; ++attempt) {
            fs::remove(portFile);
            server_ = std::make_unique<Process>(
                KAVRA_SERVER_EXE,
                std::vector<std::string>{"--data", (dir_ / "data").string(), "--listen", "127.0.0.1:0", "--table-port",
                                         "0", "--port-file", portFile.string(), "--table-address", "::1",
                                         "--bots-after", "1", "--bot-pause", "20"},
                dir_ / "server.out", dir_ / "server.err");
            const auto ports = kavra::server::test_support::WaitForPortFile(
                portFile, [&] { return server_->Exited().has_value(); });
            if (!ports) {
                ADD_FAILURE() << "kavra-server did not start: " << server_->err();
                server_.reset();
                return false;
            }
            url_ = "http://127.0.0.1:" + std::to_string(ports->web);
            proxies_.clear();
            bool listening = true;
            for (std::size_t i = 0; i < plans.size() && listening; ++i) {
                const int port = ports->tableBase + static_cast<int>(i) + 1;
                proxies_.push_back(std::make_unique<FaultProxy>(port, plans[i].first, plans[i].second, "::1", port));
                listening = proxies_.back()->port() == port;
            }
            if (listening) return true;
            proxies_.clear();
            server_->Signal(SIGTERM);
            server_->WaitExit(10s);
            server_.reset();
        }
        return false;
    }

    // Registers `nick` and starts its copy at table `table`.
    Process& StartCopy(const std::string& nick, int table, int clockTickMs) {
        kavra::web::CurlTransport net;
        kavra::web::TZuZUser user;
        user.Nick = nick, user.Pw = "pw-" + nick, user.City = "Omsk", user.Country1 = "Russia", user.Country2 = "RU";
        user.Sex = 'F', user.EMail = nick + "@example.org", user.DateR = "01.02.2026";
        EXPECT_EQ(kavra::web::RegisterAccount(net, url_ + "/account", user), kavra::web::TokenReply::Done) << nick;
        const std::string n = std::to_string(table);
        copies_.push_back(std::make_unique<Process>(
            KAVRA_TOOL,
            std::vector<std::string>{"online-play", "--services", url_, "--nick", nick, "--pw", "pw-" + nick, "--table",
                                     n, "--seed", n, "--clock-tick", std::to_string(clockTickMs)},
            dir_ / ("copy" + n + ".out"), dir_ / ("copy" + n + ".err")));
        return *copies_.back();
    }

    fs::path dir_;
    std::unique_ptr<Process> server_;
    std::string url_;
    std::vector<std::unique_ptr<FaultProxy>> proxies_;
    std::vector<std::unique_ptr<Process>> copies_;
};

TEST_F(OnlineBrokenNetwork, AGameCarriesOnOverSplitJoinedAndDelayedBytes) {
    struct Case {
        const char* what;
        Plan plan;
    };
    const Case cases[] = {
        {"every byte in a write of its own", {Fault::kSplit, 0, 0, {}}},
        {"reads joined for 30 ms", {Fault::kJoin, 0, 30, {}}},
        {"every read 40 ms late", {Fault::kDelay, 0, 40, {}}},
    };
    std::vector<std::pair<Plan, Plan>> plans;
    for (const Case& c : cases) plans.emplace_back(c.plan, c.plan);
    if (!StartServerBehindProxies(plans)) GTEST_SKIP() << "no table ports on ::1 here";
    // The games run side by side, one table each.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        StartCopy("Anna" + std::to_string(i), static_cast<int>(i) + 1, 1000);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Process& copy = *copies_[i];
        EXPECT_EQ(copy.WaitExit(90s), 0) << copy.err();
        const auto hands = HandLines(copy.out());
        EXPECT_EQ(hands.size(), static_cast<std::size_t>(kHands)) << copy.out();
        for (const std::string& hand : hands) EXPECT_TRUE(ChipsAddUp(hand)) << hand;
        EXPECT_GT(proxies_[i]->connections(), 0);
    }
}

TEST_F(OnlineBrokenNetwork, ACutOrStalledConnectionEndsTheCopyInBoundedTime) {
    // Past the first deal (210 bytes) and some frames of 50: in the middle of the game.
    constexpr std::size_t kToCopyBytes = 2000;
    constexpr std::size_t kToServerBytes = 400;
    // A fast move clock where the copy must notice a silence: a silent server counts as gone after
    // 46 ticks. A cut ends the copy at once, and the usual clock keeps a busy machine's slow copy
    // from running out of its own time before the cut comes.
    constexpr int kFastTickMs = 100;
    constexpr int kUsualTickMs = 1000;
    struct Case {
        const char* what;
        Plan toServer;
        Plan toCopy;
        const char* reason;  // in the copy's error output
        int tickMs;
    };
    const Case cases[] = {
        {"cut in a frame to the copy", {}, {Fault::kCut, kToCopyBytes, 0, {}}, "lost connection", kUsualTickMs},
        {"cut in a frame to the server", {Fault::kCut, kToServerBytes, 0, {}}, {}, "lost connection", kUsualTickMs},
        {"stalled, never closed", {}, {Fault::kStall, kToCopyBytes, 0, {}}, "", kFastTickMs},
    };
    std::vector<std::pair<Plan, Plan>> plans;
    for (const Case& c : cases) plans.emplace_back(c.toServer, c.toCopy);
    if (!StartServerBehindProxies(plans)) GTEST_SKIP() << "no table ports on ::1 here";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        StartCopy("Boris" + std::to_string(i), static_cast<int>(i) + 1, cases[i].tickMs);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        Process& copy = *copies_[i];
        ASSERT_TRUE(WaitFor([&] { return proxies_[i]->faulted() || copy.Exited(); }, 60s)) << copy.err();
        const auto faultAt = Clock::now();
        // A lost connection at once; a stall after the own clock (26 ticks) or the silence (46 ticks).
        EXPECT_EQ(copy.WaitExit(20s), 1) << copy.err();
        EXPECT_LT(Clock::now() - faultAt, 15s);
        EXPECT_NE(copy.err().find(cases[i].reason), std::string::npos) << copy.err();
        const auto hands = HandLines(copy.out());
        EXPECT_LT(hands.size(), static_cast<std::size_t>(kHands));
        for (const std::string& hand : hands) EXPECT_TRUE(ChipsAddUp(hand)) << hand;
    }
}

}  // namespace
