#include "write_limits.h"

#include <algorithm>
#include <cmath>

#include "address_share.h"

namespace kavra::server {

namespace {

constexpr double kMillisecondsPerMinute = 60000.0;

}  // namespace

WriteLimits::WriteLimits(WriteRate rate, std::function<Clock::time_point()> now) : rate_(rate), now_(std::move(now)) {}

void WriteLimits::Refill(Bucket& bucket, Clock::time_point now) const {
    if (now <= bucket.updated) return;
    const double elapsed = std::chrono::duration<double, std::milli>(now - bucket.updated).count();
    bucket.tokens = std::min<double>(rate_.burst, bucket.tokens + elapsed * rate_.perMinute / kMillisecondsPerMinute);
    bucket.updated = now;
}

void WriteLimits::Trim(Clock::time_point now) {
    if (buckets_.size() < rate_.capacity) return;
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        Refill(it->second, now);
        it = it->second.tokens >= rate_.burst ? buckets_.erase(it) : std::next(it);
    }
    // A flood from more addresses than the table holds: some buckets are dropped (down to nine
    // tenths, so the next sweep is many inserts away) rather than letting the table grow.
    const std::size_t keep = rate_.capacity - rate_.capacity / 10 - 1;
    while (buckets_.size() > keep) buckets_.erase(buckets_.begin());
}

std::chrono::milliseconds WriteLimits::Take(const std::string& address) {
    const auto now = now_();
    const std::string key = AddressShare(address);
    const std::lock_guard lock(mutex_);
    auto found = buckets_.find(key);
    if (found == buckets_.end()) {
        Trim(now);
        found = buckets_.emplace(key, Bucket{static_cast<double>(rate_.burst), now}).first;
    }
    Bucket& bucket = found->second;
    Refill(bucket, now);
    if (bucket.tokens >= 1) {
        bucket.tokens -= 1;
        return std::chrono::milliseconds::zero();
    }
    const double missing = (1 - bucket.tokens) * kMillisecondsPerMinute / rate_.perMinute;
    return std::chrono::milliseconds(static_cast<long long>(std::ceil(missing)));
}

}  // namespace kavra::server
