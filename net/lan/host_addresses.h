#pragma once
// The addresses a host's player reads out to the others: the machine's own IPv4 addresses, the
// public one (as the address-echo page saw it) and 127.0.0.1 for a table on this machine.
#include <optional>
#include <string>
#include <vector>

namespace kavra::lan {

inline constexpr int kAddressFields = 6;
inline constexpr int kInterfaceEntriesRead = 6;

struct ShownAddress {
    std::string text;
    bool loopHint = false;  // shown with the hint "Loop"
};

// What fills the name window's address fields, in order: the interface addresses (at most the
// first six entries, empty ones skipped), then the public address (an empty field when the page
// could not be read), then 127.0.0.1; whatever finds no field left is not shown.
std::vector<ShownAddress> AddressesToShow(const std::vector<std::string>& interfaceAddresses,
                                          const std::optional<std::string>& publicAddress);

// The IPv4 addresses of this machine's network interfaces, loopback left out (it has its own field).
std::vector<std::string> InterfaceIPv4Addresses();

}  // namespace kavra::lan
