/*
 * Runs the joining side of a LAN table. Join builds a client on the table's game and checks the
 * join before anything is wired. It then connects the client's signals to the wait window, the
 * message strip and the shared interruption path, and finally opens the wait window. client_ is
 * the state every method reads: Active and OwnPlayer report from it, and CloseConnection empties
 * it, after which chat, the host-seat speech and a second close all return early.
 */
#include "app/sessions/lan_client_session.h"

#include "app/game_table.h"
#include "engine/seat_numbering.h"
#include "records/records_context.h"
#include "ui/table/table_session.h"
#include "ui/windows/connection_wait_window.h"

namespace kavra {

LanClientSession::LanClientSession(SessionServices& services, GameTable& table, QDialog* nameWindow)
    : LanSession(services, table, nameWindow) {}

LanClientSession::~LanClientSession() { client_.reset(); }

QString LanClientSession::Join(const QString& address, const QString& port) {
    // The client exists before the check so Join can run on it; a failed check resets it at once,
    // so Active stays false and another Join starts from nothing.
    client_ = std::make_unique<lan::LanClient>(TableGame());
    const lan::JoinCheck check = client_->Join(address, port, services_.records.club.player.Name);
    if (check != lan::JoinCheck::kOk) {
        client_.reset();
        // A non-empty return is the name window's status line; the wait window is not opened in
        // that case.
        return Word(lan::JoinCheckMessage(check));
    }
    lan::LanClient* client = client_.get();
    connect(client, &lan::LanClient::waitLineChanged, this, [this, client] {
        // The wait window can already be gone (seated or cancelled) while the client still reports
        // its wait line.
        if (!WaitWindow()) return;
        WaitWindow()->SetFirstLine(Word(client->waitLine() == lan::WaitLine::kNoAccessibleGames
                                            ? "There are no accessible games"
                                            : "Expectation of game..."));
    });
    // Nobody to join: the window keeps waiting until the player cancels.
    connect(client, &lan::LanClient::connectionFailed, this, [this] {
        if (WaitWindow()) WaitWindow()->SetFirstLine(Word("There are no accessible games"));
    });
    connect(client, &lan::LanClient::seated, this, &LanClientSession::Seated);
    connect(client, &lan::LanClient::stripLine, this, &LanClientSession::ShowStripLine);
    // An abort and a lost host share one path; Interrupted ignores every call after the first, so
    // both arriving still show one error.
    connect(client, &lan::LanClient::aborted, this, &LanClientSession::Interrupted);
    connect(client, &lan::LanClient::hostGone, this, &LanClientSession::Interrupted);
    connect(client, &lan::LanClient::closed, this, [this] { SetChatEnabled(false); });
    // A fair table's host judges the hands; a copy that counted otherwise now shows its count.
    connect(client, &lan::LanClient::resultDiffers, this, [this] {
        services_.owner.Notice(Word("The host counted this hand differently!") + "\n" +
                               Word("The chips now show its count."));
    });
    OpenWaitWindow(Word("Expectation of game..."));
    return {};
}

void LanClientSession::SendChat(const std::string& text) {
    if (client_) client_->SendChat(text);
}

void LanClientSession::TableOpenedForPlayer() {
    if (!client_) return;
    // The host is kHostPlayer on the wire, but its seat on this copy's table depends on the own
    // player number, so it is mapped first.
    const int hostSeat = LocalSeatOfPlayer(client_->ownPlayer(), kHostPlayer);
    View().ShowSpeech(hostSeat, services_.records.words.Word("Expectation of the server..."), SpeechColour::kYellow);
}

void LanClientSession::CloseConnection() {
    if (!client_) return;
    // The order is: leave the host, let go of the game, cut the signals, then schedule the
    // deletion.
    client_->Leave();
    client_->LetGoOfGame();
    // This may run inside a signal of the client: it goes once that has returned.
    client_->disconnect(this);
    // release empties client_ now, so Active turns false and a repeated CloseConnection returns
    // early, while the object itself lives until the event loop deletes it.
    client_.release()->deleteLater();
}

}  // namespace kavra
