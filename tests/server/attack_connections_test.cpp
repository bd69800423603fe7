// A real kavra-server under attacks on its connections: thousands opened and held, senders that
// never finish their headers, header floods, and a stop while all of that goes on. A normal
// client must still be served within a second, the server's memory must stay bounded, and SIGTERM
// must end it within its stop grace. Beside them, what those limits must leave alone: the room of
// a raised open-file limit, and a connection kept for many requests.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "raw_http.h"
#include "server_process.h"

namespace kavra::server {
namespace {

using test_support::GetRequest;
using test_support::PostRequest;
using test_support::RawConnection;
using test_support::ServerProcess;
using namespace std::chrono_literals;

// The floods need more sockets than the usual soft limit of 1024 allows this test process.
bool RaiseOwnOpenFileLimit(rlim_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_max < wanted) return false;
    if (limit.rlim_cur < wanted) {
        limit.rlim_cur = wanted;
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return false;
    }
    return true;
}

std::string Source(int block, int host) { return "127.0." + std::to_string(block) + "." + std::to_string(host); }

// How many of `connections` the server has closed by `deadline`.
int ClosedBy(std::vector<RawConnection>& connections, std::chrono::steady_clock::time_point deadline) {
    int closed = 0;
    for (auto& c : connections) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        closed += c.ClosedWithin(static_cast<int>(std::max<long long>(left.count(), 1)));
    }
    return closed;
}

// The start of a request whose header never ends.
const std::string kUnfinished = "POST /world HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";

TEST(AttackConnections, HeldConnectionsAndSlowSendersDoNotHoldOffANormalClient) {
    constexpr int kAddresses = 20, kPerAddress = 100, kSlowSenders = 300, kOverLimit = 50;
    if (!RaiseOwnOpenFileLimit(4096)) GTEST_SKIP() << "the open-file limit is below 4096";
    ServerProcess server("held", {"--connections-per-address", std::to_string(kPerAddress), "--idle-timeout", "3000",
                                  "--request-timeout", "1500"});
    ASSERT_TRUE(server.started());

    // The first address's share is taken last, so that its idle time-out cannot have ended any of it
    // before the over-limit connections come, however slowly a busy machine makes the others.
    std::vector<RawConnection> idle(kAddresses * kPerAddress);
    for (int a = kAddresses - 1; a >= 0; --a)
        for (int i = 0; i < kPerAddress; ++i)
            ASSERT_TRUE(idle[a * kPerAddress + i].Connect(server.port(), Source(1, 2 + a).c_str()));

    // An address already holding its share is turned away with a status, at once.
    std::vector<RawConnection> extra(kOverLimit);
    for (auto& e : extra) ASSERT_TRUE(e.Connect(server.port(), Source(1, 2).c_str()));
    int turnedAway = 0;
    const auto answered = std::chrono::steady_clock::now() + 2s;
    for (auto& e : extra) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(answered - std::chrono::steady_clock::now());
        const auto reply = e.ReadReply(static_cast<int>(std::max<long long>(left.count(), 1)));
        turnedAway += reply && reply->status == 503;
    }
    EXPECT_EQ(turnedAway, kOverLimit);

    std::vector<RawConnection> slow(kSlowSenders);
    for (int i = 0; i < kSlowSenders; ++i) {
        ASSERT_TRUE(slow[i].Connect(server.port(), Source(2, 2 + i / kPerAddress).c_str()));
        ASSERT_TRUE(slow[i].Send(kUnfinished));
    }
    // While the slow senders trickle a byte each a tenth of a second, a normal client is served.
    int served = 0, asked = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < 1s) {
        for (auto& s : slow) s.Send("a", 10);
        ++asked;
        served += server.ServesANormalClient(1000);
        std::this_thread::sleep_for(100ms);
    }
    EXPECT_EQ(served, asked);

    // The header time-out ends the slow senders however they trickle; the idle time-out the rest.
    for (auto& s : slow) s.Send("a", 10);
    const auto by = std::chrono::steady_clock::now() + 3s;
    EXPECT_EQ(ClosedBy(slow, by), kSlowSenders);
    EXPECT_EQ(ClosedBy(idle, by + 3s), kAddresses * kPerAddress);
    EXPECT_TRUE(server.ServesANormalClient(1000));
    std::cout << "held " << idle.size() << " idle connections and " << slow.size() << " slow senders; turned away "
              << turnedAway << "\n";
}

