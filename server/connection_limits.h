#pragma once
// How many connections the web services hold, per client address and in all. A connection is
// admitted with a ticket that gives its place back when dropped.
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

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
    std::size_t open() const;

private:
    void Release(const std::string& address);

    const std::size_t total_;
    const std::size_t perAddress_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

}  // namespace kavra::server
