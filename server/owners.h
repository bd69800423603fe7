#pragma once
// Whose account a request may read or change: the account's password, checked within the limits on
// wrong passwords (LoginAttempts) and kept a moment when right (CredentialCache). Every service that
// acts for an account asks here.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "credential_cache.h"
#include "login_attempts.h"
#include "store.h"

namespace kavra::server {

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
    // A new account's password, hashed just now: its first log-in needs no second full check.
    void RememberNew(const Account& account, std::string_view password) {
        credentials_.Remember(account.nick, account.passwordHash, password);
    }

private:
    // The account's password, checked in full unless the same one was found right a moment ago.
    bool PasswordMatches(const Account& account, std::string_view password);

    ServiceStore& store_;
    CredentialCache credentials_;
    LoginAttempts attempts_;
};

// The password hash kept for an account (libsodium's crypto_pwhash_str) and its check.
std::string HashPassword(std::string_view password);
bool CheckPassword(const std::string& hash, std::string_view password);

}  // namespace kavra::server
