// Relay speed of the tournament's table server beside a trivial relay, in one run: many full
// tables, each seat a raw loopback connection. Run by hand, never part of the test run:
//   build/kavra-table-bench [--tables 100] [--seconds 10] [--rounds 2] [--load-threads N] [--base-port B]
// Every table keeps one step in flight, as a game does: a seat sends a line, and when the other
// three have it the next seat sends. Each round measures the trivial relay (one Asio thread that
// only cuts 50-byte frames and writes them to the other seats of the table) and then the table
// server, under the same load from the same client; it prints the steps relayed per second, the
// relay latency (send to arrival at a receiving seat) over all deliveries, the time to seat every
// table, and the server's figures as a ratio of the trivial relay's. The load runs on --load-threads
// threads (by default one per 200 tables, up to the number of cores), each keeping its share of the
// tables going; when one of them was busy nearly all the time, the output says that the load
// generator, not the relay, was the limit. Both relays listen on BASE+1 .. BASE+tables: --base-port,
// or by default a BASE where those ports are free. Then the table server plays whole games at the
// same number of tables (table_game_load.h), its tables dealing the classic way and then fair, and
// the fair tables' figures are printed as a ratio of the classic ones'.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <time.h>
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
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "protocol/deal.h"
#include "protocol/seat_secret.h"
#include "protocol/table_frames.h"
#include "server/sqlite_store.h"
#include "server/table_ports.h"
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
            if (ec) {
                rooms_.clear();  // closes what was opened, so that another base can be tried
                return false;
            }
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
    double busiestLoadThread = 0;  // the share of the time the busiest load thread ran
    bool ok = false;
};

// A load thread this busy left the relay waiting for steps rather than the other way round.
constexpr double kLoadLimitShare = 0.9;
// How long a seat waits for its deal before the load gives up.
constexpr int kDealWaitMs = 30000;

using kavra::bench::Connect;
using kavra::bench::SendAll;

// `bytes` bytes from `fd` within `limitMs`; false when they do not come in time.
bool Receive(int fd, std::size_t bytes, int limitMs) {
    std::string got(bytes, '\0');
    std::size_t at = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(limitMs);
    while (at < bytes) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        const ssize_t n = ::recv(fd, got.data() + at, bytes - at, 0);
        if (n <= 0) return false;
        at += static_cast<std::size_t>(n);
    }
    return true;
}

double ThreadCpuSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// What one load thread measured over its tables.
struct LoadShare {
    std::vector<double> latencies;
    long steps = 0;
    double busy = 0;  // CPU seconds of the thread
};

// Keeps one step in flight on each of `tables` until `end`.
LoadShare Drive(std::vector<BenchTable*> tables, Clock::time_point end) {
    LoadShare share;
    const double cpuAtStart = ThreadCpuSeconds();
    std::vector<pollfd> polls;
    std::vector<std::pair<BenchTable*, int>> owner;  // table, seat of each poll entry
    for (BenchTable* t : tables)
        for (int s = 0; s < 4; ++s) {
            polls.push_back({t->seats[static_cast<std::size_t>(s)].fd, POLLIN, 0});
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
    for (BenchTable* t : tables) sendStep(*t);
    share.latencies.reserve(1 << 20);
    while (Clock::now() < end) {
        if (::poll(polls.data(), polls.size(), 100) <= 0) continue;
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & POLLIN)) continue;
            BenchTable& t = *owner[i].first;
            auto& seat = t.seats[static_cast<std::size_t>(owner[i].second)];
            char chunk[4096];
            const ssize_t n = ::recv(seat.fd, chunk, sizeof chunk, 0);
            if (n <= 0) continue;
            seat.buffer.append(chunk, static_cast<std::size_t>(n));
            while (seat.buffer.size() >= table::kFrameLength) {
                seat.buffer.erase(0, table::kFrameLength);
                share.latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t.sentAt).count());
                if (--t.waiting == 0) {
                    ++share.steps;
                    t.sender = (t.sender + 1) % 4;
                    sendStep(t);
                }
            }
        }
    }
    share.busy = ThreadCpuSeconds() - cpuAtStart;
    return share;
}

