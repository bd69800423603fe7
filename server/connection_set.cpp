/*
 * Tracks open connections under one mutex in two maps. open_ maps each connection to its weak
 * handle, address and closing mark, and byAddress_ groups the connections of each address. Add and
 * Remove keep both maps in step, and Remove wakes WaitUntilEmpty once nothing is left. StopAll and
 * CloseOneFor only choose while holding the lock, keeping shared pointers so their choices stay
 * alive, and call Stop after the lock is released.
 */
#include "connection_set.h"

namespace kavra::server {

void ConnectionSet::Add(StoppableConnection* connection, std::weak_ptr<StoppableConnection> handle,
                        std::string address) {
    const std::lock_guard lock(mutex_);
    byAddress_[address].insert(connection);
    open_.emplace(connection, Entry{std::move(handle), std::move(address)});
}

void ConnectionSet::Remove(StoppableConnection* connection) {
    const std::lock_guard lock(mutex_);
    if (const auto it = open_.find(connection); it != open_.end()) {
        if (const auto group = byAddress_.find(it->second.address); group != byAddress_.end()) {
            group->second.erase(connection);
            if (group->second.empty()) byAddress_.erase(group);
        }
        open_.erase(it);
    }
    // This notifies whenever the set is empty after a Remove, even when the connection removed was
    // not in it.
    if (open_.empty()) emptied_.notify_all();
}

void ConnectionSet::StopAll() {
    std::vector<std::shared_ptr<StoppableConnection>> open;
    {
        const std::lock_guard lock(mutex_);
        for (const auto& [connection, entry] : open_)
            if (auto held = entry.handle.lock()) open.push_back(std::move(held));
    }
    // Outside the lock: a connection dropped here removes itself.
    for (const auto& connection : open) connection->Stop();
}

bool ConnectionSet::WaitUntilEmpty(std::chrono::steady_clock::time_point deadline) {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakes and returns at once when the set is already empty.
    return emptied_.wait_until(lock, deadline, [this] { return open_.empty(); });
}

bool ConnectionSet::CloseOneFor(const std::vector<std::pair<std::string, std::size_t>>& fullest, std::size_t held) {
    using Activity = StoppableConnection::Activity;
    std::shared_ptr<StoppableConnection> chosen;
    {
        const std::lock_guard lock(mutex_);
        const auto pick = [&](const std::string& address, auto closable) {
            const auto group = byAddress_.find(address);
            if (group == byAddress_.end()) return false;
            for (StoppableConnection* connection : group->second) {
                Entry& entry = open_.at(connection);
                // A connection marked by an earlier call is passed over, so two calls never choose
                // the same one.
                if (entry.closing || !closable(connection->activity())) continue;
                chosen = entry.handle.lock();
                // A handle whose owners are all gone cannot be stopped, so its connection is
                // passed over.
                if (!chosen) continue;
                entry.closing = true;
                return true;
            }
            return false;
        };
        // The addresses that hold more than the newcomer's would: an idle connection of theirs,
        // else one that is still bringing its request; then an idle one of anybody.
        const auto more = [&](std::size_t count) { return count > held + 1; };
        bool found = false;
        for (const auto& [address, count] : fullest)
            if (more(count) && (found = pick(address, [](Activity a) { return a == Activity::Idle; }))) break;
        for (const auto& [address, count] : fullest) {
            if (found || !more(count)) break;
            found = pick(address, [](Activity a) { return a == Activity::Fresh || a == Activity::Reading; });
        }
        for (const auto& [address, count] : fullest)
            if (!found && (found = pick(address, [](Activity a) { return a == Activity::Idle; }))) break;
    }
    // Outside the lock: the connection removes itself once it has closed.
    if (chosen) chosen->Stop();
    return chosen != nullptr;
}

}  // namespace kavra::server
