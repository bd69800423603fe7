#pragma once
// The table server's insides, shared by its two halves and by nothing else: table_server.cpp (the
// connections, announces, start and stop) and table_game.cpp (the game at a table: deals, steps,
// computer players, the end of a game).
#include <array>
#include <asio.hpp>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/random.h"
#include "protocol/table_frames.h"
#include "seat_game.h"
#include "store.h"
#include "metrics.h"
#include "server_log.h"
#include "table_server.h"
#include "table_writes.h"

namespace kavra::server::table_parts {

using asio::ip::tcp;
using Clock = std::chrono::steady_clock;
namespace table = protocol::table;
using table::Frame;
using table::GameStep;

// A copy that stops reading would make its queue grow for as long as the others talk.
inline constexpr std::size_t kMaxQueuedFrames = 1000;

inline std::size_t SeatIndex(int seat) { return static_cast<std::size_t>(seat - 1); }

struct Table;

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(tcp::socket s, Table& t) : socket(std::move(s)), table(t), timer(socket.get_executor()) {}

    tcp::socket socket;  // never opened for a computer player
    Table& table;
    // The time to announce; a computer player's pause before its step.
    asio::steady_timer timer;
    // A computer player's game; its frames go to it instead of a socket.
    std::unique_ptr<SeatGame> bot;
    int seat = 0;  // 0 until a valid announce
    // Whose it is, for making room among the connections that have not announced: the peer's
    // address (an IPv6 /64 as one).
    std::string share;
    // Who announced: the seat's holder and the secret it presented (empty for a computer player).
    std::string nick, secret;
    table::FrameReader reader{table::FrameSource::kSeat};
    std::array<char, 1024> buffer{};
    // Frames wait in `pending` while a write is under way and go out together in the next one.
    std::string pending, writing;
    std::size_t pendingFrames = 0, writingFrames = 0;
    bool closing = false;  // closes once the waiting frames are written
    bool closed = false;
    int badFrames = 0;
    double tokens = 0;  // the rate allowance, in frames
    Clock::time_point lastRefill = Clock::now();

    void Send(std::string_view frame);
    void CloseAfterWrites();
    void CloseNow();
    void Read();
    void Write();
};

enum class Phase { Waiting, Playing };

// How a game ends: every deal played, or early by a seat that left or ran out of time, or cut by
// the server's stop when it would not end within the time a stop gives the games.
enum class Ending { kComplete, kLeft, kTimedOut, kCut };

struct Player {
    std::string nick;
    bool computer = false;
};

struct Table {
    Table(TableServer::Impl& s, int n, asio::io_context& io)
        : server(s),
          number(n),
          acceptor(io),
          acceptRetry(io),
          stallTimer(io),
          botTimer(io),
          startRetry(io),
          dealRandom(dealClock) {}
    TableServer::Impl& server;
    int number;
    // The server keeps the deck and tells each seat only what it may see (engine/fair_deal.h);
    // otherwise every seat gets the whole deal.
    bool fair = true;
    tcp::acceptor acceptor;
    asio::steady_timer acceptRetry;
    // A step moves the deadline on; the timer is armed once and follows it when it fires, so a step
    // costs no timer operation.
    asio::steady_timer stallTimer;
    Clock::time_point stallDeadline;
    bool stallArmed = false;
    asio::steady_timer botTimer;  // runs while seat 1 waits, when computer players are on
    // A full table the database could not start: tried again after a pause that grows.
    asio::steady_timer startRetry;
    int startAttempts = 0;
    // Served no more: a stop was asked for and this table's game, if any, has ended.
    bool retired = false;
    std::array<std::shared_ptr<Connection>, kSeats> seats{};
    // Connections that have not announced yet, oldest first (some may have gone meanwhile).
    std::deque<std::weak_ptr<Connection>> unannounced;
    // While a game runs: who plays it, and the game from seat 1's view, fed with every deal and step.
    std::array<Player, kSeats> players{};
    std::unique_ptr<SeatGame> referee;
    Phase phase = Phase::Waiting;
    int handsDealt = 0;
    // The seeded deals of tests; the clock is never read, the seed is set once at the start.
    SteppingClock dealClock{0};
    Random dealRandom;
};

}  // namespace kavra::server::table_parts

namespace kavra::server {

using namespace table_parts;

struct TableServer::Impl {
    ServiceStore& store;
    TableServerOptions options;
    asio::io_context io;
    std::vector<std::unique_ptr<Table>> tables;
    std::thread thread;
    bool stopped = false;
    // Results and table frees the database did not take at once, tried again on `writesTimer`.
    TableWrites writes;
    asio::steady_timer writesTimer;
    bool writesArmed = false;
    asio::steady_timer stopTimer;  // the loop's last moment at a stop
    // After a stop was asked for: no table takes a new game; each ends once its game has.
    bool draining = false;
    std::function<void()> onIdle;  // called on the thread once no game runs while draining

    Impl(ServiceStore& s, TableServerOptions o)
        : store(s), options(std::move(o)), writes(s), writesTimer(io), stopTimer(io) {
        if (options.announceAddress.empty()) options.announceAddress = options.address;
    }

    TourTableOwner OwnerEntry(int table) const {
        return {table, options.announceAddress, options.basePort + table, options.IsClassic(table)};
    }
    // Whether this process still serves table `t`; a database that cannot say leaves it so.
    bool Owns(const Table& t);
    // Runs a store call, telling a failure by nothing (it is counted and said on the log).
    template <typename Call>
    auto Guard(std::string_view what, Call&& call) -> std::optional<decltype(call())> {
        try {
            return call();
        } catch (const std::exception& e) {
            ProcessMetrics().storeErrors.fetch_add(1);
            log::Limited("table-store-error", std::chrono::seconds(10), {{"call", what}, {"error", e.what()}});
            return std::nullopt;
        }
    }

    void Accept(Table& t);
    void Admit(Table& t, tcp::socket socket);
    void OnFrame(Connection& c, const Frame& f);
    void OnGameStep(Connection& c, const Frame& f);
    void OnClosed(Connection& c);
    void Bad(Connection& c);
    void Contradicts(Connection& c);
    void Announce(Connection& c, const Frame& f);
    void StartIfFull(Table& t);
    void RetryStart(Table& t);
    void ArmBots(Table& t);
    void FillWithBots(Table& t);
    void BotReceive(Connection& c, const std::string& frame);
    void Deal(Table& t);
    // At a fair table the server closes the round or settles the last seat as soon as the game
    // comes to it, and tells every seat the board, the hands shown and the hand's result.
    void DealerSteps(Table& t);
    void Relay(Table& t, int from, std::string_view frame);
    void Broadcast(Table& t, std::string_view frame);
    void TouchStall(Table& t);
    void ArmStall(Table& t);
    void EndGame(Table& t, Ending how, int seat);
    void Record(Table& t, const table::Chips& chips, Ending how, int seat);
    void Free(Table& t);
    void Submit(std::string what, int table, TableWrites::Write write);
    void ArmWrites();
    void BeginDrain();
    void Retire(Table& t);
    void CheckIdle();
    int Playing() const;
    void CountSeats();
};

}  // namespace kavra::server
