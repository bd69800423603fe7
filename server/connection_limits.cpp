/*
 * Counts connections under one mutex: open_ in all, byAddress_ per address, and ranking_ as
 * (count, address) pairs kept most first, so Fullest can read the busiest addresses without
 * sorting. Take adds to all three and hands out a Ticket. The ticket's Release takes the counts
 * away again, so an admitted connection stays counted until its ticket is destroyed or
 * overwritten.
 */
#include "connection_limits.h"

namespace kavra::server {

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        // The place this ticket held is given back first, so moving into a live ticket does not
        // leave its old count behind.
        Release();
        limits_ = other.limits_;
        address_ = std::move(other.address_);
        // The source is emptied, so only one ticket gives the place back.
        other.limits_ = nullptr;
    }
    return *this;
}

void ConnectionLimits::Ticket::Release() {
    if (limits_) limits_->Release(address_);
    limits_ = nullptr;
}

ConnectionLimits::Ticket ConnectionLimits::Admit(const std::string& address, bool shared) {
    const std::lock_guard lock(mutex_);
    return Take(address, total_, shared);
}

ConnectionLimits::Ticket ConnectionLimits::AdmitOver(const std::string& address, std::size_t over, bool shared) {
    const std::lock_guard lock(mutex_);
    return Take(address, total_ + over, shared);
}

ConnectionLimits::Ticket ConnectionLimits::Take(const std::string& address, std::size_t total, bool shared) {
    // The total is checked for shared addresses too. AdmitOver raises it by `over`, so with a
    // total of 100 and over 1, a 101st connection gets in.
    if (open_ >= total) return {};
    const auto it = byAddress_.find(address);
    const std::size_t held = it == byAddress_.end() ? 0 : it->second;
    if (held >= perAddress_ && !shared) return {};
    byAddress_[address] = held + 1;
    Rank(address, held, held + 1);
    ++open_;
    return Ticket(this, address);
}

std::size_t ConnectionLimits::open() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

bool ConnectionLimits::full() const {
    const std::lock_guard lock(mutex_);
    return open_ >= total_;
}

std::size_t ConnectionLimits::held(const std::string& address) const {
    const std::lock_guard lock(mutex_);
    const auto it = byAddress_.find(address);
    return it == byAddress_.end() ? 0 : it->second;
}

std::vector<std::pair<std::string, std::size_t>> ConnectionLimits::Fullest(std::size_t count) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::pair<std::string, std::size_t>> fullest;
    for (auto it = ranking_.begin(); it != ranking_.end() && fullest.size() < count; ++it)
        fullest.emplace_back(it->second, it->first);
    return fullest;
}

void ConnectionLimits::Rank(const std::string& address, std::size_t before, std::size_t after) {
    if (before > 0) ranking_.erase({before, address});
    if (after > 0) ranking_.emplace(after, address);
}

void ConnectionLimits::Release(const std::string& address) {
    const std::lock_guard lock(mutex_);
    --open_;
    // An address without connections is forgotten, so the map holds only the addresses connected now.
    const auto it = byAddress_.find(address);
    if (it == byAddress_.end()) return;
    // The ranking is moved while the old count is still stored, since the old count is needed to
    // find its ranking entry.
    Rank(address, it->second, it->second - 1);
    if (--it->second == 0) byAddress_.erase(it);
}

}  // namespace kavra::server
