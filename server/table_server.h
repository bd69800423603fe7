#pragma once
// The table server of the online tournament: one listening port per table (base port + table),
// all tables on one Asio thread. A seat connects, announces its seat, and is let in only when the
// tournament service shows that seat held; the game starts when all four are in. The server deals
// with a fresh cryptographic shuffle (a seeded one in tests), relays the seats' steps and chat,
// deals again on "bnext", ends the game after ten deals, and records the final result for the
// tournament's figures. It follows every game with the engine, so a stalled table times out the
// seat it waits for, and it can fill a waiting table with computer players.
//
// Everything from the network is hostile: a frame of another seat, out of turn, malformed or
// beyond the rate is dropped, and a connection that keeps sending such frames is closed.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kavra::server {

class ServiceStore;

struct TableServerOptions {
    std::string address = "127.0.0.1";  // where the tables listen
    int basePort = 0;                   // table t listens on basePort + t
    int tables = 10;                    // the lobby shows ten; a bench runs more
    int hands = 10;                     // deals of one game
    // A table on which no seat takes a step for this long has stalled: the seat whose step it waits
    // for is timed out (the move clock's 26 s and a margin).
    std::chrono::milliseconds stallLimit{36000};
    // The time a new connection has to announce its seat, and seat 1 to send the final result.
    std::chrono::milliseconds announceLimit{10000};
    std::chrono::milliseconds resultLimit{60000};
    int maxBadFrames = 20;     // dropped frames before a connection is closed
    int framesPerSecond = 40;  // a seat's steady rate; twice as many may come in a burst (a bench
                               // that relays as fast as it can raises it)
    // Computer players: once seat 1 has waited this long at a table, the free seats go to our
    // engine's computer player; 0 leaves the tables to people.
    std::chrono::milliseconds botsAfter{0};
    // How long a computer player takes for a step.
    std::chrono::milliseconds botPause{800};
    // Tests only: each table deals from a generator seeded with this and its number instead of the
    // cryptographic one, so a game can be played again card for card.
    std::optional<std::uint64_t> dealSeed;
};

class TableServer {
public:
    TableServer(ServiceStore& store, TableServerOptions options);
    ~TableServer();
    TableServer(const TableServer&) = delete;
    TableServer& operator=(const TableServer&) = delete;

    // Opens the ten ports and starts the thread; false (and nothing left open) when a port
    // cannot be bound.
    bool Start();
    // Safe to call more than once.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kavra::server
