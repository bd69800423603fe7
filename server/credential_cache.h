#pragma once
// Passwords checked a moment ago, so that a player's next requests (each carries the password) do
// not pay the full Argon2id check again. Only keyed hashes are kept (BLAKE2b under a key drawn at
// start and never stored), each binding the nick, the password and the stored password hash: a
// changed password no longer matches. An entry lives while it is used: `lifetime` after its last hit,
// and at most its own maximum age after its full check, drawn between 3/4 and all of `maxAge` so
// that players who logged in together (after a restart, say) are not all checked in full again at
// the same moment. A password that does not match an entry is always checked in full.
#include <chrono>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include <sodium.h>

namespace kavra::server {

class CredentialCache {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds kLifetime{120};
    static constexpr std::chrono::seconds kMaxAge{3600};
    static constexpr std::size_t kCapacity = 100000;

    explicit CredentialCache(std::function<Clock::time_point()> now = Clock::now,
                             std::chrono::seconds lifetime = kLifetime, std::size_t capacity = kCapacity,
                             std::chrono::seconds maxAge = kMaxAge);
    ~CredentialCache();
    CredentialCache(const CredentialCache&) = delete;
    CredentialCache& operator=(const CredentialCache&) = delete;

    // True when `password` was found right for `nick` under `storedHash` and the entry is still alive;
    // a hit keeps it alive for another lifetime.
    bool Recent(std::string_view nick, std::string_view storedHash, std::string_view password);
    // After a full check that succeeded.
    void Remember(std::string_view nick, std::string_view storedHash, std::string_view password);
    // When the account's password changes.
    void Forget(std::string_view nick);

private:
    struct Tag {
        unsigned char bytes[crypto_generichash_BYTES];
    };
    struct Entry {
        Tag tag;
        Clock::time_point expires;  // `lifetime_` after the last hit
        Clock::time_point ends;     // its maximum age after the full check
    };
    Tag Compute(std::string_view nick, std::string_view storedHash, std::string_view password) const;

    std::function<Clock::time_point()> now_;
    std::chrono::seconds lifetime_;
    std::size_t capacity_;
    std::chrono::seconds maxAge_;
    unsigned char key_[crypto_generichash_KEYBYTES];
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

}  // namespace kavra::server
