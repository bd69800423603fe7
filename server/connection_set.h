#pragma once
// The open connections of one server, by client address: what a stop closes, and what makes room
// when every place is taken.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kavra::server {

// What a server stops when it stops, or closes to make room.
class StoppableConnection {
public:
    virtual ~StoppableConnection() = default;
    // Safe from any thread: closes the connection at once when it waits for or reads a request,
    // and after its reply when one is being made.
    virtual void Stop() = 0;

    enum class Activity {
        Fresh,    // connected, and nothing of a request has come yet
        Idle,     // kept open after a reply, waiting for the next request
        Reading,  // a request is arriving
        Busy,     // a request is being answered
    };
    // Safe from any thread.
    virtual Activity activity() const = 0;
};

class ConnectionSet {
public:
    // `address` is the client's share (AddressShare), as ConnectionLimits counts it.
    void Add(StoppableConnection* connection, std::weak_ptr<StoppableConnection> handle, std::string address);
    void Remove(StoppableConnection* connection);
    void StopAll();
    // True when every connection has gone before `deadline`.
    bool WaitUntilEmpty(std::chrono::steady_clock::time_point deadline);

    // Closes one connection to make room for one of an address holding `held`, choosing among
    // `fullest` (addresses with what each holds, most first). Of the addresses that hold more than
    // the newcomer's would: an idle kept-alive connection first, else one that has not brought a
    // whole request yet; only then an idle kept-alive connection of any of them. Connections being
    // answered are never closed. False when none may be.
    bool CloseOneFor(const std::vector<std::pair<std::string, std::size_t>>& fullest, std::size_t held);

private:
    struct Entry {
        std::weak_ptr<StoppableConnection> handle;
        std::string address;
        bool closing = false;  // chosen to make room already
    };

    std::mutex mutex_;
    std::condition_variable emptied_;
    std::unordered_map<StoppableConnection*, Entry> open_;
    std::unordered_map<std::string, std::unordered_set<StoppableConnection*>> byAddress_;
};

}  // namespace kavra::server
