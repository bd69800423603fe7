#pragma once
// How many connections the web services hold, per client address and in all. A connection is
// admitted with a ticket that gives its place back when dropped.
#include <cstddef>
#include <mutex>
#include <string>
#include <functional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kavra::server {

class ConnectionLimits {
public:
    ConnectionLimits(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}
    ConnectionLimits(const ConnectionLimits&) = delete;
    ConnectionLimits& operator=(const ConnectionLimits&) = delete;

    class Ticket {
    public:
        Ticket() = default;
        Ticket(Ticket&& other) noexcept : limits_(other.limits_), address_(std::move(other.address_)) {
            other.limits_ = nullptr;
        }
        Ticket& operator=(Ticket&& other) noexcept;
        ~Ticket() { Release(); }
        explicit operator bool() const { return limits_ != nullptr; }

    private:
        friend class ConnectionLimits;
        Ticket(ConnectionLimits* limits, std::string address) : limits_(limits), address_(std::move(address)) {}
        void Release();
        ConnectionLimits* limits_ = nullptr;
        std::string address_;
    };

    // An empty ticket when `address` already holds its share or all places are taken. A shared
    // address (a trusted reverse proxy, which carries every player) counts only towards the total.
    Ticket Admit(const std::string& address, bool shared = false);
    // As Admit, but past the total by up to `over` places: a connection is closing to make room.
    Ticket AdmitOver(const std::string& address, std::size_t over, bool shared = false);
    std::size_t open() const;
    bool full() const;
    // What `address` holds now.
    std::size_t held(const std::string& address) const;
    // The `count` addresses that hold the most, most first, with what each holds.
    std::vector<std::pair<std::string, std::size_t>> Fullest(std::size_t count) const;

private:
    Ticket Take(const std::string& address, std::size_t total, bool shared);
    void Release(const std::string& address);
    // Moves `address` from holding `before` to holding `after` in the ranking.
    void Rank(const std::string& address, std::size_t before, std::size_t after);

    const std::size_t total_;
    const std::size_t perAddress_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
    std::set<std::pair<std::size_t, std::string>, std::greater<>> ranking_;  // most first
};

}  // namespace kavra::server
