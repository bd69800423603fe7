#pragma once
// Who a client is. Directly connected, it is the connection's peer. Behind a reverse proxy every
// player reaches us from the proxy's address, so a proxy the host names as trusted may say who it
// forwards for in X-Forwarded-For: each hop appends the address it received from, so the header's
// last entry that is not itself a trusted proxy is the client. From any other peer the header is
// only the client's own claim, and ignored. Every per-address limit, log-in wait and the address
// echo take the address from ClientAddress, so all of them see the same client.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/ip/address.hpp>

namespace kavra::server {

class TrustedProxies {
public:
    // Addresses and networks ("127.0.0.1", "10.0.0.0/8", "::1", "2001:db8::/32"), separated by
    // commas; nothing when an entry is not one.
    static std::optional<TrustedProxies> Parse(std::string_view list);
    // Adds the entries of `other` (the option may be given more than once).
    void Add(const TrustedProxies& other);

    bool empty() const { return networks_.empty(); }
    bool Trusts(const boost::asio::ip::address& address) const;
    bool Trusts(std::string_view address) const;

private:
    struct Network {
        boost::asio::ip::address base;
        unsigned bits = 0;
    };
    std::vector<Network> networks_;
};

// An address as text in the one form every limit keys on: an IPv4-mapped IPv6 address as plain
// IPv4, brackets and a port dropped ("[2001:db8::1]:443", "192.0.2.7:5000"). Nothing when the text
// is not an address.
std::optional<boost::asio::ip::address> ParseHostAddress(std::string_view text);

// The client behind a request from `peer` that carried `forwardedFor` (all its X-Forwarded-For
// fields joined with ","; empty when there were none). From a trusted peer, the last entry that
// is not a trusted proxy, or the first entry when all of them are; an entry that is not an address
// on the way there leaves the peer as the client. From any other peer, the peer.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& trusted);

}  // namespace kavra::server
