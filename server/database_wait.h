#pragma once
// Opening the store at start. A PostgreSQL database that is not up yet (the machine is booting, the
// database restarts) is waited for, up to a bound, saying so on the log, instead of ending the
// server at once: systemd would soon stop restarting it. A SQLite file either opens or not.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "store.h"

namespace kavra::server {

// Pauses for up to the time given; false when the server is asked to stop meanwhile.
using StartPause = std::function<bool(std::chrono::milliseconds)>;

// The store, or nothing when a stop was asked for while waiting. Throws StoreError when the store
// cannot be opened (PostgreSQL: still not within `limit`).
std::unique_ptr<ServiceStore> OpenStoreWhenUp(const std::filesystem::path& dataDir, const std::string& database,
                                              StoreUse use, std::chrono::seconds limit, const StartPause& pause);

}  // namespace kavra::server
