#include "owners.h"

#include <sodium.h>

#include <semaphore>

#include "metrics.h"
#include "server_log.h"

namespace kavra::server {

namespace {

// Each hash or check takes 64 MB for a moment; at most two at a time keep a burst of logins from
// taking the memory of every request thread at once.
std::counting_semaphore<2> hashSlots(2);

struct HashSlot {
    HashSlot() { hashSlots.acquire(); }
    ~HashSlot() { hashSlots.release(); }
    HashSlot(const HashSlot&) = delete;
    HashSlot& operator=(const HashSlot&) = delete;
};

thread_local bool hashingDeferred = false;

// What an unknown nick's password is checked against, so that it costs what a wrong one costs: a
// hash of random bytes under the same limits as every account's, made once when first needed.
const std::string& UnknownNickHash() {
    static const std::string hash = [] {
        unsigned char secret[32];
        randombytes_buf(secret, sizeof secret);
        return HashPassword(std::string_view(reinterpret_cast<const char*>(secret), sizeof secret));
    }();
    return hash;
}

}  // namespace

DeferHashing::DeferHashing() : previous_(hashingDeferred) { hashingDeferred = true; }

DeferHashing::~DeferHashing() { hashingDeferred = previous_; }

void HashingTurn(bool knownOwner) {
    if (hashingDeferred) throw HashingDeferred{knownOwner};
}

std::string HashPassword(std::string_view password) {
    HashingTurn();
    char hash[crypto_pwhash_STRBYTES];
    const HashSlot slot;
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return hash;
}

bool CheckPassword(const std::string& hash, std::string_view password) {
    if (hash.empty()) return false;
    HashingTurn();
    const HashSlot slot;
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

Owners::Owner Owners::CheckOwner(const std::string& nick, std::string_view password, std::string_view address) {
    Owner owner;
    const std::string from(address);
    // Where hashing is deferred nothing is checked yet: the turn among strangers' checks is taken
    // where the check is made.
    owner.wait = attempts_.Wait(nick, from, !hashingDeferred);
    if (owner.wait.count() > 0) {
        owner.result = Check::Waiting;
        ProcessMetrics().loginWaits.fetch_add(1, std::memory_order_relaxed);
        log::Limited("login-wait", std::chrono::seconds(10), {{"nick", nick}, {"client", from},
                                                              {"wait_ms", owner.wait.count()}});
        return owner;
    }
    auto account = store_.FindAccount(nick);
    bool right = account && credentials_.Recent(account->nick, account->passwordHash, password);
    if (!right) {
        HashingTurn(attempts_.Known(nick, from));
        if (!account || account->passwordHash.empty()) CheckPassword(UnknownNickHash(), password);
        else if ((right = CheckPassword(account->passwordHash, password)))
            credentials_.Remember(account->nick, account->passwordHash, password);
    }
    if (right) {
        attempts_.Succeeded(nick, from);
        owner.result = Check::Right;
        owner.account = std::move(account);
        return owner;
    }
    attempts_.Failed(nick, from);
    ProcessMetrics().loginFailures.fetch_add(1, std::memory_order_relaxed);
    return owner;
}

}  // namespace kavra::server
