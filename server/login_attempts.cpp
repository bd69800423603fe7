/*
 * Throttles password guesses by client address share and by account name, each in its own table of
 * failure counts under one mutex, with the clock taken from the constructor. Failed adds a failure
 * to both; past the free failures a count gets a wait that doubles with each failure, and counts
 * decay by one per decay period. Wait reports the time left before a login may be tried, and
 * Succeeded clears the address's count and remembers the address as known for the account. An
 * account with at least attackFailures failures is under attack: known addresses pass, others
 * share a slow bucket of turns.
 */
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

// Decays before answering: with a decay of 60 s, 3 failures and the last one 150 s ago, steps is
// 2, leaving 1 failure and lastFailure moved 120 s on, so the leftover 30 s still counts towards
// the next step. A count with no failures and no wait is erased and reads as none.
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
        // Trims only when a new key must go in, so an existing key never loses its own entry here.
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
        // Spent: no wait running and a full decay period since the last failure, so Current would
        // soon drop it anyway.
        const bool spent = it->second.blockedUntil <= now && now - it->second.lastFailure >= limits_.decay;
        it = spent ? table.erase(it) : std::next(it);
    }
    // Still full under a flood of new names: the entries that block nobody go first, then any.
    for (auto it = table.begin(); table.size() > keep && it != table.end();)
        it = it->second.blockedUntil <= now ? table.erase(it) : std::next(it);
    while (table.size() > keep) table.erase(table.begin());
}

milliseconds LoginAttempts::Wait(std::string_view nick, const std::string& address, bool check) {
    const auto now = now_();
    const std::string share = AddressShare(address);
    const std::string account(nick);
    const std::lock_guard lock(mutex_);
    const Count* byAddress = Current(addresses_, share, now);
    Count* byAccount = Current(accounts_, account, now);
    // An account's own wait only adds to an address that has failures too, so the owner's clean
    // address is not locked out by strangers' guesses.
    if (byAddress) {
        milliseconds wait = Remaining(byAddress->blockedUntil, now);
        if (byAccount) wait = std::max(wait, Remaining(byAccount->blockedUntil, now));
        if (wait.count() > 0) return wait;
    }
    // Below the attack threshold, or from an address that logged into the account within knownFor,
    // the login goes ahead.
    if (!byAccount || byAccount->failures < limits_.attackFailures || IsKnown(account, share, now))
        return milliseconds::zero();
    return StrangerTurn(*byAccount, now, check);
}

bool LoginAttempts::Known(std::string_view nick, const std::string& address) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    return IsKnown(std::string(nick), AddressShare(address), now);
}

// A token bucket per account: rate turns a second, holding at most max(rate, 1). With rate 0.5 and
// the bucket just emptied, the wait is (1 − 0) / 0.5 = 2 s. `take` false only looks, leaving the
// turn for a later check.
milliseconds LoginAttempts::StrangerTurn(Count& account, Clock::time_point now, bool take) const {
    const double rate = std::max(limits_.strangerChecks, 0.001);  // turns a second
    const double burst = std::max(rate, 1.0);
    // The first time under attack fills the bucket, so the first stranger is not made to wait.
    if (!account.underAttack) {
        account.underAttack = true;
        account.strangerTurns = burst;
        account.turnsUpdated = now;
    } else if (now > account.turnsUpdated) {
        const double seconds = std::chrono::duration<double>(now - account.turnsUpdated).count();
        account.strangerTurns = std::min(burst, account.strangerTurns + seconds * rate);
    }
    // Keeps the time from going back if the clock passed to the constructor returns an earlier
    // moment.
    account.turnsUpdated = std::max(account.turnsUpdated, now);
    if (account.strangerTurns >= 1) {
        if (take) account.strangerTurns -= 1;
        return milliseconds::zero();
    }
    return std::chrono::ceil<milliseconds>(std::chrono::duration<double>((1 - account.strangerTurns) / rate));
}

bool LoginAttempts::IsKnown(const std::string& nick, const std::string& share, Clock::time_point now) const {
    const auto found = known_.find(nick);
    if (found == known_.end()) return false;
    return std::any_of(found->second.begin(), found->second.end(), [&](const KnownAddress& k) {
        return k.address == share && now - k.lastLogin < limits_.knownFor;
    });
}

void LoginAttempts::RememberKnown(const std::string& nick, const std::string& share, Clock::time_point now) {
    auto found = known_.find(nick);
    if (found == known_.end()) {
        if (known_.size() >= limits_.capacity) {
            // Accounts whose known addresses have all expired go first, then any.
            std::erase_if(known_, [&](const auto& entry) {
                return std::none_of(entry.second.begin(), entry.second.end(),
                                    [&](const KnownAddress& k) { return now - k.lastLogin < limits_.knownFor; });
            });
            const std::size_t keep = limits_.capacity - limits_.capacity / 10 - 1;
            while (known_.size() > keep) known_.erase(known_.begin());
        }
        found = known_.emplace(nick, KnownAddresses{}).first;
    }
    auto& addresses = found->second;
    // The same address again, else an empty place, else the one that logged in longest ago.
    auto slot = std::find_if(addresses.begin(), addresses.end(), [&](const KnownAddress& k) { return k.address == share; });
    if (slot == addresses.end())
        slot = std::min_element(addresses.begin(), addresses.end(), [](const KnownAddress& a, const KnownAddress& b) {
            // Empty places sort before filled ones; among filled ones, the oldest login is the
            // smallest.
            return a.address.empty() != b.address.empty() ? a.address.empty() : a.lastLogin < b.lastLogin;
        });
    slot->address = share;
    slot->lastLogin = now;
}

void LoginAttempts::Failed(std::string_view nick, const std::string& address) {
    const auto now = now_();
    const std::lock_guard lock(mutex_);
    // A failure counts against both the address share and the account name, so spreading guesses
    // over names or over addresses each still meets a limit.
    Fail(addresses_, AddressShare(address), now);
    Fail(accounts_, std::string(nick), now);
}

void LoginAttempts::Succeeded(std::string_view nick, const std::string& address) {
    const auto now = now_();
    const std::string share = AddressShare(address);
    const std::lock_guard lock(mutex_);
    addresses_.erase(share);
    // The account's count stays while it is under attack: others' guesses go on whatever its owner
    // does, and the owner's addresses are not held back by it anyway.
    const std::string account(nick);
    if (const Count* byAccount = Current(accounts_, account, now);
        byAccount && byAccount->failures < limits_.attackFailures)
        accounts_.erase(account);
    // Remembered on each success, so this address passes Wait for knownFor even while the account
    // is under attack.
    RememberKnown(account, share, now);
}

}  // namespace kavra::server
