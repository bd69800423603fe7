/*
 * Plays whole games against the table server from raw loopback seats and measures hands, actions
 * and per-frame latency. GameLoad connects and announces every seat, blocks for each seat's first
 * deal, then makes the sockets non-blocking and polls them all together. Each table keeps one step
 * in flight: SendStep picks it from a follower Game that only tracks whose turn it is, and sets
 * how many frames must arrive before the next step goes out. CompareFairWithClassic starts a fresh
 * server for each round and deal, runs GameLoad, and prints median ratios of the fair figures to
 * the classic ones.
 */
#include "table_game_load.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/game.h"
#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/table_configuration.h"
#include "protocol/deal.h"
#include "protocol/table_frames.h"
#include "server/store.h"
#include "server/table_server.h"

namespace kavra::bench {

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
    // Nagle's delay is turned off so each small frame leaves at once instead of waiting to be
    // coalesced, which would inflate the measured latency.
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    std::size_t at = 0;
    while (at < bytes.size()) {
        // MSG_NOSIGNAL makes a write to a peer that has closed return an error instead of raising
        // SIGPIPE and ending the process.
        const ssize_t n = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
        // An error or a zero-byte write ends the loop with the rest unsent; the caller gets no
        // report of it.
        if (n <= 0) return;
        at += static_cast<std::size_t>(n);
    }
}
namespace {

namespace table = protocol::table;
using Clock = std::chrono::steady_clock;
using protocol::lan::GameStep;

constexpr int kRiver = 5;
// What the server sends every seat when the river round closes at a fair table: the hands shown
// and the hand's result.
constexpr int kShowdownFramesPerSeat = 2;

struct LoadSeat {
    int fd = -1;
    std::string buffer;
};

// One table as the load plays it, with a game from seat 1's view that only follows whose step it is
// (it holds no cards, so its showdown names nobody).
struct GameTable {
    std::array<LoadSeat, kSeats> seats;
    SteppingClock clock{1};
    // Built in GameLoad on `clock`; clock is declared first, so it is destroyed after the game
    // that refers to it.
    std::unique_ptr<Game> game;
    int awaited = 0;       // frames still to arrive for the step in flight
    bool dealing = false;  // the step in flight asked for the next deal
    Clock::time_point sentAt;
};


// Reads exactly `bytes` bytes and discards them; it blocks with no time limit, so it is only used
// before the sockets are made non-blocking.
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

// A whole deck at a classic table, a seat's own cards (one frame) at a fair one.
std::size_t DealBytes(TableDeal deal) {
    return deal == TableDeal::kClassic ? protocol::kDealLength : table::kFrameLength;
}

// The length of the frame that starts `bytes`: the server's frames are 50 bytes but a classic deal.
std::size_t FrameBytes(std::string_view bytes) {
    // The caller must pass a non-empty buffer. A buffer that starts with the deal letter only
    // counts as a frame once it holds kDealLength bytes.
    return bytes.front() == protocol::kDealLetter ? protocol::kDealLength : table::kFrameLength;
}

// The next step of a table, sent by the seat it is due from; counts an action in `actions`.
void SendStep(GameTable& t, TableDeal deal, long& actions) {
    TableState& s = t.game->table;
    const auto send = [&](int seat, const std::string& frame) {
        t.sentAt = Clock::now();
        SendAll(t.seats[static_cast<std::size_t>(seat - 1)].fd, frame);
    };
    // Seat 1 opens a freshly dealt hand; the other kSeats - 1 seats each receive the start frame.
    if (s.Phase == HandPhase::kDealt) {
        send(kHostPlayer, table::GameFrame(kHostPlayer, GameStep::kHandStart, 0, kHostPlayer));
        // The follower applies each step as soon as it is sent, so the next SendStep sees the new
        // state without waiting for the server's echo.
        ApplyReceivedStep(*t.game, TableStep::kHandStart, 0);
        t.awaited = kSeats - 1;
    } else if (s.Turn >= 1 && s.Turn <= kSeats) {
        // s.Turn is a seat seen from seat 1; this maps it to the player whose connection must send
        // the call.
        const int player = PlayerAtLocalSeat(kHostPlayer, s.Turn);
        send(player, table::GameFrame(player, GameStep::kAction, kActionCheckCall, player));
        ApplyReceivedStep(*t.game, TableStep::kAction, kActionCheckCall);
        ++actions;
        t.awaited = kSeats - 1;
        // s.Turn is read after ApplyReceivedStep. If that call finished the round at a fair table,
        // the server closes it unprompted. With four seats, a closing call at the river awaits 3 +
        // 4 × 2 = 11 frames.
        if (deal == TableDeal::kFair && s.Turn == kTurnRoundComplete) {
            // The server closes the round at once: the board, or at the river the hands and result.
            t.awaited += kSeats * (s.Street == kRiver ? kShowdownFramesPerSeat : 1);
            ApplyReceivedStep(*t.game, TableStep::kRoundComplete, 0);
        }
    } else if (s.Turn == kTurnRoundComplete) {
        send(kHostPlayer, table::GameFrame(kHostPlayer, GameStep::kRoundComplete, 0, kHostPlayer));
        ApplyReceivedStep(*t.game, TableStep::kRoundComplete, 0);
        t.awaited = kSeats - 1;
    } else if (s.Turn == kTurnHandOver) {
        send(kHostPlayer, table::NextHandFrame(kHostPlayer));
        // Every seat, seat 1 included, gets the new deal, so the wait is kSeats frames. `dealing`
        // makes the loop restart the follower's hand once they have all arrived.
        t.awaited = kSeats;
        t.dealing = true;
    }
}

}  // namespace

