// The name window's way to the LAN: the network layer's checks of a client's address and port and
// the machine's addresses to show. How the address-echo page is read and what a good entry starts
// are left to the owner (the session starter; tests stand in for it).
#pragma once

#include "ui/windows/player_name_window.h"

namespace kavra {

class LanEntry : public NameWindowNetwork {
public:
    std::optional<EntryFault> CheckJoin(const QString& address, const QString& port) const override;
    std::vector<ShownAddress> OwnAddresses(const std::optional<std::string>& publicAddress) const override;
};

}  // namespace kavra
