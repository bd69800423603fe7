/*
 * Keeps, per nick, a keyed BLAKE2b tag of the nick, the stored hash and the password, with two
 * deadlines, all behind one mutex. Remember computes the tag after a full check succeeds and
 * stores it with a sliding deadline and a fixed one. Recent recomputes the tag from what is
 * presented and compares it in constant time: it drops an expired entry and extends a live hit.
 * Forget removes a nick outright. The key exists only in this object's memory and is wiped when
 * the object is destroyed.
 */
#include "credential_cache.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kavra::server {

CredentialCache::CredentialCache(std::function<Clock::time_point()> now, std::chrono::seconds lifetime,
                                 std::size_t capacity, std::chrono::seconds maxAge)
    : now_(std::move(now)), lifetime_(lifetime), capacity_(capacity), maxAge_(maxAge) {
    // sodium_init returns 1 when libsodium is already started, so only a negative result is an
    // error.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
    // A fresh random key for each cache, so a tag means nothing outside this object.
    crypto_generichash_keygen(key_);
}

CredentialCache::~CredentialCache() { sodium_memzero(key_, sizeof key_); }

CredentialCache::Tag CredentialCache::Compute(std::string_view nick, std::string_view storedHash,
                                              std::string_view password) const {
    crypto_generichash_state state;
    crypto_generichash_init(&state, key_, sizeof key_, sizeof(Tag::bytes));
    // Each part carries its length, so no two different triples hash the same input.
    for (const std::string_view part : {nick, storedHash, password}) {
        // The length goes in as eight bytes in host byte order, which only needs to stay the same
        // within this process.
        const std::uint64_t length = part.size();
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    }
    Tag tag;
    crypto_generichash_final(&state, tag.bytes, sizeof tag.bytes);
    // The hash state has absorbed the password, so it is wiped before the function returns.
    sodium_memzero(&state, sizeof state);
    return tag;
}

bool CredentialCache::Recent(std::string_view nick, std::string_view storedHash, std::string_view password) {
    // Hashed before the lock is taken, so the hashing does not hold up other callers.
    const Tag presented = Compute(nick, storedHash, password);
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(std::string(nick));
    if (found == entries_.end()) return false;
    Entry& entry = found->second;
    const auto now = now_();
    // Either deadline passing ends the entry, and it is erased here instead of waiting for
    // Remember's sweep.
    if (entry.expires <= now || entry.ends <= now) {
        entries_.erase(found);
        return false;
    }
    // A mismatch neither erases the entry nor extends it, so the cached right password still hits
    // afterwards.
    if (sodium_memcmp(entry.tag.bytes, presented.bytes, sizeof presented.bytes) != 0) return false;
    // Only the sliding deadline moves; `ends` stays where Remember set it.
    entry.expires = now + lifetime_;
    return true;
}

void CredentialCache::Remember(std::string_view nick, std::string_view storedHash, std::string_view password) {
    const auto now = now_();
    // Example: maxAge 3600 s is 3,600,000 ms, so quarter is 900,000 ms and spread is uniform in
    // [0, 900000) ms, putting `ends` between 45 and 60 minutes out; the 2^30 cap keeps the bound
    // within uint32.
    const auto quarter = std::chrono::duration_cast<std::chrono::milliseconds>(maxAge_) / 4;
    const auto spread = std::chrono::milliseconds(
        quarter.count() > 0
            ? randombytes_uniform(static_cast<std::uint32_t>(std::min<std::int64_t>(quarter.count(), 1 << 30)))
            : 0);
    const Entry entry{Compute(nick, storedHash, password), now + lifetime_, now + maxAge_ - spread};
    std::lock_guard lock(mutex_);
    // Re-remembering a nick already present never triggers the sweep or the clear.
    if (entries_.size() >= capacity_ && !entries_.contains(std::string(nick))) {
        std::erase_if(entries_,
                      [now](const auto& item) { return item.second.expires <= now || item.second.ends <= now; });
        // Still full of live entries: start afresh rather than grow; they cost one full check each.
        if (entries_.size() >= capacity_) entries_.clear();
    }
    // Overwrites any earlier tag and both deadlines of the nick.
    entries_.insert_or_assign(std::string(nick), entry);
}

void CredentialCache::Forget(std::string_view nick) {
    std::lock_guard lock(mutex_);
    entries_.erase(std::string(nick));
}

}  // namespace kavra::server