// Seats every table (announce frames from `announce`), waits for the first deal, then keeps one
// step in flight per table for `seconds`, the tables shared out among `threads` load threads.
Figures Load(int basePort, int tables, int seconds, int threads,
             const std::function<std::string(int t, int s)>& announce) {
    Figures figures;
    const auto setUp = Clock::now();
    std::vector<BenchTable> all(static_cast<std::size_t>(tables));
    const auto closeAll = [&] {
        for (auto& t : all)
            for (auto& s : t.seats) ::close(s.fd);
    };
    for (int t = 0; t < tables; ++t)
        for (int s = 1; s <= 4; ++s) {
            Seat seat;
            seat.fd = Connect(basePort + t + 1);
            if (seat.fd < 0) {
                std::fprintf(stderr, "cannot connect to table %d\n", t + 1);
                closeAll();
                return figures;
            }
            SendAll(seat.fd, announce(t + 1, s));
            all[static_cast<std::size_t>(t)].seats.push_back(std::move(seat));
        }
    // The first deal reaches every seat before the steps start.
    for (std::size_t t = 0; t < all.size(); ++t)
        for (auto& s : all[t].seats) {
            if (!Receive(s.fd, kavra::protocol::kDealLength, kDealWaitMs)) {
                std::fprintf(stderr, "table %zu: no deal within %d s\n", t + 1, kDealWaitMs / 1000);
                closeAll();
                return figures;
            }
            ::fcntl(s.fd, F_SETFL, O_NONBLOCK);
        }
    figures.setUpSeconds = std::chrono::duration<double>(Clock::now() - setUp).count();

    std::vector<std::vector<BenchTable*>> slices(static_cast<std::size_t>(threads));
    for (std::size_t t = 0; t < all.size(); ++t) slices[t % slices.size()].push_back(&all[t]);
    std::vector<LoadShare> shares(slices.size());
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    {
        std::vector<std::thread> load;
        for (std::size_t i = 0; i < slices.size(); ++i)
            load.emplace_back([&, i] { shares[i] = Drive(std::move(slices[i]), end); });
        for (auto& thread : load) thread.join();
    }
    closeAll();
    std::vector<double> latencies;
    long steps = 0;
    for (const auto& share : shares) {
        latencies.insert(latencies.end(), share.latencies.begin(), share.latencies.end());
        steps += share.steps;
        figures.busiestLoadThread = std::max(figures.busiestLoadThread, share.busy / seconds);
    }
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

void Print(const char* name, int tables, int seconds, int threads, const Figures& f) {
    if (!f.ok) {
        std::printf("%-13s tables %d, %d s: failed, no figures\n", name, tables, seconds);
        return;
    }
    std::printf(
        "%-13s tables %d, %d s: set-up %.2f s, %.0f steps/s, %.0f frames relayed/s; latency p50 %.3f ms, "
        "p90 %.3f ms, p99 %.3f ms, max %.3f ms; busiest of %d load threads %.0f %%\n",
        name, tables, seconds, f.setUpSeconds, f.stepsPerSecond, f.framesPerSecond, f.p50, f.p90, f.p99, f.max,
        threads, f.busiestLoadThread * 100);
    if (f.busiestLoadThread >= kLoadLimitShare)
        std::printf("%-13s the load generator was the limit, not the relay: give it more --load-threads\n", name);
}

std::string NickOf(int table, int seat) {
    char nick[32];
    std::snprintf(nick, sizeof nick, "b%dx%d", table, seat);
    return nick;
}

// The trivial relay on BASE+1 .. BASE+tables: `basePort`, or one where the ports are free.
int StartRelay(TrivialRelay& relay, int basePort, int tables) {
    if (basePort > 0) return relay.Start(basePort, tables) ? basePort : 0;
    // Below the ports the system hands out itself, as the table server's own choice is.
    if (tables > 20000) return 0;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> base(10000, 32767 - tables);
    for (int attempt = 0; attempt < 64; ++attempt) {
        const int b = base(random);
        if (relay.Start(b, tables)) return b;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int tables = 100, seconds = 10, rounds = 2, threads = 0, basePort = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tables")) tables = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--seconds")) seconds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--rounds")) rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--load-threads")) threads = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--base-port")) basePort = std::max(1, std::atoi(argv[i + 1]));
    }
    if (basePort + tables > 65535) {
        std::fprintf(stderr, "--base-port plus --tables must stay below 65536\n");
        return 2;
    }
    // By default one load thread per 200 tables, and no more threads than cores.
    if (threads == 0)
        threads = std::clamp((tables + 199) / 200, 1, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
    threads = std::min(threads, tables);
    // Nine descriptors a table: four seats on each side of the loopback and the table's listener;
    // and some to spare for the database and the relays' own.
    const rlim_t needed = static_cast<rlim_t>(tables) * 9 + 256;
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    if (files.rlim_max != RLIM_INFINITY && files.rlim_max < needed) {
        std::fprintf(stderr, "%d tables need %lu open files, and the hard limit is %lu: at most %lu tables here\n",
                     tables, static_cast<unsigned long>(needed), static_cast<unsigned long>(files.rlim_max),
                     static_cast<unsigned long>((files.rlim_max - 256) / 9));
        return 1;
    }
    files.rlim_cur = std::max(files.rlim_cur, needed);
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0) {
        std::fprintf(stderr, "cannot raise the open-file limit to %lu\n", static_cast<unsigned long>(needed));
        return 1;
    }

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
                TrivialRelay relay;
                const int base = StartRelay(relay, basePort, tables);
                if (!base) {
                    std::fprintf(stderr, "trivial relay: no free ports\n");
                    return 1;
                }
                const Figures f =
                    Load(base, tables, seconds, threads, [](int, int s) { return table::AnnounceFrame(s); });
                Print("trivial relay", tables, seconds, threads, f);
                trivialRounds.push_back(f);
            }
            {
                TableServerOptions options;
                options.lastTable = tables;
                // The load's seats announce and relay as older copies do: the tables deal the classic
                // way for them (the fair tables are measured below, with whole games).
                options.firstClassicTable = 1;
                options.lastClassicTable = tables;
                options.framesPerSecond = 1000000;
                options.stallLimit = std::chrono::milliseconds(60000);
                std::unique_ptr<TableServer> server;
                if (basePort > 0) {
                    options.basePort = basePort;
                    server = std::make_unique<TableServer>(store, options);
                    if (!server->Start()) server.reset();
                } else {
                    server = StartTablesOnFreePorts(store, options);
                }
                if (!server) {
                    std::fprintf(stderr, "table server: no free ports\n");
                    return 1;
                }
                const int base = options.basePort;
                // The seats are taken once the server has freed what an earlier round left.
                for (int t = 1; t <= tables; ++t)
                    for (int s = 1; s <= 4; ++s) {
                        TourSeat seat;
                        seat.table = t, seat.seat = s, seat.nick = NickOf(t, s);
                        seat.secret = secretOf(t, s);
                        store.TakeTourSeat(seat);
                    }
                const Figures f = Load(base, tables, seconds, threads,
                                       [&](int t, int s) { return table::AnnounceFrame(s, secretOf(t, s)); });
                Print("table server", tables, seconds, threads, f);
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
        if (result != 0) {
            std::printf("a round failed: no ratios\n");
            std::filesystem::remove_all(dir);
            return result;
        }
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
