// A LAN table joined by this copy: it connects to the host at the name window's address and port,
// waits in the wait window until the host seats it, and repeats the host's deals and round steps.
#pragma once

#include <memory>

#include "app/sessions/lan_session.h"
#include "net/lan/lan_client.h"

namespace kavra {

class LanClientSession final : public LanSession {
    Q_OBJECT

public:
    LanClientSession(SessionServices& services, GameTable& table, QDialog* nameWindow);
    ~LanClientSession() override;

    // Joins the host at `address` and `port` and opens the wait window; an empty text, or the text
    // for the name window's status line.
    QString Join(const QString& address, const QString& port);

    lan::LanClient* Client() const { return client_.get(); }

    bool Active() const override { return client_ != nullptr; }
    bool IsHost() const override { return false; }
    int OwnPlayer() const override { return client_ ? client_->ownPlayer() : 0; }

private:
    void SendChat(const std::string& text) override;
    // Until the first deal the host's seat says what the table waits for.
    void TableOpenedForPlayer() override;
    void CloseConnection() override;

    std::unique_ptr<lan::LanClient> client_;
};

}  // namespace kavra
