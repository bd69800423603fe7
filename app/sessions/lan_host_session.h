// A LAN table hosted by this copy: it listens on the name window's port, admits the clients while
// the wait window shows them, deals every hand and plays the free seats with the computer player.
#pragma once

#include <memory>

#include "app/sessions/lan_session.h"
#include "net/lan/lan_host.h"

namespace kavra {

class LanHostSession final : public LanSession {
    Q_OBJECT

public:
    LanHostSession(SessionServices& services, GameTable& table, QDialog* nameWindow);
    ~LanHostSession() override;

    // Listens on `port` and opens the wait window; an empty text, or the text for the name
    // window's status line (a port already in use).
    QString Listen(const QString& port);

    lan::LanHost* Host() const { return host_.get(); }

    bool Active() const override { return host_ != nullptr; }
    bool IsHost() const override { return true; }
    int OwnPlayer() const override { return kHostPlayer; }

private:
    void AdmissionsChanged();
    void SendChat(const std::string& text) override;
    // The host has seated the clients as they joined: its table is set up, and its first hand
    // deals and sends the first deal.
    void WaitWindowOk() override;
    void CloseConnection() override;

    std::unique_ptr<lan::LanHost> host_;
};

}  // namespace kavra
