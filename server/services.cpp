/*
 * Builds every service over one shared store and owner registry, and hands each request body and
 * client address to that service's Answer inside Guarded, returning the reply text. SetWriteRate
 * gives the account, world and statistics services one shared write limiter.
 */
#include "services.h"

#include <sodium.h>

#include <stdexcept>

namespace kavra::server {

// Members are built in their declaration order, so owners_ already exists when account_ and
// tournament_ receive it.
Services::Services(ServiceStore& store, std::string baseUrl, std::string ftpUrl)
    : store_(store),
      owners_(store),
      account_(store, owners_),
      world_(store),
      statistics_(store),
      tournament_(store, owners_),
      baseUrl_(std::move(baseUrl)),
      ftpUrl_(std::move(ftpUrl)) {
    // sodium_init returns 0 on first success and 1 when already started, so a second Services in
    // one process does not throw.
    if (sodium_init() < 0) throw std::runtime_error("libsodium cannot start");
}

std::string Services::Account(std::string_view body, std::string_view address) {
    return Guarded([&] { return account_.Answer(body, address); });
}
std::string Services::World(std::string_view body, std::string_view address) {
    return Guarded([&] { return world_.Answer(body, address); });
}
std::string Services::Statistics(std::string_view body, std::string_view address) {
    return Guarded([&] { return statistics_.Answer(body, address); });
}
std::string Services::Tournament(std::string_view body, std::string_view address) {
    return Guarded([&] { return tournament_.Answer(body, address); });
}

void Services::SetTableServer(std::string, int) {}

// emplace replaces any earlier limiter, and each call hands the three services its address again;
// the tournament service gets none.
void Services::SetWriteRate(WriteRate rate) {
    writes_.emplace(rate);
    account_.SetWriteLimits(&*writes_);
    world_.SetWriteLimits(&*writes_);
    statistics_.SetWriteLimits(&*writes_);
}

}  // namespace kavra::server