// A few addresses fill every place of the server with connections that never send (or send only
// part of a header). When the cap is reached, the server closes a connection of the addresses that
// hold the most (an idle kept-alive one of theirs first), so every normal player still gets in and
// keeps the connection it was served on.
TEST(AttackConnections, AFullServerMakesRoomForANormalPlayer) {
    constexpr int kAddresses = 20, kPerAddress = 20, kCap = kAddresses * kPerAddress, kPlayers = 13;
    if (!RaiseOwnOpenFileLimit(2048)) GTEST_SKIP() << "the open-file limit is below 2048";
    ServerProcess server("full", {"--max-connections", std::to_string(kCap), "--idle-timeout", "60000",
                                  "--request-timeout", "60000"});
    ASSERT_TRUE(server.started());
    // The flood: half never send, half send part of a header; the last is served, so every one
    // before it has been taken in (connections are taken in turn).
    std::vector<RawConnection> flood(kCap);
    for (std::size_t i = 0; i < flood.size(); ++i) {
        ASSERT_TRUE(flood[i].Connect(server.port(), Source(6, 1 + static_cast<int>(i) / kPerAddress).c_str()));
        if (i % 2 == 1) {
            ASSERT_TRUE(flood[i].Send(kUnfinished));
        }
    }
    ASSERT_TRUE(flood.back().Send(PostRequest("/world", "rgid=815")));
    const auto last = flood.back().ReadReply(5000);
    ASSERT_TRUE(last && last->status == 200) << "the flood took more places than the cap";
    // Each player keeps the connection it was served on, idle for its next request.
    std::vector<RawConnection> players(kPlayers);
    int served = 0;
    for (int p = 0; p < kPlayers; ++p) {
        auto& player = players[static_cast<std::size_t>(p)];
        const bool sent = player.Connect(server.port(), Source(7, 1 + p).c_str()) &&
                          player.Send(PostRequest("/world", "rgid=815"));
        const auto reply = sent ? player.ReadReply(5000) : std::nullopt;
        served += reply && reply->status == 200;
    }
    EXPECT_EQ(served, kPlayers);
    // A closed connection has its end waiting to be read: a few milliseconds tell.
    const int closed = static_cast<int>(std::count_if(flood.begin(), flood.end(), [](auto& f) { return f.ClosedWithin(5); }));
    EXPECT_EQ(closed, kPlayers);
    for (auto& player : players) {
        EXPECT_FALSE(player.ClosedWithin(5)) << "a player's idle connection went first";
    }
    std::cout << "server full with " << kCap << " connections from " << kAddresses << " addresses: " << served
              << " of " << kPlayers << " players served, " << closed << " flood connections closed\n";
}

// The soft open-file limit of a running process, from /proc; 0 when it cannot be read.
unsigned long SoftOpenFileLimit(pid_t pid) {
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    std::string line;
    while (std::getline(limits, line))
        if (line.starts_with("Max open files")) return std::strtoul(line.c_str() + 26, nullptr, 10);
    return 0;
}

// The usual soft limit of 1024 would cap the connections far below what the server is for.
TEST(AttackConnections, TheServerRaisesItsOpenFileLimitToTheHardLimit) {
    rlimit own{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &own), 0);
    if (own.rlim_max == RLIM_INFINITY || own.rlim_max <= 256) GTEST_SKIP() << "no hard limit above 256 to raise to";
    // The server inherits a low soft limit from this process.
    rlimit lowered = own;
    lowered.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    ServerProcess server("nofile", {});
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &own), 0);
    ASSERT_TRUE(server.started());
    EXPECT_EQ(SoftOpenFileLimit(server.pid()), own.rlim_max);
    EXPECT_TRUE(server.ServesANormalClient(1000));
}

// A player's game keeps its connection: every request on it is answered and it stays open, whether
// the requests come one after another or all at once.
TEST(AttackConnections, AConnectionCarriesManyRequests) {
    ServerProcess server("keepalive", {});
    ASSERT_TRUE(server.started());
    RawConnection connection;
    ASSERT_TRUE(connection.Connect(server.port()));
    constexpr int kOneByOne = 50, kPipelined = 20;
    int answered = 0;
    for (int i = 0; i < kOneByOne; ++i) {
        ASSERT_TRUE(connection.Send(PostRequest("/world", "rgid=815")));
        const auto reply = connection.ReadReply();
        answered += reply && reply->status == 200 && reply->body.starts_with("$");
    }
    EXPECT_EQ(answered, kOneByOne);
    std::string burst;
    for (int i = 0; i < kPipelined; ++i) burst += i % 2 == 0 ? PostRequest("/world", "rgid=815") : GetRequest("/web/");
    ASSERT_TRUE(connection.Send(burst));
    answered = 0;
    for (int i = 0; i < kPipelined; ++i) {
        const auto reply = connection.ReadReply();
        answered += reply && reply->status == 200;
    }
    EXPECT_EQ(answered, kPipelined);
    EXPECT_FALSE(connection.ClosedWithin(100));
}

