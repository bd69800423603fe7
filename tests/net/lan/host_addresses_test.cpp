// The addresses the host's name window shows.
#include <gtest/gtest.h>

#include "net/lan/host_addresses.h"

namespace kavra::lan {
namespace {

std::vector<std::string> Texts(const std::vector<ShownAddress>& shown) {
    std::vector<std::string> texts;
    for (const ShownAddress& a : shown) texts.push_back(a.text + (a.loopHint ? " (Loop)" : ""));
    return texts;
}

TEST(HostAddresses, InterfacesThenPublicThenLoopInSixFields) {
    struct Case {
        const char* what;
        std::vector<std::string> interfaces;
        std::optional<std::string> publicAddress;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"one interface", {"192.168.1.5"}, "203.0.113.7", {"192.168.1.5", "203.0.113.7", "127.0.0.1 (Loop)"}},
        {"the public page failed", {"192.168.1.5"}, std::nullopt, {"192.168.1.5", "", "127.0.0.1 (Loop)"}},
        {"empty entries are skipped", {"", "10.0.0.2", ""}, "x", {"10.0.0.2", "x", "127.0.0.1 (Loop)"}},
        {"no field left for the loop",
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5"},
         "p",
         {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4", "10.0.0.5", "p"}},
        {"only six interface entries are read", {"", "", "", "", "", "", "10.0.0.7"}, "p", {"p", "127.0.0.1 (Loop)"}},
    };
    // Streaming c.what names the failing case in the message.
    for (const Case& c : cases) EXPECT_EQ(Texts(AddressesToShow(c.interfaces, c.publicAddress)), c.shown) << c.what;
}

}  // namespace
}  // namespace kavra::lan
