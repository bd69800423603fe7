/*
 * Keeps the replies to "gid=N" and "rgid=N" reads, keyed by the exact body, and reuses each for
 * `life_` after its answer began. Reply either returns a young entry or calls `answer` with no
 * lock held. It then stores the result only if no write was counted while `answer` ran. Any other
 * body is treated as a write: Reply calls `answer`, counts the write and empties the map. Kept
 * only looks entries up. One mutex guards both the map and the write count.
 */
#include "reply_cache.h"

#include "protocol/web_fields.h"

namespace kavra::server {

namespace {

// Categories are small numbers; a bound on the kept replies keeps a sweep over every number cheap.
constexpr std::size_t kMaxEntries = 64;
constexpr std::size_t kMaxCategoryDigits = 6;

bool IsCategoryRead(std::string_view body, std::string_view name) {
    // At least one digit must follow "name=": "gid=" has size name.size()+1 and is refused, while
    // "gid=7" passes. "gid=07" and "gid=7" pass as separate keys.
    if (body.size() <= name.size() + 1 || !body.starts_with(name) || body[name.size()] != '=') return false;
    const std::string_view digits = body.substr(name.size() + 1);
    if (digits.size() > kMaxCategoryDigits) return false;
    for (const char c : digits)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

bool WorldReplyCache::IsKeptRead(std::string_view body) {
    namespace field = protocol::web::field;
    return IsCategoryRead(body, field::kCategory) || IsCategoryRead(body, field::kTableSize);
}

std::optional<std::string> WorldReplyCache::Kept(std::string_view body) {
    if (!IsKeptRead(body)) return std::nullopt;
    const std::lock_guard lock(mutex_);
    const auto it = entries_.find(std::string(body));
    // This is the same age test Reply uses. An expired entry stays in the map until it is
    // overwritten or cleared.
    if (it == entries_.end() || Clock::now() - it->second.made >= life_) return std::nullopt;
    return it->second.reply;
}

std::string WorldReplyCache::Reply(std::string_view body, const std::function<std::string(std::string_view)>& answer) {
    if (!IsKeptRead(body)) {
        std::string reply = answer(body);
        const std::lock_guard lock(mutex_);
        ++writes_;
        entries_.clear();
        return reply;
    }
    const std::string key(body);
    std::uint64_t writesBefore = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto it = entries_.find(key);
        if (it != entries_.end() && Clock::now() - it->second.made < life_) return it->second.reply;
        // Remembers the write count while still under the lock, before `answer` runs unlocked.
        writesBefore = writes_;
    }
    // The time is taken before `answer`, so an entry ages from when its read began, not from when
    // it ended.
    const auto made = Clock::now();
    std::string reply = answer(body);
    const std::lock_guard lock(mutex_);
    // A write that finished while `answer` ran changes `writes_`. The reply is then returned but
    // not kept, since it may predate that write.
    if (writes_ == writesBefore) {
        // At kMaxEntries a new key empties the whole map rather than evicting one entry. A key
        // already present is simply overwritten.
        if (entries_.size() >= kMaxEntries && !entries_.contains(key)) entries_.clear();
        entries_[key] = Entry{reply, made};
    }
    return reply;
}

}  // namespace kavra::server
