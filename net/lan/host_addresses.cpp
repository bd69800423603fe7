#include "host_addresses.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace kavra::lan {

std::vector<ShownAddress> AddressesToShow(const std::vector<std::string>& interfaceAddresses,
                                          const std::optional<std::string>& publicAddress) {
    std::vector<ShownAddress> shown;
    const std::size_t read = std::min(interfaceAddresses.size(), static_cast<std::size_t>(kInterfaceEntriesRead));
    for (std::size_t i = 0; i < read; ++i) {
        if (!interfaceAddresses[i].empty()) shown.push_back({interfaceAddresses[i], false});
    }
    shown.push_back({publicAddress.value_or(std::string()), false});
    shown.push_back({"127.0.0.1", true});
    // Example: six non-empty interface addresses give eight entries, and cutting to six drops the
    // public address and 127.0.0.1.
    if (shown.size() > static_cast<std::size_t>(kAddressFields)) shown.resize(kAddressFields);
    return shown;
}

std::vector<std::string> InterfaceIPv4Addresses() {
    std::vector<std::string> addresses;
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.protocol() != QAbstractSocket::IPv4Protocol || address.isLoopback()) continue;
        addresses.push_back(address.toString().toStdString());
    }
    return addresses;
}

}  // namespace kavra::lan
