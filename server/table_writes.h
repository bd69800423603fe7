#pragma once
// The table server's writes that must not be lost: each game's results and the freeing of its
// table. A write is tried at once; one the database fails waits and is tried again, with a pause
// that doubles from a quarter of a second up to half a minute, until it is written. Meanwhile the
// games go on, and a table whose freeing still waits takes no new game. A write whose commit is in
// doubt (the connection went in the middle of it) is not tried again, as it may have been made: it
// is said on the log, as is every write still waiting when the server stops. Used on the table
// server's one thread.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kavra::server {

class ServiceStore;

class TableWrites {
public:
    using Clock = std::chrono::steady_clock;
    using Write = std::function<void(ServiceStore&)>;
    static constexpr auto kFirstPause = std::chrono::milliseconds(250);
    static constexpr auto kLongestPause = std::chrono::seconds(30);
    // Writes that may wait at once; beyond, the oldest is given up (and said on the log).
    static constexpr std::size_t kMostWaiting = 10000;

    explicit TableWrites(ServiceStore& store) : store_(store) {}

    // Tries `write` now. False when it waits for a later try. `what` says on the log what it is
    // ("result table=3 nick=Vera chips=12 deals=10"); `table` is the table it belongs to.
    bool Submit(std::string what, int table, Write write, Clock::time_point now = Clock::now());
    // Tries again every write that is due, oldest first. When one fails, the others of the same
    // table wait with it, so that a table's writes keep their order.
    void RetryDue(Clock::time_point now = Clock::now());
    // When the next waiting write is due, if one waits.
    std::optional<Clock::time_point> NextDue() const;
    // Whether a write of `table` still waits.
    bool Waiting(int table) const;
    std::size_t size() const { return waiting_.size(); }
    // At a stop: one more try each, until `deadline`; what is left is said on the log and returned.
    std::vector<std::string> Flush(Clock::time_point deadline);

private:
    struct Pending {
        std::string what;
        int table = 0;
        Write write;
        int attempts = 0;
        Clock::time_point due;
    };
    enum class Outcome { Written, Failed, InDoubt };
    Outcome Try(Pending& pending);
    void Wait(Pending pending, Clock::time_point now);

    ServiceStore& store_;
    std::deque<Pending> waiting_;
};

}  // namespace kavra::server
