/*
 * Adapts the LAN layer's address checks and interface list to the name window's types, converting
 * Qt strings to std::string on the way in.
 */
#include "app/lan_entry.h"

#include "net/lan/host_addresses.h"
#include "net/lan/lan_client.h"

namespace kavra {

std::optional<NameWindowNetwork::EntryFault> LanEntry::CheckJoin(const QString& address, const QString& port) const {
    const lan::JoinCheck check = lan::CheckAddressAndPort(address.toStdString(), port.toStdString());
    if (check == lan::JoinCheck::kOk) return std::nullopt;
    // The fault's flag tells whether the address, rather than the port, was the bad entry.
    return EntryFault{lan::JoinCheckMessage(check), check == lan::JoinCheck::kBadAddress};
}

std::vector<NameWindowNetwork::ShownAddress> LanEntry::OwnAddresses(
    const std::optional<std::string>& publicAddress) const {
    std::vector<ShownAddress> shown;
    for (const lan::ShownAddress& address : lan::AddressesToShow(lan::InterfaceIPv4Addresses(), publicAddress)) {
        shown.push_back({address.text, address.loopHint});
    }
    return shown;
}

}  // namespace kavra
