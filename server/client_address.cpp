/*
 * Reads addresses from text and decides which address stands for the client. Every parsed address
 * passes through Plain, so an IPv4-mapped IPv6 address and its IPv4 form compare alike in prefix
 * checks and in the returned text. TrustedProxies keeps base addresses with prefix lengths, and
 * Trusts tests each one in turn. ClientAddress walks X-Forwarded-For from its end towards its
 * start, skipping trusted hops, and only when the peer itself is trusted.
 */
#include "client_address.h"

#include <boost/asio/ip/address_v6.hpp>

#include <array>
#include <charconv>

namespace kavra::server {

namespace net = boost::asio;

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

net::ip::address Plain(const net::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
    return address;
}

std::optional<net::ip::address> Exactly(std::string_view text) {
    // Text longer than 64 characters is refused before it is copied into a string for
    // make_address.
    if (text.empty() || text.size() > 64) return std::nullopt;
    boost::system::error_code ec;
    const auto address = net::ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    return Plain(address);
}

// Whether the first `bits` bits of two addresses of one family agree.
bool SamePrefix(const net::ip::address& a, const net::ip::address& b, unsigned bits) {
    if (a.is_v4() != b.is_v4()) return false;
    std::array<unsigned char, 16> x{}, y{};
    std::size_t size = 4;
    if (a.is_v4()) {
        const auto p = a.to_v4().to_bytes(), q = b.to_v4().to_bytes();
        std::copy(p.begin(), p.end(), x.begin());
        std::copy(q.begin(), q.end(), y.begin());
    } else {
        x = a.to_v6().to_bytes(), y = b.to_v6().to_bytes();
        size = 16;
    }
    for (std::size_t i = 0; i < size && bits > 0; ++i, bits = bits >= 8 ? bits - 8 : 0) {
        // Whole bytes compare all eight bits, and a last partial byte keeps only its top bits.
        // With 20 bits, bytes 0 and 1 use 0xFF and byte 2 uses 0xF0, after which bits reaches 0
        // and the loop stops. With 0 bits nothing is compared, so every address of the family
        // matches.
        const unsigned mask = bits >= 8 ? 0xFFu : (0xFFu << (8 - bits)) & 0xFFu;
        if ((x[i] & mask) != (y[i] & mask)) return false;
    }
    return true;
}

}  // namespace

std::optional<net::ip::address> ParseHostAddress(std::string_view text) {
    text = Trim(text);
    if (text.starts_with('[')) {
        const auto close = text.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // After the closing bracket only nothing, or a colon followed by at least one digit, may
        // follow, as in "[::1]:443".
        const std::string_view rest = text.substr(close + 1);
        if (!rest.empty() && (rest.front() != ':' || rest.size() < 2 ||
                              rest.substr(1).find_first_not_of("0123456789") != std::string_view::npos))
            return std::nullopt;
        return Exactly(text.substr(1, close - 1));
    }
    // One colon: IPv4 with a port. More: a bare IPv6 address.
    const auto colon = text.find(':');
    if (colon != std::string_view::npos && text.find(':', colon + 1) == std::string_view::npos) {
        const std::string_view port = text.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
        text = text.substr(0, colon);
    }
    return Exactly(text);
}

std::optional<TrustedProxies> TrustedProxies::Parse(std::string_view list) {
    TrustedProxies proxies;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view entry = Trim(list.substr(0, comma));
        // A trailing comma leaves an empty list and ends the loop. An empty entry between two
        // commas instead fails in Exactly, and with it the whole list.
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
        const auto slash = entry.find('/');
        const auto base = Exactly(entry.substr(0, slash));
        if (!base) return std::nullopt;
        const unsigned width = base->is_v4() ? 32 : 128;
        // Without a slash the entry is one address, and all 32 or 128 bits must match.
        unsigned bits = width;
        if (slash != std::string_view::npos) {
            const std::string_view digits = entry.substr(slash + 1);
            const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), bits);
            if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || bits > width)
                return std::nullopt;
        }
        proxies.networks_.push_back({*base, bits});
    }
    if (proxies.networks_.empty()) return std::nullopt;
    return proxies;
}

void TrustedProxies::Add(const TrustedProxies& other) {
    networks_.insert(networks_.end(), other.networks_.begin(), other.networks_.end());
}

bool TrustedProxies::Trusts(const net::ip::address& address) const {
    const auto plain = Plain(address);
    for (const Network& n : networks_)
        if (SamePrefix(plain, n.base, n.bits)) return true;
    return false;
}

// The peer text goes through Exactly, not ParseHostAddress, so a peer written with brackets or a
// port does not parse and is not trusted.
bool TrustedProxies::Trusts(std::string_view address) const {
    const auto parsed = Exactly(address);
    return parsed && Trusts(*parsed);
}

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& trusted) {
    const std::string self(peer);
    // An empty trust list, a blank header or an untrusted peer leaves the peer as the client.
    if (trusted.empty() || Trim(forwardedFor).empty() || !trusted.Trusts(peer)) return self;
    std::optional<net::ip::address> hop;
    std::string_view rest = forwardedFor;
    for (;;) {
        const auto comma = rest.rfind(',');
        const std::string_view entry = comma == std::string_view::npos ? rest : rest.substr(comma + 1);
        hop = ParseHostAddress(entry);
        // A hop that is not an address was never written by a proxy of ours: the client cannot
        // be told, and the peer stands for it.
        if (!hop) return self;
        if (!trusted.Trusts(*hop) || comma == std::string_view::npos) break;
        rest = rest.substr(0, comma);
    }
    // The hop is printed anew from its parsed form, so its port and brackets are gone and a mapped
    // hop comes back as IPv4. The peer, by contrast, is returned as given.
    return hop->to_string();
}

}  // namespace kavra::server
