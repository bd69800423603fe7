// Relay speed of the tournament's table server beside a trivial relay, in one run: many full
// tables, each seat a raw loopback connection. Run by hand, never part of the test run:
//   build/kavra-table-bench [--tables 100] [--seconds 10] [--rounds 2]
// Every table keeps one step in flight, as a game does: a seat sends a line, and when the other
// three have it the next seat sends. Each round measures the trivial relay (one Asio thread that
// only cuts 50-byte frames and writes them to the other seats of the table) and then the table
// server, under the same load from the same client; it prints the steps relayed per second, the
// relay latency (send to arrival at a receiving seat) over all deliveries, the time to seat every
// table, and the server's figures as a ratio of the trivial relay's. Then the table server plays
// whole games at the same number of tables (table_game_load.h), its tables dealing the classic way
// and then fair, and the fair tables' figures are printed as a ratio of the classic ones'.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <asio.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "protocol/deal.h"
#include "protocol/seat_secret.h"
#include "protocol/table_frames.h"
#include "server/sqlite_store.h"
#include "server/table_server.h"
#include "table_game_load.h"

using namespace kavra::server;
namespace table = kavra::protocol::table;
using Clock = std::chrono::steady_clock;

namespace {

// --- The trivial relay ----------------------------------------------------------------------------

// The least a relay can do: once four seats of a table have announced, each gets a deal's worth
// of bytes, and then every 50 bytes a seat sends go to the other three. Nothing is checked.
class TrivialRelay {
public:
    bool Start(int basePort, int tables) {
        for (int t = 1; t <= tables; ++t) {
            auto room = std::make_unique<Room>(io_);
            asio::error_code ec;
            const asio::ip::tcp::endpoint at(asio::ip::make_address("127.0.0.1"),
                                             static_cast<unsigned short>(basePort + t));
            room->acceptor.open(at.protocol(), ec);
            if (!ec) room->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true), ec);
            if (!ec) room->acceptor.bind(at, ec);
            if (!ec) room->acceptor.listen(asio::socket_base::max_listen_connections, ec);
            if (ec) return false;
            rooms_.push_back(std::move(room));
        }
        for (auto& r : rooms_) Accept(*r);
        thread_ = std::thread([this] { io_.run(); });
        return true;
    }
    ~TrivialRelay() {
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    struct Room;
    struct Peer : std::enable_shared_from_this<Peer> {
        Peer(asio::ip::tcp::socket s, Room& r) : socket(std::move(s)), room(r) {}
        asio::ip::tcp::socket socket;
        Room& room;
        std::array<char, 1024> buffer{};
        std::string held, pending, writing;
        bool announced = false;

        void Read() {
            socket.async_read_some(
                asio::buffer(buffer), [self = shared_from_this()](asio::error_code ec, std::size_t n) {
                    if (ec) return;
                    self->held.append(self->buffer.data(), n);
                    std::size_t at = 0;
                    if (!self->announced && self->held.size() >= table::kFrameLength) {
                        self->announced = true;
                        at = table::kFrameLength;
                        // The load waits for a deal before its first step, as it does at the
                        // table server.
                        if (++self->room.announced == 4)
                            for (auto& p : self->room.peers) p->Send(std::string(kavra::protocol::kDealLength, 'b'));
                    }
                    for (; self->held.size() - at >= table::kFrameLength; at += table::kFrameLength)
                        for (auto& p : self->room.peers)
                            if (p.get() != self.get())
                                p->Send(std::string_view(self->held).substr(at, table::kFrameLength));
                    self->held.erase(0, at);
                    self->Read();
                });
        }
        void Send(std::string_view frame) {
            pending.append(frame);
            if (writing.empty()) Write();
        }
        void Write() {
            writing.swap(pending);
            pending.clear();
            asio::async_write(socket, asio::buffer(writing),
                              [self = shared_from_this()](asio::error_code ec, std::size_t) {
                                  self->writing.clear();
                                  if (!ec && !self->pending.empty()) self->Write();
                              });
        }
    };
    struct Room {
        explicit Room(asio::io_context& io) : acceptor(io) {}
        asio::ip::tcp::acceptor acceptor;
        std::vector<std::shared_ptr<Peer>> peers;
        int announced = 0;
    };
    void Accept(Room& room) {
        room.acceptor.async_accept([this, &room](asio::error_code ec, asio::ip::tcp::socket s) {
            if (ec) return;
            s.set_option(asio::ip::tcp::no_delay(true), ec);
            room.peers.push_back(std::make_shared<Peer>(std::move(s), room));
            room.peers.back()->Read();
            Accept(room);
        });
    }

    asio::io_context io_;
    std::vector<std::unique_ptr<Room>> rooms_;
    std::thread thread_;
};

