#include "login_attempts.h"

#include <algorithm>

#include "address_share.h"

namespace kavra::server {

namespace {

using std::chrono::milliseconds;

milliseconds Remaining(LoginAttempts::Clock::time_point until, LoginAttempts::Clock::time_point now) {
    if (until <= now) return milliseconds::zero();
    // Rounded up, so a wait never reads as none while it lasts.
    return std::chrono::ceil<milliseconds>(until - now);
}

}  // namespace

LoginAttempts::LoginAttempts(LoginLimits limits, std::function<Clock::time_point()> now)
    : limits_(limits), now_(std::move(now)) {}

LoginAttempts::Count* LoginAttempts::Current(Table& table, const std::string& key, Clock::time_point now) {
    const auto found = table.find(key);
    if (found == table.end()) return nullptr;
    Count& count = found->second;
    if (limits_.decay.count() > 0 && now > count.lastFailure) {
        const auto steps = (now - count.lastFailure) / limits_.decay;
        if (steps > 0) {
            count.failures -= static_cast<int>(std::min<decltype(steps)>(steps, count.failures));
            count.lastFailure += steps * limits_.decay;
        }
    }
    if (count.failures <= 0 && count.blockedUntil <= now) {
        table.erase(found);
        return nullptr;
    }
    return &count;
}

void LoginAttempts::Fail(Table& table, const std::string& key, Clock::time_point now) {
    Count* count = Current(table, key, now);
    if (!count) {
        Trim(table, now);
        count = &table[key];
    }
    ++count->failures;
    count->lastFailure = now;
    // The last free failure already starts the first wait.
    const int over = count->failures - limits_.freeFailures + 1;
    if (over <= 0) return;
    milliseconds wait = limits_.firstWait;
    for (int i = 1; i < over && wait < limits_.maxWait; ++i) wait *= 2;
    count->blockedUntil = now + std::min(wait, limits_.maxWait);
}

void LoginAttempts::Trim(Table& table, Clock::time_point now) {
    if (table.size() < limits_.capacity) return;
    // Down to nine tenths, so that a flood of new names sweeps the table once in many inserts.
    const std::size_t keep = limits_.capacity - limits_.capacity / 10 - 1;
    for (auto it = table.begin(); it != table.end();) {
        const bool spent = it->second.blockedUntil <= now && now - it->second.lastFailure >= limits_.decay;
        it = spent ? table.erase(it) : std::next(it);
    }
    // Still full under a flood of new names: the entries that block nobody go first, then any.
    for (auto it = table.begin(); table.size() > keep && it != table.end();)
        it = it->second.blockedUntil <= now ? table.erase(it) : std::next(it);
    while (table.size() > keep) table.erase(table.begin());
}

milliseconds LoginAttempts::Wait(std::string_view nick, const std::string& address) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    const Count* byAddress = Current(addresses_, AddressShare(address), now);
    if (!byAddress) return milliseconds::zero();  // an address without failures is always checked
    const Count* byAccount = Current(accounts_, std::string(nick), now);
    milliseconds wait = Remaining(byAddress->blockedUntil, now);
    if (byAccount) wait = std::max(wait, Remaining(byAccount->blockedUntil, now));
    return wait;
}

void LoginAttempts::Failed(std::string_view nick, const std::string& address) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    Fail(addresses_, AddressShare(address), now);
    Fail(accounts_, std::string(nick), now);
}

void LoginAttempts::Succeeded(std::string_view nick, const std::string& address) {
    const std::lock_guard lock(mutex_);
    addresses_.erase(AddressShare(address));
    accounts_.erase(std::string(nick));
}

}  // namespace kavra::server
