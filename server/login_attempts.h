#pragma once
// Wrong passwords counted per account and per client address, so that guessing costs time: after
// a few wrong ones, further attempts wait, and a refused attempt costs no password hash.
//
// A stranger who guesses at an account must not lock its owner out. So the account's count blocks
// only addresses that have themselves failed lately: the owner, from an address with no wrong
// password of its own, is always checked. An attacker with many addresses gets the free attempts
// of each address once, and then one guess per address per wait at most.
//
// Many addresses each guessing a few times would still cost many password checks. So once an
// account has failed often lately, addresses that have not logged in to it lately share a few
// checks a second on it; the rest wait without a check. The addresses that have logged in to it
// lately (its owner's) are not held back by that.
#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavra::server {

struct LoginLimits {
    // Wrong passwords in a row that are checked at once.
    int freeFailures = 5;
    // The wait after the last of them; each further failure doubles it, up to the cap.
    std::chrono::milliseconds firstWait{1000};
    std::chrono::milliseconds maxWait{60000};
    // A count drops by one for every this long without a failure.
    std::chrono::milliseconds decay{60000};
    // Entries kept at most per table; beyond them the entries that count least are dropped first.
    std::size_t capacity = 100000;
    // An account with this many failures counted is under attack: addresses not known to it share
    // `strangerChecks` checks a second on it, with bursts of as many.
    int attackFailures = 10;
    double strangerChecks = 1;
    // An address that logged in to an account is known to it this long after its last log-in; an
    // account knows its latest few.
    std::chrono::hours knownFor{24 * 30};
};

class LoginAttempts {
public:
    using Clock = std::chrono::steady_clock;

    explicit LoginAttempts(LoginLimits limits = {}, std::function<Clock::time_point()> now = Clock::now);
    LoginAttempts(const LoginAttempts&) = delete;
    LoginAttempts& operator=(const LoginAttempts&) = delete;

    // How long an attempt for `nick` from `address` must still wait before its password is checked;
    // zero when it may be checked now. `address` is the client's address (AddressShare is applied).
    // `check`: the password will be checked now, so the attempt takes its turn among the strangers'
    // checks of an account under attack; without it the turn is only looked at.
    std::chrono::milliseconds Wait(std::string_view nick, const std::string& address, bool check = true);
    // Whether `address` has logged in to `nick` lately.
    bool Known(std::string_view nick, const std::string& address);
    // After a wrong password (or an unknown nick, which reads the same to the client).
    void Failed(std::string_view nick, const std::string& address);
    // After a right password: the address and the account start afresh.
    void Succeeded(std::string_view nick, const std::string& address);

private:
    struct Count {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point blockedUntil;
        // An account's checks for strangers while under attack (a token bucket).
        bool underAttack = false;  // the bucket below is in use
        double strangerTurns = 0;
        Clock::time_point turnsUpdated;
    };
    using Table = std::unordered_map<std::string, Count>;
    static constexpr std::size_t kKnownPerAccount = 4;
    struct KnownAddress {
        std::string address;
        Clock::time_point lastLogin;
    };
    using KnownAddresses = std::array<KnownAddress, kKnownPerAccount>;

    // The entry after its decay up to `now`; erased (and nullptr) once it counts nothing.
    Count* Current(Table& table, const std::string& key, Clock::time_point now);
    void Fail(Table& table, const std::string& key, Clock::time_point now);
    void Trim(Table& table, Clock::time_point now);
    bool IsKnown(const std::string& nick, const std::string& share, Clock::time_point now) const;
    void RememberKnown(const std::string& nick, const std::string& share, Clock::time_point now);
    // The wait for the next stranger's check of an account under attack, taking the turn when
    // `take` and there is one.
    std::chrono::milliseconds StrangerTurn(Count& account, Clock::time_point now, bool take) const;

    LoginLimits limits_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    Table accounts_;
    Table addresses_;
    std::unordered_map<std::string, KnownAddresses> known_;
};

}  // namespace kavra::server
