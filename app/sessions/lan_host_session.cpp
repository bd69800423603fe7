/*
 * Runs the hosting side of a LAN table. Listen builds the host on the table's game and starts it
 * on the given port; on failure it discards the host and turns a busy port into its own message.
 * Once listening, admissions and departures during the wait refresh the wait window. Strip lines
 * and interruptions go to the shared LAN session code, and the wait window's OK seats the table
 * only when the host says the game can start. host_ is the shared state: Active reads it, and
 * CloseConnection empties it.
 */
#include "app/sessions/lan_host_session.h"

#include "app/game_table.h"
#include "records/records_context.h"
#include "ui/table/table_session.h"
#include "ui/windows/connection_wait_window.h"

namespace kavra {

LanHostSession::LanHostSession(SessionServices& services, GameTable& table, QDialog* nameWindow)
    : LanSession(services, table, nameWindow) {}

LanHostSession::~LanHostSession() { host_.reset(); }

QString LanHostSession::Listen(const QString& port) {
    RecordsContext& records = services_.records;
    host_ = std::make_unique<lan::LanHost>(TableGame());
    host_->SetOwnName(records.club.player.Name);
    // toUInt gives 0 for text that is not a number; whatever Start makes of the port comes back as
    // its failure text.
    const QString failure = host_->Start(static_cast<quint16>(port.toUInt()));
    if (!failure.isEmpty()) {
        // portInUse is read before the reset, since the host that knows it is discarded on the
        // next line.
        const bool inUse = host_->portInUse();
        host_.reset();
        if (!inUse) return failure;
        // A busy port gets the translated message with the port appended, for example port "5000"
        // ends the line with " (5000)"; every other failure passes the host's own text through.
        return QString::fromStdString(records.words.Word("The port is already in use by another program!")) + " (" +
               port + ")";
    }
    lan::LanHost* host = host_.get();
    connect(host, &lan::LanHost::clientAdmitted, this, &LanHostSession::AdmissionsChanged);
    connect(host, &lan::LanHost::clientLeftWhileAdmitting, this, &LanHostSession::AdmissionsChanged);
    connect(host, &lan::LanHost::stripLine, this, &LanHostSession::ShowStripLine);
    connect(host, &lan::LanHost::clientInterrupted, this, &LanHostSession::Interrupted);
    // Whoever left, the table's chat goes quiet with them.
    connect(host, &lan::LanHost::clientLeft, this, [this] { SetChatEnabled(false); });
    OpenWaitWindow(Word("Expectation of connection of other players..."));
    return {};
}

void LanHostSession::AdmissionsChanged() {
    ConnectionWaitWindow* wait = WaitWindow();
    if (!host_ || !wait) return;
    const protocol::lan::NameTable& names = host_->names();
    // Player 1 is the host itself, so only players 2..kSeats get a line, each marked taken when
    // its name differs from the free-seat name.
    for (int player = 2; player <= kSeats; ++player) {
        wait->ShowPlayerLine(player, names[player] != protocol::lan::kFreeSeatName);
    }
    // The OK button follows the host's own verdict on every admission change, both when a client
    // joins and when one leaves.
    wait->SetOkEnabled(host_->CanStartGame());
    // How the table will deal: fair when every copy that joined can play so.
    wait->SetDealLine(host_->clientsSeated() == 0 ? QString()
                      : host_->deal() == TableDeal::kFair
                          ? Word("Fair deal: every copy sees only its own cards.")
                          : Word("Classic deal: a player's copy is older and gets the whole deck."));
    // Once someone has joined, the host either starts or waits for more.
    wait->SetCancelEnabled(host_->clientsSeated() == 0);
}

void LanHostSession::SendChat(const std::string& text) {
    if (host_) host_->SendChat(text);
}

void LanHostSession::WaitWindowOk() {
    // The host's verdict is checked again at the click, so a click only seats the table when the
    // host agrees at that moment.
    if (!host_ || !host_->CanStartGame()) return;
    Seated();
}

void LanHostSession::CloseConnection() {
    if (!host_) return;
    host_->Close();
    host_->LetGoOfGame();
    // This may run inside a signal of the host: it goes once that has returned.
    host_->disconnect(this);
    // release empties host_ now, so Active turns false and a repeated CloseConnection returns
    // early; the object is deleted once the event loop gets to it.
    host_.release()->deleteLater();
}

}  // namespace kavra
