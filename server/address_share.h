#pragma once
// The client address that limits count against: an IPv6 client commonly holds a whole /64
// network, so its addresses count together; an IPv4 address counts alone.
#include <string>

namespace kavra::server {

std::string AddressShare(const std::string& address);

}  // namespace kavra::server