// --- The load ---------------------------------------------------------------------------------------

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

struct Figures {
    double setUpSeconds = 0;
    double stepsPerSecond = 0, framesPerSecond = 0;
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
    bool ok = false;
};

int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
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

bool Receive(int fd, std::size_t bytes) {
    std::string got(bytes, '\0');
    std::size_t at = 0;
    while (at < bytes) {
        const ssize_t n = ::recv(fd, got.data() + at, bytes - at, 0);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

// Seats every table (announce frames from `announce`), waits for the first deal, then keeps one
// step in flight per table for `seconds`.
Figures Load(int basePort, int tables, int seconds, const std::function<std::string(int t, int s)>& announce) {
    Figures figures;
    const auto setUp = Clock::now();
    std::vector<BenchTable> all(static_cast<std::size_t>(tables));
    for (int t = 0; t < tables; ++t)
        for (int s = 1; s <= 4; ++s) {
            Seat seat;
            seat.fd = Connect(basePort + t + 1);
            if (seat.fd < 0) return figures;
            SendAll(seat.fd, announce(t + 1, s));
            all[static_cast<std::size_t>(t)].seats.push_back(std::move(seat));
        }
    // The first deal reaches every seat before the steps start.
    for (auto& t : all)
        for (auto& s : t.seats) {
            if (!Receive(s.fd, kavra::protocol::kDealLength)) return figures;
            ::fcntl(s.fd, F_SETFL, O_NONBLOCK);
        }
    figures.setUpSeconds = std::chrono::duration<double>(Clock::now() - setUp).count();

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
        // A chat line: the server judges game steps against the game, and a made-up action would
        // close the seat, while chat takes the same relay path unjudged.
        SendAll(t.seats[static_cast<std::size_t>(t.sender)].fd, table::ChatFrame(seat, "bench" + std::to_string(seat)));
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
    for (auto& t : all)
        for (auto& s : t.seats) ::close(s.fd);
    if (latencies.empty()) return figures;
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    figures.stepsPerSecond = static_cast<double>(steps) / seconds;
    figures.framesPerSecond = static_cast<double>(latencies.size()) / seconds;
    figures.p50 = at(0.5), figures.p90 = at(0.9), figures.p99 = at(0.99), figures.max = latencies.back();
    figures.ok = true;
    return figures;
}

void Print(const char* name, int tables, int seconds, const Figures& f) {
    std::printf(
        "%-13s tables %d, %d s: set-up %.2f s, %.0f steps/s, %.0f frames relayed/s; latency p50 %.3f ms, "
        "p90 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        name, tables, seconds, f.setUpSeconds, f.stepsPerSecond, f.framesPerSecond, f.p50, f.p90, f.p99, f.max);
}

std::string NickOf(int table, int seat) {
    char nick[32];
    std::snprintf(nick, sizeof nick, "b%dx%d", table, seat);
    return nick;
}

// Ports for `tables` tables above a base that nothing holds.
template <typename Starter>
int StartOnFreePorts(Starter start) {
    for (int base = 30000; base < 60000; base += 997)
        if (start(base)) return base;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int tables = 100, seconds = 10, rounds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tables")) tables = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    // Four descriptors a table on each side of the loopback, and some to spare.
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, static_cast<rlim_t>(tables) * 8 + 256);
    ::setrlimit(RLIMIT_NOFILE, &files);

    const auto dir = std::filesystem::temp_directory_path() / ("kavra-table-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int result = 0;
    {
        SqliteStore store(dir / "bench.db");
        for (int t = 1; t <= tables; ++t)
            for (int s = 1; s <= 4; ++s) {
                Account a;
                a.nick = NickOf(t, s);
                a.passwordHash.assign(1, 'x');  // never checked here
                store.CreateAccount(a);
            }
        const auto secretOf = [](int t, int s) {
            kavra::protocol::SeatSecretBytes bytes{};
            bytes[0] = static_cast<std::uint8_t>(s);
            bytes[1] = static_cast<std::uint8_t>(t);
            bytes[2] = static_cast<std::uint8_t>(t >> 8);
            return kavra::protocol::SeatSecretText(bytes);
        };
        std::vector<Figures> trivialRounds, serverRounds;
        for (int round = 1; round <= rounds; ++round) {
            {
                std::unique_ptr<TrivialRelay> relay;
                const int base = StartOnFreePorts([&](int b) {
                    relay = std::make_unique<TrivialRelay>();
                    return relay->Start(b, tables);
                });
                if (!base) {
                    std::fprintf(stderr, "no free ports\n");
                    return 1;
                }
                const Figures f = Load(base, tables, seconds, [](int, int s) { return table::AnnounceFrame(s); });
                Print("trivial relay", tables, seconds, f);
                trivialRounds.push_back(f);
            }
            {
                TableServerOptions options;
                options.lastTable = tables;
                options.framesPerSecond = 1000000;
                options.stallLimit = std::chrono::milliseconds(60000);
                std::unique_ptr<TableServer> server;
                const int base = StartOnFreePorts([&](int b) {
                    options.basePort = b;
                    server = std::make_unique<TableServer>(store, options);
                    return server->Start();
                });
                if (!base) {
                    std::fprintf(stderr, "no free ports\n");
                    return 1;
                }
                // The seats are taken once the server has freed what an earlier round left.
                for (int t = 1; t <= tables; ++t)
                    for (int s = 1; s <= 4; ++s) {
                        TourSeat seat;
                        seat.table = t, seat.seat = s, seat.nick = NickOf(t, s);
                        seat.secret = secretOf(t, s);
                        store.TakeTourSeat(seat);
                    }
                const Figures f =
                    Load(base, tables, seconds, [&](int t, int s) { return table::AnnounceFrame(s, secretOf(t, s)); });
                Print("table server", tables, seconds, f);
                serverRounds.push_back(f);
            }
        }
        const auto median = [](std::vector<Figures> runs, double Figures::*field) {
            std::sort(runs.begin(), runs.end(),
                      [field](const Figures& a, const Figures& b) { return a.*field < b.*field; });
            return runs[runs.size() / 2].*field;
        };
        for (const auto& f : trivialRounds) result |= f.ok ? 0 : 1;
        for (const auto& f : serverRounds) result |= f.ok ? 0 : 1;
        std::printf(
            "table server / trivial relay, median of %d rounds: throughput %.2f, p50 %.2f, p90 %.2f, p99 %.2f "
            "(server p99 %.3f ms)\n",
            rounds, median(serverRounds, &Figures::stepsPerSecond) / median(trivialRounds, &Figures::stepsPerSecond),
            median(serverRounds, &Figures::p50) / median(trivialRounds, &Figures::p50),
            median(serverRounds, &Figures::p90) / median(trivialRounds, &Figures::p90),
            median(serverRounds, &Figures::p99) / median(trivialRounds, &Figures::p99),
            median(serverRounds, &Figures::p99));
        // The same number of tables playing whole games, first dealing the classic way and then
        // fair, in the same run.
        const bool games = kavra::bench::CompareFairWithClassic(store, tables, seconds, rounds, [&](int t, int s) {
            TourSeat seat;
            seat.table = t, seat.seat = s, seat.nick = NickOf(t, s);
            seat.secret = secretOf(t, s);
            store.TakeTourSeat(seat);
            return seat.secret;
        });
        result |= games ? 0 : 1;
    }
    std::filesystem::remove_all(dir);
    return result;
}
