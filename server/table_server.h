#pragma once
// The table server of the online tournament: one listening port per table (base port + table),
// all tables of this process on one Asio thread. A seat connects and announces its seat with the
// secret the tournament service gave for it when the account took it; the game starts when all
// four are in. The server deals with a fresh cryptographic shuffle (a seeded one in tests), relays
// the seats' steps and chat, and follows every game with its own engine: it takes a step only where
// the game can take it, deals again only after a hand has ended, and when the last deal has ended
// it records the chips of its own engine, not what any seat says. A stalled table times out the
// seat it waits for, and a waiting table can be filled with computer players.
//
// Tables deal fair unless the host keeps some classic: at a fair table the server keeps the deck,
// sends each seat only its own four cards, closes every round itself with the board it deals, shows
// the hands in play at the showdown and tells every seat each hand's result (engine/fair_deal.h); a
// copy that did not announce that it can play so is told and let go. A classic table sends every
// seat the whole deck, as copies that speak only the older protocol need.
//
// Several processes may share one database, each serving some of the tables: a process enters the
// tables it serves, with the address and port the table list announces, as it starts, and never
// deals at a table another process has taken over since.
//
// Everything from the network is hostile: a frame of another seat, malformed or beyond the rate is
// dropped, a connection that keeps sending such frames is closed, and so is a seat whose steps the
// game cannot take.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kavra::server {

class ServiceStore;

struct TableServerOptions {
    std::string address = "127.0.0.1";  // where the tables listen
    // What the table list names as the tables' address; empty: `address`.
    std::string announceAddress;
    int basePort = 0;  // table t listens on basePort + t
    // The tables this process serves; the lobby shows ten, a bench runs more.
    int firstTable = 1;
    int lastTable = 10;
    int hands = 10;  // deals of one game
    // A table on which no seat takes a step for this long has stalled: the seat whose step it waits
    // for is timed out (the move clock's 26 s and a margin).
    std::chrono::milliseconds stallLimit{36000};
    // The time a new connection has to announce its seat.
    std::chrono::milliseconds announceLimit{10000};
    // Connections of a table that have not announced yet; a new one beyond this closes the oldest,
    // so connections that never speak cannot keep a seat's own connection out.
    std::size_t maxUnannounced = 32;
    int maxBadFrames = 20;     // dropped frames before a connection is closed
    int framesPerSecond = 40;  // a seat's steady rate; twice as many may come in a burst (a bench
                               // that relays as fast as it can raises it)
    // Computer players: once seat 1 has waited this long at a table, the free seats go to our
    // engine's computer player; 0 leaves the tables to people.
    std::chrono::milliseconds botsAfter{0};
    // How long a computer player takes for a step.
    std::chrono::milliseconds botPause{800};
    // At a stop, how long the results and table frees the database has not taken yet may still
    // be tried before they are left on the log.
    std::chrono::milliseconds stopWrites{10000};
    // Tests only: each table deals from a generator seeded with this and its number instead of the
    // cryptographic one, so a game can be played again card for card.
    std::optional<std::uint64_t> dealSeed;
    // Tables firstClassicTable to lastClassicTable deal the classic way (0: none); the others fair.
    int firstClassicTable = 0;
    int lastClassicTable = 0;
    bool IsClassic(int table) const {
        return firstClassicTable > 0 && table >= firstClassicTable && table <= lastClassicTable;
    }
};

class TableServer {
public:
    TableServer(ServiceStore& store, TableServerOptions options);
    ~TableServer();
    TableServer(const TableServer&) = delete;
    TableServer& operator=(const TableServer&) = delete;

    // Opens the tables' ports, frees their seats left from before, enters this process as their
    // owner and starts the thread; false (and nothing left open) when a port cannot be bound.
    bool Start();
    // Takes no new game any more: tables without a game are freed and leave the lobby at once, and
    // a table whose game runs does so when the game has ended. `idle` is called once no game runs
    // here (at once when none does), on the table server's thread.
    void Drain(std::function<void()> idle);
    // Cuts the games still running (recording every deal played, telling the copies the game has
    // ended), frees the seats of the tables still served here and forgets them as this process's.
    // Safe to call more than once.
    void Stop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kavra::server
