#pragma once
// A load of whole games for the table server, to weigh a fair table against a classic one: every
// table plays hand after hand in which every seat calls or checks, so each hand runs all four
// betting rounds to a showdown. Each seat is a raw loopback connection. At a classic table seat 1
// closes every round and every deal is the whole deck to every seat; at a fair table the server
// closes the rounds with the board it deals, shows the hands, sends each hand's result, and deals
// each seat its own cards. One step is in flight per table: a seat's frame (a start, an action,
// seat 1's close or its request for the next deal) and everything the server sends because of it;
// its latency is taken at every frame's arrival.
#include <functional>
#include <string>

#include "engine/table_role.h"

namespace kavra::server {
class ServiceStore;
}

namespace kavra::bench {

// A seat's loopback connection to `port` without Nagle's delay; -1 when it cannot connect.
int Connect(int port);
// Writes all of `bytes` (or as much as a closed connection takes).
void SendAll(int fd, const std::string& bytes);

struct GameFigures {
    double setUpSeconds = 0;
    double handsPerSecond = 0, actionsPerSecond = 0, framesPerSecond = 0;
    double p50 = 0, p90 = 0, p99 = 0, max = 0;
    bool ok = false;
};

// Seats `tables` tables at BASE+1.. (each seat announced by `announce`), waits for every first deal,
// then plays for `seconds`.
GameFigures GameLoad(int basePort, int tables, int seconds, TableDeal deal,
                     const std::function<std::string(int table, int seat)>& announce);

void PrintGameFigures(const char* name, int tables, int seconds, const GameFigures& figures);

// Rounds of the game load at the table server on `store`, its tables classic and then fair, under
// the same load in one run: each round's figures, then the fair table's throughput and latency as
// a ratio of the classic one's (medians of the rounds). `seat` takes seat s of table t for a round
// and gives its secret. False when a round could not be played.
bool CompareFairWithClassic(server::ServiceStore& store, int tables, int seconds, int rounds,
                            const std::function<std::string(int table, int seat)>& seat);

}  // namespace kavra::bench