TEST(AttackConnections, HeaderFloodsCostNoMemory) {
    ServerProcess server("flood", {});
    ASSERT_TRUE(server.started());
    const long before = server.PeakResidentKilobytes();
    ASSERT_GT(before, 0);
    // Four clients each try to send 10 MB of header lines: short ones, and one endless line.
    constexpr std::size_t kFlood = 10 * 1024 * 1024;
    std::string shortLines;
    while (shortLines.size() < 64 * 1024) shortLines += "X-Flood: aaaaaaaaaaaaaaaa\r\n";
    const std::string longLine(64 * 1024, 'b');
    std::vector<std::thread> clients;
    std::vector<int> refused(4, 0);
    for (int c = 0; c < 4; ++c) {
        clients.emplace_back([&, c] {
            RawConnection flood;
            if (!flood.Connect(server.port(), Source(3, 2 + c).c_str())) return;
            flood.Send(c % 2 == 0 ? "GET /directory HTTP/1.1\r\n" : "GET /directory HTTP/1.1\r\nX-Long: ");
            std::size_t sent = 0;
            while (sent < kFlood && flood.Send(c % 2 == 0 ? shortLines : longLine, 1000)) sent += 64 * 1024;
            // Refused early: the status came, or the connection was reset under the flood.
            const auto reply = flood.ReadReply(1000);
            refused[c] = sent < kFlood && (!reply || reply->status == 431);
        });
    }
    for (auto& t : clients) t.join();
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(refused[c]) << "client " << c;
    const long after = server.PeakResidentKilobytes();
    EXPECT_LT(after - before, 16 * 1024) << "peak resident memory grew from " << before << " kB to " << after << " kB";
    EXPECT_TRUE(server.ServesANormalClient(1000));
}

TEST(AttackConnections, SigtermEndsTheServerWithinItsGraceWhileClientsHang) {
    if (!RaiseOwnOpenFileLimit(1024)) GTEST_SKIP() << "the open-file limit is below 1024";
    // Time-outs far away, so that only the stop can end the hanging clients.
    ServerProcess server("stop", {"--idle-timeout", "60000", "--request-timeout", "60000", "--write-timeout", "60000",
                                  "--stop-grace", "1000"});
    ASSERT_TRUE(server.started());
    std::ofstream(server.downloads() / "ZuZCards06A.dll", std::ios::binary) << std::string(32 * 1024 * 1024, 'L');
    std::vector<RawConnection> hanging(300);
    for (std::size_t i = 0; i < hanging.size(); ++i) {
        ASSERT_TRUE(hanging[i].Connect(server.port(), Source(4, 2 + static_cast<int>(i) / 100).c_str()));
        // A third send half a header, a third half a body, a third nothing at all.
        if (i % 3 == 0) hanging[i].Send(kUnfinished);
        if (i % 3 == 1) hanging[i].Send(PostRequest("/world", "gid=815&nick=Ann").substr(0, 120));
    }
    // Downloads that are never read hold replies in progress.
    std::vector<RawConnection> readers(4);
    for (auto& r : readers) {
        ASSERT_TRUE(r.Connect(server.port(), Source(4, 9).c_str()));
        ASSERT_TRUE(r.Send("GET /downloads/cards/ZuZCards06A.dll HTTP/1.1\r\nHost: x\r\n\r\n"));
    }
    EXPECT_TRUE(server.ServesANormalClient(1000));
    // Every download has begun: its head has come, its body waits in the server's buffers.
    for (auto& r : readers) ASSERT_TRUE(r.ReadReply(10000, true));

    // The slow senders go on sending while the server stops.
    std::atomic<bool> stopping{false};
    std::thread trickle([&] {
        while (!stopping)
            for (std::size_t i = 0; i < hanging.size() && !stopping; i += 3) {
                hanging[i].Send("a", 10);
                if (i % 30 == 0) std::this_thread::sleep_for(10ms);
            }
    });
    const auto stopped = server.Terminate(10s);
    stopping = true;
    trickle.join();
    ASSERT_TRUE(stopped) << "still running 10 s after SIGTERM";
    EXPECT_EQ(stopped->first, 0);
    std::cout << "stopped in " << stopped->second.count() << " ms with " << hanging.size() << " hanging clients and "
              << readers.size() << " unread downloads\n";
}

}  // namespace
}  // namespace kavra::server
