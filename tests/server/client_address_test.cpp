// Who a client is behind a reverse proxy: X-Forwarded-For counts only from the proxies the host
// trusts, and then its last hop that is not one of them.
#include <gtest/gtest.h>

#include "server/client_address.h"

namespace {

using kavra::server::ClientAddress;
using kavra::server::TrustedProxies;

TEST(ClientAddress, TheLastUntrustedHopFromATrustedPeerAndThePeerOtherwise) {
    const auto trusted = TrustedProxies::Parse("127.0.0.1, 10.0.0.0/8, ::1");
    ASSERT_TRUE(trusted);
    struct Case {
        const char* peer;
        const char* forwardedFor;
        const char* client;
    } const cases[] = {
        // A peer we do not trust claims what it likes: ignored.
        {"198.51.100.20", "203.0.113.9", "198.51.100.20"},
        {"127.0.0.2", "203.0.113.9", "127.0.0.2"},
        // A trusted proxy without the header, or with an empty one, is the client itself.
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", "  ", "127.0.0.1"},
        {"127.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"::1", "203.0.113.9", "203.0.113.9"},
        // What the client wrote itself stands left of what our proxy appended.
        {"127.0.0.1", "1.1.1.1, 203.0.113.9", "203.0.113.9"},
        {"127.0.0.1", "junk, 203.0.113.9", "203.0.113.9"},
        // Through two proxies of ours: the hop before the inner one.
        {"127.0.0.1", "198.51.100.4, 10.20.30.40", "198.51.100.4"},
        // Only proxies of ours: the first of them.
        {"127.0.0.1", "10.0.0.5,10.0.0.7", "10.0.0.5"},
        // A hop that is not an address before the client is found: the peer stands for it.
        {"127.0.0.1", "203.0.113.9, unknown", "127.0.0.1"},
        {"127.0.0.1", "203.0.113.9,", "127.0.0.1"},
        {"127.0.0.1", "10.0.0.5, , 10.0.0.7", "127.0.0.1"},
        // Ports, brackets and IPv4-mapped addresses in the form every limit keys on.
        {"127.0.0.1", "192.0.2.7:5000", "192.0.2.7"},
        {"127.0.0.1", "[2001:db8::1]:443", "2001:db8::1"},
        {"127.0.0.1", "2001:db8::1", "2001:db8::1"},
        {"127.0.0.1", "::ffff:192.0.2.7", "192.0.2.7"},
        {"127.0.0.1", "[2001:db8::1]:x", "127.0.0.1"},
        {"127.0.0.1", "192.0.2.7:", "127.0.0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, *trusted), c.client)
            << "peer " << c.peer << ", X-Forwarded-For \"" << c.forwardedFor << '"';
    // Without trusted proxies nobody's header counts.
    EXPECT_EQ(ClientAddress("127.0.0.1", "203.0.113.9", TrustedProxies()), "127.0.0.1");
}

TEST(ClientAddress, TrustedProxiesAreAddressesOrNetworks) {
    struct Case {
        const char* list;
        const char* address;
        bool trusted;
    } const cases[] = {
        {"10.0.0.0/8", "10.255.1.1", true},
        {"10.0.0.0/8", "11.0.0.1", false},
        {"192.0.2.128/25", "192.0.2.129", true},
        {"192.0.2.128/25", "192.0.2.127", false},
        {"0.0.0.0/0", "203.0.113.9", true},
        {"0.0.0.0/0", "2001:db8::1", false},
        {"2001:db8::/32", "2001:db8:ffff::1", true},
        {"2001:db8::/32", "2001:db9::1", false},
        {"127.0.0.1", "::ffff:127.0.0.1", true},
        {"127.0.0.1,::1", "::1", true},
    };
    for (const auto& c : cases) {
        const auto trusted = TrustedProxies::Parse(c.list);
        ASSERT_TRUE(trusted) << c.list;
        EXPECT_EQ(trusted->Trusts(c.address), c.trusted) << c.list << " " << c.address;
    }
    for (const char* wrong : {"", ",", "abc", "10.0.0.0/33", "::1/129", "1.2.3.4/", "1.2.3.4/x", "10.0.0.0/8,junk"})
        EXPECT_FALSE(TrustedProxies::Parse(wrong)) << '"' << wrong << '"';
}

}  // namespace
