/*
 * Opens the store at start. An empty database name gets a single attempt; otherwise each
 * StoreError is logged and retried after a doubling pause until `limit` runs out. At that point
 * the last error is rethrown.
 */
#include "database_wait.h"

#include <algorithm>

#include "server_log.h"
#include "store_factory.h"

namespace kavra::server {

std::unique_ptr<ServiceStore> OpenStoreWhenUp(const std::filesystem::path& dataDir, const std::string& database,
                                              StoreUse use, std::chrono::seconds limit, const StartPause& pause) {
    using Clock = std::chrono::steady_clock;
    if (database.empty()) return OpenStore(dataDir, database, use);
    const auto giveUp = Clock::now() + limit;
    auto wait = std::chrono::milliseconds(500);
    for (int attempt = 1;; ++attempt) {
        try {
            auto store = OpenStore(dataDir, database, use);
            if (attempt > 1) log::Event("database-up", {{"attempts", attempt}});
            return store;
        } catch (const StoreError& e) {
            const auto now = Clock::now();
            if (now >= giveUp) throw;
            // Pauses run 500, 1000, 2000, 4000, 5000, 5000 ms and so on, each cut to the time
            // left, so the final try lands at the deadline.
            const auto pauseFor = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - now));
            log::Event("waiting-for-database",
                       {{"attempt", attempt}, {"next_in_ms", pauseFor.count()}, {"error", e.what()}});
            // A stop request ends the wait with nullptr instead of an error.
            if (!pause(pauseFor)) return nullptr;
            wait = std::min(wait * 2, std::chrono::milliseconds(5000));
        }
    }
}

}  // namespace kavra::server
