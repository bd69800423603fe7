/*
 * Groups IPv6 clients by their /64 network; other text, such as IPv4, is returned as is.
 */
#include "address_share.h"

#include <boost/asio/ip/address_v6.hpp>

#include <algorithm>

namespace kavra::server {

std::string AddressShare(const std::string& address) {
    boost::system::error_code ec;
    const auto parsed = boost::asio::ip::make_address_v6(address, ec);
    if (ec) return address;
    auto bytes = parsed.to_bytes();
    // 2001:db8:1:2:3:4:5:6 becomes 2001:db8:1:2::/64.
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return boost::asio::ip::make_address_v6(bytes).to_string() + "/64";
}

}  // namespace kavra::server