GameFigures GameLoad(int basePort, int tables, int seconds, TableDeal deal,
                     const std::function<std::string(int table, int seat)>& announce) {
    GameFigures figures;
    const auto setUp = Clock::now();
    std::vector<std::unique_ptr<GameTable>> all;
    for (int t = 0; t < tables; ++t) {
        auto game = std::make_unique<GameTable>();
        game->game = std::make_unique<Game>(game->clock);
        ConfigureTableFollower(*game->game, kHostPlayer);
        for (int s = 1; s <= kSeats; ++s) {
            LoadSeat& seat = game->seats[static_cast<std::size_t>(s - 1)];
            // Table t, counted from 0, listens on basePort + t + 1.
            seat.fd = Connect(basePort + t + 1);
            // A table that cannot be reached ends the load with empty figures, so ok stays false.
            if (seat.fd < 0) return figures;
            SendAll(seat.fd, announce(t + 1, s));
        }
        all.push_back(std::move(game));
    }
    for (auto& t : all) {
        for (auto& s : t->seats) {
            // Seats are read in table order, each blocking until its whole first deal is in; only
            // then is the socket switched to non-blocking for the poll loop.
            if (!Receive(s.fd, DealBytes(deal))) return figures;
            ::fcntl(s.fd, F_SETFL, O_NONBLOCK);
        }
        t->game->NewHand(false);
    }
    // Covers connecting, announcing and waiting for every first deal.
    figures.setUpSeconds = std::chrono::duration<double>(Clock::now() - setUp).count();

    std::vector<pollfd> polls;
    std::vector<std::pair<std::size_t, std::size_t>> owner;  // table, seat of each poll entry
    for (std::size_t t = 0; t < all.size(); ++t)
        for (std::size_t s = 0; s < kSeats; ++s) {
            polls.push_back({all[t]->seats[s].fd, POLLIN, 0});
            owner.emplace_back(t, s);
        }
    long actions = 0, hands = 0;
    // Each table gets its first step before the clock starts.
    for (auto& t : all) SendStep(*t, deal, actions);
    std::vector<double> latencies;
    // Reserved up front so the vector does not reallocate during the timed loop.
    latencies.reserve(1 << 22);
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end) {
        // The 100 ms timeout lets the loop check its deadline even when no frames arrive.
        if (::poll(polls.data(), polls.size(), 100) <= 0) continue;
        for (std::size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & POLLIN)) continue;
            GameTable& t = *all[owner[i].first];
            LoadSeat& seat = t.seats[owner[i].second];
            char chunk[8192];
            const ssize_t n = ::recv(seat.fd, chunk, sizeof chunk, 0);
            if (n <= 0) continue;
            seat.buffer.append(chunk, static_cast<std::size_t>(n));
            // One recv may hold several frames or only part of one. Whole frames are consumed and
            // any partial remainder waits for more bytes.
            while (!seat.buffer.empty() && seat.buffer.size() >= FrameBytes(seat.buffer)) {
                seat.buffer.erase(0, FrameBytes(seat.buffer));
                // Every frame's latency is measured from the table's latest send.
                latencies.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t.sentAt).count());
                if (--t.awaited > 0) continue;
                // The last frame of a new deal completes a hand, and the follower starts its next
                // hand before the next step is built.
                if (t.dealing) {
                    t.dealing = false;
                    ++hands;
                    t.game->NewHand(true);
                }
                SendStep(t, deal, actions);
            }
        }
    }
    for (auto& t : all)
        for (auto& s : t->seats) ::close(s.fd);
    // If no frame arrived, the rates and quantiles stay zero and ok stays false.
    if (latencies.empty()) return figures;
    std::sort(latencies.begin(), latencies.end());
    // Picks the value at index q × n, capped at n - 1. With 1000 latencies, p99 is index 990 and
    // p50 is index 500.
    const auto at = [&](double q) {
        return latencies[std::min(latencies.size() - 1,
                                  static_cast<std::size_t>(q * static_cast<double>(latencies.size())))];
    };
    // The rates divide by the requested seconds, not by the time the loop actually ran.
    figures.handsPerSecond = static_cast<double>(hands) / seconds;
    figures.actionsPerSecond = static_cast<double>(actions) / seconds;
    figures.framesPerSecond = static_cast<double>(latencies.size()) / seconds;
    figures.p50 = at(0.5), figures.p90 = at(0.9), figures.p99 = at(0.99), figures.max = latencies.back();
    // The load counts as played only if at least one hand finished.
    figures.ok = hands > 0;
    return figures;
}

