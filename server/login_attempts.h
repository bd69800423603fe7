#pragma once
// Wrong passwords counted per account and per client address, so that guessing costs time: after
// a few wrong ones, further attempts wait, and a refused attempt costs no password hash.
//
// A stranger who guesses at an account must not lock its owner out. So the account's count blocks
// only addresses that have themselves failed lately: the owner, from an address with no wrong
// password of its own, is always checked. An attacker with many addresses gets the free attempts
// of each address once, and then one guess per address per wait at most.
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
};

class LoginAttempts {
public:
    using Clock = std::chrono::steady_clock;

    explicit LoginAttempts(LoginLimits limits = {}, std::function<Clock::time_point()> now = Clock::now);
    LoginAttempts(const LoginAttempts&) = delete;
    LoginAttempts& operator=(const LoginAttempts&) = delete;

    // How long an attempt for `nick` from `address` must still wait before its password is checked;
    // zero when it may be checked now. `address` is the client's address (AddressShare is applied).
    std::chrono::milliseconds Wait(std::string_view nick, const std::string& address);
    // After a wrong password (or an unknown nick, which reads the same to the client).
    void Failed(std::string_view nick, const std::string& address);
    // After a right password: the address and the account start afresh.
    void Succeeded(std::string_view nick, const std::string& address);

private:
    struct Count {
        int failures = 0;
        Clock::time_point lastFailure;
        Clock::time_point blockedUntil;
    };
    using Table = std::unordered_map<std::string, Count>;

    // The entry after its decay up to `now`; erased (and nullptr) once it counts nothing.
    Count* Current(Table& table, const std::string& key, Clock::time_point now);
    void Fail(Table& table, const std::string& key, Clock::time_point now);
    void Trim(Table& table, Clock::time_point now);

    LoginLimits limits_;
    std::function<Clock::time_point()> now_;
    std::mutex mutex_;
    Table accounts_;
    Table addresses_;
};

}  // namespace kavra::server
