#include "connection_limits.h"

namespace kavra::server {

ConnectionLimits::Ticket& ConnectionLimits::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        Release();
        limits_ = other.limits_;
        address_ = std::move(other.address_);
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
    if (open_ >= total_) return {};
    std::size_t& held = byAddress_[address];
    if (held >= perAddress_ && !shared) return {};
    ++held;
    ++open_;
    return Ticket(this, address);
}

std::size_t ConnectionLimits::open() const {
    const std::lock_guard lock(mutex_);
    return open_;
}

void ConnectionLimits::Release(const std::string& address) {
    const std::lock_guard lock(mutex_);
    --open_;
    // An address without connections is forgotten, so the map holds only the addresses connected now.
    if (const auto it = byAddress_.find(address); it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
}

}  // namespace kavra::server
