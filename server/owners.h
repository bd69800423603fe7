#pragma once
// Whose account a request may read or change: the account's password, checked within the limits on
// wrong passwords (LoginAttempts) and kept a moment when right (CredentialCache). Every service that
// acts for an account asks here.
//
// A full password check costs a tenth of a second and 64 MB, so it runs on threads of its own
// (the HTTP side's hashing queue). A request is answered first where hashing is deferred
// (DeferHashing): the answers that need no hash (a password found right a moment ago, an attempt
// that must wait, a nick already taken) are given there at once, and a request that would hash
// throws HashingDeferred instead, before it has changed anything, to be answered again on the
// hashing threads.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "credential_cache.h"
#include "login_attempts.h"
#include "store.h"

namespace kavra::server {

// Thrown where hashing is deferred, in place of a password hash or check.
struct HashingDeferred {
    // The attempt comes from an address that has logged in to the account lately: its owner, who
    // goes before strangers.
    bool knownOwner = false;
};

// While it lives, a password hash or check on this thread throws HashingDeferred.
class DeferHashing {
public:
    DeferHashing();
    ~DeferHashing();
    DeferHashing(const DeferHashing&) = delete;
    DeferHashing& operator=(const DeferHashing&) = delete;

private:
    bool previous_;
};

// Throws HashingDeferred where hashing is deferred: called before a request takes anything (a write
// allowance, say) on its way to a hash.
void HashingTurn(bool knownOwner = false);

class Owners {
public:
    explicit Owners(ServiceStore& store) : store_(store) {}

    // Whether `password` is the account's; an attempt that must wait is refused without a check.
    enum class Check { Right, Wrong, Waiting };
    struct Owner {
        Check result = Check::Wrong;
        std::optional<Account> account;  // when right
        std::chrono::milliseconds wait{0};  // when waiting
    };
    // `address` is the client's: wrong passwords are counted per address.
    Owner CheckOwner(const std::string& nick, std::string_view password, std::string_view address);
    // A new account's password, hashed just now: its first log-in needs no second full check, and
    // the address that made it counts as its owner's.
    void RememberNew(const Account& account, std::string_view password, std::string_view address) {
        credentials_.Remember(account.nick, account.passwordHash, password);
        attempts_.Succeeded(account.nick, std::string(address));
    }

private:
    ServiceStore& store_;
    CredentialCache credentials_;
    LoginAttempts attempts_;
};

// The password hash kept for an account (libsodium's crypto_pwhash_str) and its check. Both throw
// HashingDeferred where hashing is deferred.
std::string HashPassword(std::string_view password);
bool CheckPassword(const std::string& hash, std::string_view password);

}  // namespace kavra::server
