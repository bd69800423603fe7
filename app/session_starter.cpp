#include "app/session_starter.h"

#include "app/account_windows.h"
#include "app/game_table.h"
#include "app/menu_texts.h"
#include "app/session_services.h"
#include "app/sessions/account_session.h"
#include "app/sessions/computer_session.h"
#include "app/sessions/lan_client_session.h"
#include "app/sessions/lan_host_session.h"
#include "app/sessions/online_table_session.h"
#include "app/web_services.h"
#include "app/window_look.h"
#include "records/club.h"
#include "records/records_context.h"
#include "ui/windows/account_data.h"

namespace kavra {

SessionStarter::SessionStarter(SessionServices& services, GameTable& table) : services_(services), table_(table) {}

SessionStarter::~SessionStarter() = default;

void SessionStarter::ChoosePlayer(int slot) {
    RecordsContext& records = services_.records;
    if (!services_.owner.MenuShown()) return;
    if (slot == kClubMembers && AccountHoldsMemberButton(services_.account, records.settings)) {
        // The account's own button: the account window opens from a game start, where the player
        // may choose the rated account game; closed without that choice, nothing starts.
        services_.accountWindows.Open(true, [this] {
            if (services_.owner.MenuShown() && services_.account.AccountState == kRatedGameChosen) {
                StartAccountSession();
            }
        });
        return;
    }
    if (slot >= 1 && slot <= kClubMembers && !IsMemberButtonActive(ReadMemberLine(records, slot))) return;
    OpenNameWindow(slot);
}

void SessionStarter::OpenNameWindow(int slot) {
    RecordsContext& records = services_.records;
    // In a network game the LAN session is held by the time the window is accepted.
    const bool network = records.settings.NetworkGame;
    ShowNameWindow(
        records, slot, AuxLookFor(records), &services_.window,
        [this, network] {
            if (!services_.owner.MenuShown()) return;
            if (!network) services_.owner.Hold(std::make_unique<ComputerSession>(services_, table_));
            services_.owner.StartSession();
        },
        network ? this : nullptr);
}

void SessionStarter::StartComputerGame() {
    if (!services_.owner.MenuShown() || services_.records.settings.NetworkGame) return;
    services_.owner.Hold(std::make_unique<ComputerSession>(services_, table_));
    services_.owner.StartSession();
}

void SessionStarter::StartAccountSession() {
    auto session = std::make_unique<AccountSession>(services_, table_);
    AccountSession& booking = *session;
    services_.owner.Hold(std::move(session));
    booking.Book();
}

void SessionStarter::OpenTournament() {
    SessionOwner& owner = services_.owner;
    // A session dropped by its closed lobby is deleted only after the current event: a press
    // before that would go to it and be lost with it.
    if (!tournament_ || tournament_->Dropped()) {
        auto session = std::make_unique<OnlineTableSession>(services_, table_, topCriterion_);
        tournament_ = session.get();
        owner.Hold(std::move(session));
    }
    tournament_->OpenLobby();
}

Job<std::optional<std::string>> SessionStarter::PublicAddressJob() {
    return [read = services_.web.PublicAddressJob()](std::stop_token stop) -> std::optional<std::string> {
        std::string address = read(std::move(stop));
        if (address.empty()) return std::nullopt;
        return address;
    };
}

QString SessionStarter::Start(QDialog* nameWindow, bool server, const QString& address, const QString& port) {
    if (server) {
        auto host = std::make_unique<LanHostSession>(services_, table_, nameWindow);
        const QString failure = host->Listen(port);
        if (failure.isEmpty()) services_.owner.Hold(std::move(host));
        return failure;
    }
    auto client = std::make_unique<LanClientSession>(services_, table_, nameWindow);
    const QString failure = client->Join(address, port);
    if (failure.isEmpty()) services_.owner.Hold(std::move(client));
    return failure;
}

}  // namespace kavra
