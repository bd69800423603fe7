#pragma once
// The world top ten and table size are read far more often than the world tables change (every
// chat window polls its table's top ten), so their replies are kept for a moment and reused until
// the next world request that may write. The short life covers changes made outside the server
// (an operator's sqlite3).
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kavra::server {

class WorldReplyCache {
public:
    explicit WorldReplyCache(std::chrono::milliseconds life = std::chrono::milliseconds(1000)) : life_(life) {}

    // The reply to the world request `body`: for a top-ten or table-size read, from the cache when
    // it holds one young enough; any other body counts as a possible write and empties the cache
    // once `answer` has returned.
    std::string Reply(std::string_view body, const std::function<std::string(std::string_view)>& answer);

    // The kept reply to the read `body`, when one young enough is kept; nothing for any other body.
    std::optional<std::string> Kept(std::string_view body);

    // Whether `body` is a read that can be kept: "gid=N" or "rgid=N" alone.
    static bool IsKeptRead(std::string_view body);

private:
    using Clock = std::chrono::steady_clock;
    struct Entry {
        std::string reply;
        Clock::time_point made;
    };

    const std::chrono::milliseconds life_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    // Counts the writes; a reply read across a write is not kept, since it may hold the older state.
    std::uint64_t writes_ = 0;
};

}  // namespace kavra::server
