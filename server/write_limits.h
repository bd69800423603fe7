#pragma once
// Writes that need no account's password (world results, chat lines, statistics reports, new
// accounts) limited per client address: a token
// bucket per address, refilled at a steady rate up to a burst, so a player who posts a few lines
// at once is never held up while a flood from one address is refused.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace kavra::server {

struct WriteRate {
    int perMinute = 30;  // the steady rate
    int burst = 20;      // writes one address may make at once after a quiet while
    // Addresses tracked at most; beyond them, the ones whose bucket is full again are dropped.
    std::size_t capacity = 100000;
};

class WriteLimits {
public:
    using Clock = std::chrono::steady_clock;

    explicit WriteLimits(WriteRate rate = {}, std::function<Clock::time_point()> now = Clock::now);
    WriteLimits(const WriteLimits&) = delete;
    WriteLimits& operator=(const WriteLimits&) = delete;

    // Takes one write for `address` (AddressShare is applied): zero when it may go ahead, else how
    // long until the next one may.
    std::chrono::milliseconds Take(const std::string& address);

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void Refill(Bucket& bucket, Clock::time_point now) const;
    void Trim(Clock::time_point now);

    WriteRate rate_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace kavra::server