void PrintGameFigures(const char* name, int tables, int seconds, const GameFigures& f) {
    std::printf(
        "%-14s tables %d, %d s: set-up %.2f s, %.1f hands/s, %.0f actions/s, %.0f frames/s; latency p50 %.3f ms, "
        "p90 %.3f ms, p99 %.3f ms, max %.3f ms\n",
        name, tables, seconds, f.setUpSeconds, f.handsPerSecond, f.actionsPerSecond, f.framesPerSecond, f.p50, f.p90,
        f.p99, f.max);
}

bool CompareFairWithClassic(server::ServiceStore& store, int tables, int seconds, int rounds,
                            const std::function<std::string(int table, int seat)>& seat) {
    std::vector<GameFigures> classic, fair;
    for (int round = 1; round <= rounds; ++round) {
        // Within each round the classic pass runs first, then the fair one.
        for (const TableDeal deal : {TableDeal::kClassic, TableDeal::kFair}) {
            server::TableServerOptions options;
            options.lastTable = tables;
            options.hands = 1 << 30;  // the game never ends while the load plays
            options.framesPerSecond = 1000000;
            options.stallLimit = std::chrono::milliseconds(60000);
            // Only the classic pass marks the whole range 1..tables as classic.
            if (deal == TableDeal::kClassic) options.firstClassicTable = 1, options.lastClassicTable = tables;
            std::unique_ptr<server::TableServer> server;
            // Tries base ports 30000, 30997, 31994 and so on while they stay below 60000. A server
            // that fails to start is dropped before the next base is tried.
            for (int base = 30000; base < 60000 && !server; base += 997) {
                options.basePort = base;
                server = std::make_unique<server::TableServer>(store, options);
                if (!server->Start()) server.reset();
            }
            if (!server) {
                std::fprintf(stderr, "no free ports\n");
                return false;
            }
            // The seats are taken once the server has freed what an earlier round left.
            std::vector<std::vector<std::string>> secrets(static_cast<std::size_t>(tables));
            for (int t = 1; t <= tables; ++t)
                for (int s = 1; s <= kSeats; ++s) secrets[static_cast<std::size_t>(t - 1)].push_back(seat(t, s));
            // Each seat announces with its table's stored secret and the deal kind of this pass.
            const GameFigures f = GameLoad(options.basePort, tables, seconds, deal, [&](int t, int s) {
                return table::AnnounceFrame(
                    s, secrets[static_cast<std::size_t>(t - 1)][static_cast<std::size_t>(s - 1)], deal);
            });
            PrintGameFigures(deal == TableDeal::kClassic ? "classic tables" : "fair tables", tables, seconds, f);
            // A failed round stops the comparison before any median is taken.
            if (!f.ok) return false;
            (deal == TableDeal::kClassic ? classic : fair).push_back(f);
        }
    }
    // Sorts a copy of the runs by the chosen field and takes the upper middle; with two rounds,
    // that is the larger value.
    const auto median = [](std::vector<GameFigures> runs, double GameFigures::*field) {
        std::sort(runs.begin(), runs.end(),
                  [field](const GameFigures& a, const GameFigures& b) { return a.*field < b.*field; });
        return runs[runs.size() / 2].*field;
    };
    // A throughput ratio above 1 means the fair tables were faster; a latency ratio above 1 means
    // they were slower.
    std::printf(
        "fair / classic tables, median of %d rounds: throughput (hands/s) %.2f, actions/s %.2f, p50 %.2f, p90 %.2f, "
        "p99 %.2f (fair p99 %.3f ms, classic p99 %.3f ms)\n",
        rounds, median(fair, &GameFigures::handsPerSecond) / median(classic, &GameFigures::handsPerSecond),
        median(fair, &GameFigures::actionsPerSecond) / median(classic, &GameFigures::actionsPerSecond),
        median(fair, &GameFigures::p50) / median(classic, &GameFigures::p50),
        median(fair, &GameFigures::p90) / median(classic, &GameFigures::p90),
        median(fair, &GameFigures::p99) / median(classic, &GameFigures::p99), median(fair, &GameFigures::p99),
        median(classic, &GameFigures::p99));
    return true;
}

}  // namespace kavra::bench
