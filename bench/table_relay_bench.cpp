// Relay speed of the tournament's table server: many full tables on one server, each seat a raw
// loopback connection. Run by hand, never part of the test run:
//   build/kavra-table-bench [--tables 100] [--seconds 10]
// Every table keeps one step in flight, as a game does: a seat sends a line, and when the other
// three have it the next seat sends. Prints the steps relayed per second and the relay
// latency (send to arrival at a receiving seat) over all deliveries.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "protocol/table_frames.h"
#include "server/sqlite_store.h"
#include "server/table_server.h"

using namespace kavra::server;
namespace table = kavra::protocol::table;
using Clock = std::chrono::steady_clock;

namespace {

struct Seat {
    int fd = -1;
    std::string buffer;
};

struct BenchTable {
    std::vector<Seat> seats;
    int sender = 0;   // 0-based
    int waiting = 0;  // receivers that still lack the step in flight
    Clock::time_point sentAt;
};

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int tables = 100, seconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tables")) tables = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1, std::atoi(argv[i + 1]));
    }
    const auto dir = std::filesystem::temp_directory_path() / ("kavra-table-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int result = 0;
    {
        SqliteStore store(dir / "bench.db");
        for (int t = 1; t <= tables; ++t)
            for (int s = 1; s <= 4; ++s) {
                Account a;
                char nick[32];
                std::snprintf(nick, sizeof nick, "b%dx%d", t, s);
                a.nick = nick;
                a.passwordHash.assign(1, 'x');  // never checked here
                store.CreateAccount(a);
                TourSeat seat;
                seat.table = t, seat.seat = s, seat.nick = a.nick;
                store.TakeTourSeat(seat);
            }
        TableServerOptions options;
        options.tables = tables;
        options.framesPerSecond = 1000000;
        options.stallLimit = std::chrono::milliseconds(60000);
        std::unique_ptr<TableServer> server;
        for (int base = 30000; base < 60000; base += 997) {
            options.basePort = base;
            server = std::make_unique<TableServer>(store, options);
            if (server->Start()) break;
            server.reset();
        }
        if (!server) {
            std::fprintf(stderr, "no free ports\n");
            return 1;
        }

        std::vector<BenchTable> all(static_cast<std::size_t>(tables));
        for (int t = 0; t < tables; ++t)
            for (int s = 1; s <= 4; ++s) {
                Seat seat;
                seat.fd = Connect(options.basePort + t + 1);
                if (seat.fd < 0) {
                    std::fprintf(stderr, "cannot connect\n");
                    return 1;
                }
                SendAll(seat.fd, table::AnnounceFrame(s));
                all[static_cast<std::size_t>(t)].seats.push_back(std::move(seat));
            }
        // The first deal reaches every seat before the steps start.
        for (auto& t : all)
            for (auto& s : t.seats) {
                char deal[kavra::protocol::kDealLength];
                std::size_t got = 0;
                while (got < sizeof deal) {
                    const ssize_t n = ::recv(s.fd, deal + got, sizeof deal - got, 0);
                    if (n <= 0) return 1;
                    got += static_cast<std::size_t>(n);
                }
                ::fcntl(s.fd, F_SETFL, O_NONBLOCK);
            }

        std::vector<pollfd> polls;
        std::vector<std::pair<int, int>> owner;  // table, seat of each poll entry
        for (int t = 0; t < tables; ++t)
            for (int s = 0; s < 4; ++s) {
                polls.push_back({all[static_cast<std::size_t>(t)].seats[static_cast<std::size_t>(s)].fd, POLLIN, 0});
                owner.emplace_back(t, s);
            }
        const auto sendStep = [&](BenchTable& t) {
            const int seat = t.sender + 1;
            t.waiting = 3;
            t.sentAt = Clock::now();
            // A chat line: the server judges game steps against the game, and a made-up action is
            // dropped, while chat takes the same relay path unjudged.
            SendAll(t.seats[static_cast<std::size_t>(t.sender)].fd,
                    table::ChatFrame(seat, "bench" + std::to_string(seat)));
        };
        for (auto& t : all) sendStep(t);

        std::vector<double> latencies;
        latencies.reserve(1 << 22);
        long steps = 0;
        const auto end = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < end) {
            if (::poll(polls.data(), polls.size(), 100) <= 0) continue;
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (!(polls[i].revents & POLLIN)) continue;
                auto& t = all[static_cast<std::size_t>(owner[i].first)];
                auto& seat = t.seats[static_cast<std::size_t>(owner[i].second)];
                char chunk[4096];
                const ssize_t n = ::recv(seat.fd, chunk, sizeof chunk, 0);
                if (n <= 0) continue;
                seat.buffer.append(chunk, static_cast<std::size_t>(n));
                while (seat.buffer.size() >= table::kFrameLength) {
                    seat.buffer.erase(0, table::kFrameLength);
                    latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t.sentAt).count());
                    if (--t.waiting == 0) {
                        ++steps;
                        t.sender = (t.sender + 1) % 4;
                        sendStep(t);
                    }
                }
            }
        }
        std::sort(latencies.begin(), latencies.end());
        const auto at = [&](double q) {
            return latencies.empty()
                       ? 0.0
                       : latencies[std::min(latencies.size() - 1,
                                            static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
        };
        std::printf(
            "tables %d, %d s: %.0f steps/s, %.0f frames relayed/s; latency p50 %.3f ms, p90 %.3f ms, "
            "p99 %.3f ms, max %.3f ms\n",
            tables, seconds, static_cast<double>(steps) / seconds, static_cast<double>(latencies.size()) / seconds,
            at(0.5), at(0.9), at(0.99), latencies.empty() ? 0.0 : latencies.back());
        for (auto& t : all)
            for (auto& s : t.seats) ::close(s.fd);
        server->Stop();
        result = latencies.empty() ? 1 : 0;
    }
    std::filesystem::remove_all(dir);
    return result;
}
