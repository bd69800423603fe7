/*
 * Carries one LAN session around the window's table session. Start builds either a host or a
 * client on the table's game, wires its signals and opens a wait window. Admissions, seating, OK
 * and Cancel there either accept the name window or drop the peers and remake the local table.
 * Once the table opens, strip lines and chat pass through the peer, and an interruption or Leave
 * closes the sockets; the peers are deleted only after the running signal returns.
 */
#include "app/lan_play.h"

#include <QTimer>

#include "engine/seat_numbering.h"
#include "records/records_context.h"
#include "ui/table/table_session.h"
#include "ui/windows/aux_window.h"
#include "ui/windows/form_wait.h"

namespace kavra {

namespace {

QColor ColourOf(const lan::StripColour& colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace

void MeasureStripOn(lan::MessageStrip& strip, TableView& view) {
    strip.measure = [&view](std::string_view utf8) {
        return view.MemoTextWidth(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    };
}

void ShowMessageStrip(TableView& view, const lan::MessageStrip& strip) {
    // The strip is read as exactly four lines, each converted to a QString and drawn in its
    // sender's colour.
    std::array<TableView::MemoLine, 4> lines{};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const lan::MessageStrip::Line& line = strip.lines()[i];
        lines[i] = {QString::fromStdString(line.text), ColourOf(line.colour)};
    }
    view.SetMemoLines(lines);
}

LanPlay::LanPlay(RecordsContext& records, TableSession& table, Hooks hooks, QObject* parent)
    : QObject(parent), records_(records), table_(table), hooks_(std::move(hooks)) {
    MeasureStripOn(strip_, table_.view());
    connect(&table_.view(), &TableView::ChatLineEntered, this, &LanPlay::SendChat);
}

// The wait window closes first; the peers are then destroyed at once, not deferred as in
// DropPeers.
LanPlay::~LanPlay() {
    CloseWaitWindow();
    host_.reset();
    client_.reset();
}

QString LanPlay::Word(const char* english) const { return WordText(records_.words, english); }

int LanPlay::OwnPlayer() const {
    if (host_) return kHostPlayer;
    return client_ ? client_->ownPlayer() : 0;
}

QString LanPlay::Start(QDialog* nameWindow, bool server, const QString& address, const QString& port) {
    // A peer left from an earlier try is dropped and both flags are reset, so a second OK in the
    // same name window starts afresh.
    DropPeers();
    interrupted_ = false;
    tableOpen_ = false;
    nameWindow_ = nameWindow;
    if (nameWindow) {
        connect(nameWindow, &QDialog::rejected, this, &LanPlay::NameWindowRejected, Qt::UniqueConnection);
    }
    Game& game = table_.game();
    const std::string ownName = records_.club.player.Name;
    if (server) {
        host_ = std::make_unique<lan::LanHost>(game);
        host_->SetOwnName(ownName);
        const QString failure = host_->Start(static_cast<quint16>(port.toUInt()));
        // On failure the host is discarded. A port already in use gets its own translated text
        // with the port appended, e.g. "... (5000)"; any other failure text is returned as the
        // host gave it.
        if (!failure.isEmpty()) {
            const bool inUse = host_->portInUse();
            host_.reset();
            if (!inUse) return failure;
            return QString::fromStdString(records_.words.Word("The port is already in use by another program!")) +
                   " (" + port + ")";
        }
        connect(host_.get(), &lan::LanHost::clientAdmitted, this, &LanPlay::HostAdmissionsChanged);
        connect(host_.get(), &lan::LanHost::clientLeftWhileAdmitting, this, &LanPlay::HostAdmissionsChanged);
        connect(host_.get(), &lan::LanHost::stripLine, this, &LanPlay::ShowStripLine);
        connect(host_.get(), &lan::LanHost::clientInterrupted, this, &LanPlay::Interrupted);
        // Whoever left, the table's chat goes quiet with them.
        connect(host_.get(), &lan::LanHost::clientLeft, this, [this] { table_.view().SetChatEnabled(false); });
        OpenWaitWindow(Word("Expectation of connection of other players..."));
        return {};
    }
    client_ = std::make_unique<lan::LanClient>(game);
    const lan::JoinCheck check = client_->Join(address, port, ownName);
    if (check != lan::JoinCheck::kOk) {
        client_.reset();
        return Word(lan::JoinCheckMessage(check));
    }
    lan::LanClient* client = client_.get();
    // The lambda holds the raw client pointer. DropPeers disconnects the client from this before
    // deleting it, so the lambda never runs on a deleted client.
    connect(client, &lan::LanClient::waitLineChanged, this, [this, client] {
        if (!wait_) return;
        wait_->SetFirstLine(Word(client->waitLine() == lan::WaitLine::kNoAccessibleGames
                                     ? "There are no accessible games"
                                     : "Expectation of game..."));
    });
    // Nobody to join: the window keeps waiting until the player cancels.
    connect(client, &lan::LanClient::connectionFailed, this, [this] {
        if (wait_) wait_->SetFirstLine(Word("There are no accessible games"));
    });
    connect(client, &lan::LanClient::seated, this, &LanPlay::ClientSeated);
    connect(client, &lan::LanClient::stripLine, this, &LanPlay::ShowStripLine);
    connect(client, &lan::LanClient::aborted, this, &LanPlay::Interrupted);
    connect(client, &lan::LanClient::hostGone, this, &LanPlay::Interrupted);
    connect(client, &lan::LanClient::closed, this, [this] { table_.view().SetChatEnabled(false); });
    OpenWaitWindow(Word("Expectation of game..."));
    return {};
}

void LanPlay::OpenWaitWindow(const QString& firstLine) {
    CloseWaitWindow();
    QWidget* parent = nameWindow_ ? static_cast<QWidget*>(nameWindow_.data()) : nullptr;
    wait_ = new TFormWait(records_.words, AuxLookOf(records_.settings), parent);
    // Deleted when closed; wait_, a QPointer, then reads null.
    wait_->setAttribute(Qt::WA_DeleteOnClose);
    wait_->SetFirstLine(firstLine);
    connect(wait_, &TFormWait::okClicked, this, &LanPlay::StartHostedGame);
    connect(wait_, &TFormWait::cancelClicked, this, &LanPlay::CancelWaiting);
    wait_->open();
}

void LanPlay::CloseWaitWindow() {
    // wait_ is cleared and the window disconnected before close. Nothing it emits while closing
    // reaches these slots, and re-entrant calls see no wait window.
    if (!wait_) return;
    TFormWait* window = wait_;
    wait_ = nullptr;
    window->disconnect(this);
    window->close();
}

void LanPlay::HostAdmissionsChanged() {
    if (!host_ || !wait_) return;
    const protocol::lan::NameTable& names = host_->names();
    // Seats 2 to kSeats belong to clients, the host being player 1. A seat shows as taken when its
    // name differs from the free-seat marker.
    for (int player = 2; player <= kSeats; ++player) {
        wait_->ShowPlayerLine(player, names[player] != protocol::lan::kFreeSeatName);
    }
    wait_->SetOkEnabled(host_->CanStartGame());
    // Once someone has joined, the host either starts or waits for more.
    wait_->SetCancelEnabled(host_->clientsSeated() == 0);
}

void LanPlay::StartHostedGame() {
    // The host has seated the clients as they joined: its table is set up.
    if (!host_ || !host_->CanStartGame()) return;
    CloseWaitWindow();
    // The name window's OK opens the table; its first hand deals and sends the first deal.
    if (nameWindow_) nameWindow_->accept();
}

void LanPlay::CancelWaiting() {
    CloseWaitWindow();
    // The name window stays open for another try.
    DropPeers();
    // The peers are disconnected before the local table is made, so none of their later signals
    // reach LanPlay.
    table_.MakeLocalTable();
}

void LanPlay::ClientSeated() {
    CloseWaitWindow();
    if (nameWindow_) nameWindow_->accept();
}

void LanPlay::NameWindowRejected() {
    // Once TableOpened has run, rejecting the name window no longer tears down the session.
    if (tableOpen_) return;
    Leave();
    table_.MakeLocalTable();
}

void LanPlay::TableOpened() {
    tableOpen_ = true;
    strip_.Clear();
    table_.view().SetMemoLines({});
    table_.view().SetChatEnabled(true);
    if (client_) {
        // Until the first deal the host's seat says what the table waits for.
        const int hostSeat = LocalSeatOfPlayer(client_->ownPlayer(), kHostPlayer);
        table_.view().ShowSpeech(hostSeat, records_.words.Word("Expectation of the server..."), SpeechColour::kYellow);
    }
}

void LanPlay::ShowStripLine(int sender, const QString& text) {
    strip_.Add(sender, text.toStdString());
    ShowMessageStrip(table_.view(), strip_);
    // Only another player's lines play the sound; with no peer, OwnPlayer is 0.
    if (sender != OwnPlayer() && hooks_.playEffect) hooks_.playEffect(QStringLiteral("WToMenK"));
}

void LanPlay::SendChat(const QString& text) {
    if (host_) host_->SendChat(text.toStdString());
    if (client_) client_->SendChat(text.toStdString());
}

void LanPlay::Interrupted() {
    // Both aborted and hostGone lead here and may follow one another. The flag lets only the first
    // act until the next Start resets it.
    if (interrupted_) return;
    interrupted_ = true;
    table_.view().SetChatEnabled(false);
    if (hooks_.playEffect) hooks_.playEffect(QStringLiteral("WWrongs"));
    if (hooks_.showError) {
        hooks_.showError(Word("One of player") + " " + Word("has interrupted game!") + "\n" +
                         Word("Press OK for exit to the main menu..."));
    }
    // The menu returns before Leave closes the sockets and drops the peers.
    if (hooks_.backToMenu) hooks_.backToMenu();
    Leave();
}

void LanPlay::Leave() {
    CloseWaitWindow();
    if (host_) host_->Close();
    if (client_) client_->Leave();
    table_.view().SetChatEnabled(false);
    DropPeers();
}

void LanPlay::DropPeers() {
    // This may run inside a signal of the host or the client: they go once that has returned.
    if (host_) {
        host_->disconnect(this);
        // release hands the object to deleteLater, so it lives until control returns to the event
        // loop. host_ is null at once, so Active reports false immediately.
        host_.release()->deleteLater();
    }
    if (client_) {
        client_->disconnect(this);
        client_.release()->deleteLater();
    }
}

}  // namespace kavra
