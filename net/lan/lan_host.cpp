/*
 * Runs the host side of a LAN table over Qt sockets. A QTcpServer accepts clients, each gets a
 * Connection whose Reader turns bytes into protocol messages, and Handle dispatches them by kind.
 * Joins are answered only while phase_ is kAdmitting, which Start sets and the first SendDeal ends
 * by switching to kPlaying. seated_ and names_ map player numbers 2 to kSeats to connections and
 * wire names. Client actions reach the game only through Game::RunReceived, where they are checked
 * against whose turn it is, relayed to the other clients and applied. The game calls the Send
 * methods as its NetworkPeer, and watch_ interrupts the table when a client's step takes too long.
 */
#include "lan_host.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

#include "engine/table_configuration.h"
#include "lan_seating.h"
#include "records/codec1251.h"
#include "socket_close.h"

namespace kavra::lan {

// The messages are the protocol's; this file only moves them over sockets.
using namespace protocol::lan;
using protocol::FairBoardText;
using protocol::FairHoleText;
using protocol::HandResultText;
using protocol::ShownHandsText;

// One accepted socket with its parsing state. connections_ owns it, and seated_ points at it only
// once Admit gives it a player number.
struct LanHost::Connection {
    QTcpSocket* socket = nullptr;
    int player = 0;  // 0 until admitted
    bool offersFair = false;
    Reader reader;
    QTimer shortLineWait;          // a short chat line at the end of the bytes waits this long for more
    bool takesSessionEnd = false;  // the client offered to take the planned end of the session
};

// watch_ asks WaitingForClient whether a client's step is awaited. When the limit passes, it calls
// Interrupt with kNoProgress, sending abort to the clients.
LanHost::LanHost(Game& game, OwnChair own, QObject* parent)
    : QObject(parent),
      game_(game),
      own_(own),
      names_(FreeNameTable()),
      watch_(
          this, [this] { return WaitingForClient(); }, [this] { Interrupt(Interruption::kNoProgress, true); }) {
    // No client is seated yet, so every other chair starts as the computer player's; SeatPlayers
    // reconfigures the table as clients are admitted.
    ConfigureLanHost(game_, 0, own_);
    game_.network = this;
    SetOwnName(game_.player.name);
}

LanHost::~LanHost() {
    LetGoOfGame();
    Close();
}

void LanHost::SetOwnName(const std::string& utf8Name) {
    // The name is converted to Windows-1251 and cut or padded to the wire width. The host sits as
    // kHostPlayer, so that slot of names_ is refreshed and the table's seat names are rewritten.
    ownName1251_ = WireName(Utf8To1251(utf8Name));
    names_[kHostPlayer] = ownName1251_;
    PlaceNames(game_, kHostPlayer, names_);
}

void LanHost::SeatPlayers() {
    PlaceNames(game_, kHostPlayer, names_);
    // The count of seated clients decides which chairs become remote seats and which the computer
    // plays.
    ConfigureLanHost(game_, clientsSeated(), own_);
}

QString LanHost::Start(quint16 port, const QHostAddress& address) {
    // Closing first drops any earlier server and connections, so a repeated Start begins from an
    // empty table.
    Close();
    server_ = new QTcpServer(this);
    portInUse_ = false;
    if (!server_->listen(address, port)) {
        // Kept so the window can word a port clash apart from other listen failures; on either
        // failure server_ is deleted and left null.
        portInUse_ = server_->serverError() == QAbstractSocket::AddressInUseError;
        QString message = server_->serverError() == QAbstractSocket::AddressInUseError
                              ? QStringLiteral("The port %1 is already in use by another program.").arg(port)
                              : QStringLiteral("Cannot listen on port %1: %2").arg(port).arg(server_->errorString());
        delete server_;
        server_ = nullptr;
        return message;
    }
    connect(server_, &QTcpServer::newConnection, this, &LanHost::OnNewConnection);
    // A fresh table of free-seat names plus the host's own name, matching the cleared seated_ from
    // Close.
    names_ = FreeNameTable();
    names_[kHostPlayer] = ownName1251_;
    SeatPlayers();
    phase_ = Phase::kAdmitting;
    // Classic until the first deal fixes it; until then deal() derives the kind from the clients'
    // fair offers.
    deal_ = TableDeal::kClassic;
    hostCloseServer_ = false;
    interruption_ = Interruption::kNone;
    return {};
}

quint16 LanHost::port() const { return server_ ? server_->serverPort() : 0; }

bool LanHost::listening() const { return server_ && server_->isListening(); }

void LanHost::Cancel() { Close(); }

void LanHost::Close() {
    // Clearing connections_ destroys each Connection; a queued disconnected call arriving
    // afterwards finds no match in OnDisconnected and returns.
    for (auto& connection : connections_) CloseGently(connection->socket, this);
    connections_.clear();
    seated_ = {};
    if (server_) {
        server_->close();
        // deleteLater rather than delete, since Close can run from a slot while the server is
        // still signalling.
        server_->deleteLater();
        server_ = nullptr;
    }
    phase_ = Phase::kIdle;
    hostCloseServer_ = false;
    watch_.Stop();
}

void LanHost::LetGoOfGame() {
    // The game's peer pointer is cleared only if it still refers to this host, so another peer set
    // meanwhile is kept.
    if (holdsGame_ && game_.network == this) game_.network = nullptr;
    holdsGame_ = false;
}

int LanHost::clientsSeated() const {
    int count = 0;
    // Counts players 2 to kSeats holding a connection; player 1 is the host and is not counted.
    for (int player = 2; player <= kSeats; ++player) count += seated_[player] ? 1 : 0;
    return count;
}

// With two clients seated this gives 1; with none, -1.
int LanHost::netClientMax() const { return clientsSeated() - 1; }

bool LanHost::CanStartGame() const {
    const int count = clientsSeated();
    if (count == 0) return false;
    // The seated clients must fill players 2 upward without a gap: with players 2 and 4 seated,
    // count is 2, player 3 is checked, found empty, and the start is refused.
    for (int player = 2; player < 2 + count; ++player) {
        if (!seated_[player]) return false;
    }
    return true;
}

void LanHost::OnNewConnection() {
    // Drains every pending connection in one call rather than one per signal.
    while (server_ && server_->hasPendingConnections()) {
        QTcpSocket* socket = server_->nextPendingConnection();
        // The connection outlives the listening socket (which closes when the game starts for good).
        socket->setParent(this);
        // Game messages are a few bytes each and every copy waits for them: no Nagle delay.
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        auto connection = std::make_unique<Connection>();
        connection->socket = socket;
        Connection* raw = connection.get();
        connections_.push_back(std::move(connection));
        // DropConnection disconnects the socket from this host before erasing the Connection, and
        // the timer is destroyed with it, which ends the calls into these raw-pointer lambdas.
        connect(socket, &QTcpSocket::readyRead, this, [this, raw] { OnReadyRead(raw); });
        raw->shortLineWait.setSingleShot(true);
        raw->shortLineWait.setInterval(kShortChatLineWaitMs);
        connect(&raw->shortLineWait, &QTimer::timeout, this, [this, raw] { TakeShortChatLine(raw); });
        // Queued, so a connection never goes away inside a handler that is still using it.
        connect(
            socket, &QTcpSocket::disconnected, this, [this, raw] { OnDisconnected(raw); }, Qt::QueuedConnection);
    }
}

void LanHost::OnReadyRead(Connection* connection) {
    const QByteArray bytes = connection->socket->readAll();
    // A change in the reader's skip count means bytes were thrown away as damaged; only then is
    // the watch told.
    const std::size_t skippedBefore = connection->reader.skipped();
    const std::vector<Message> messages = connection->reader.Feed(std::string_view(bytes.constData(), bytes.size()));
    if (connection->reader.skipped() != skippedBefore) NoteDamageFrom(connection->player);
    HandleAll(connection, messages);
}

void LanHost::TakeShortChatLine(Connection* connection) {
    // What has arrived meanwhile may still go on with the line.
    if (connection->socket->bytesAvailable() > 0) OnReadyRead(connection);
    // Handlers run from OnReadyRead may have closed the connection, so the held line is taken only
    // if it still exists.
    if (IsOpen(connection)) HandleAll(connection, connection->reader.TakeHeldChatLine());
}

bool LanHost::IsOpen(const Connection* connection) const {
    return std::any_of(connections_.begin(), connections_.end(), [&](const auto& c) { return c.get() == connection; });
}

void LanHost::HandleAll(Connection* connection, const std::vector<Message>& messages) {
    for (const Message& message : messages) {
        // A handler may close everything (Cancel from a slot); stop reading then.
        if (!IsOpen(connection)) return;
        Handle(*connection, message);
    }
    if (!IsOpen(connection)) return;
    // A held chat line waits for more bytes. The timer starts only if idle, so later partial
    // chunks do not push the deadline back, and it stops once no line is held.
    if (connection->reader.holdsChatLine()) {
        if (!connection->shortLineWait.isActive()) connection->shortLineWait.start();
    } else {
        connection->shortLineWait.stop();
    }
}

void LanHost::NoteDamageFrom(int player) {
    const TableState& t = game_.table;
    // Only a client whose step the table waits for can have lost it.
    if (player != 0 && WaitingForClient() && PlayerAtLocalSeat(kHostPlayer, t.Turn) == player) watch_.NoteDamage();
}

void LanHost::Handle(Connection& connection, const Message& message) {
    switch (message.kind) {
        case Message::Kind::kJoinRequest:
            // Joins after the first deal, and a second join on an admitted connection, are ignored
            // without an answer.
            if (phase_ == Phase::kAdmitting && connection.player == 0) Admit(connection, message);
            break;
        case Message::Kind::kFairOffer:
            // Fair offers count only before the first deal, when deal() reads them.
            if (phase_ == Phase::kAdmitting) connection.offersFair = true;
            break;
        case Message::Kind::kChat:
            // Padded, so the clients can tell where the line ends whatever follows it.
            SendToClients(PaddedChatLine(message.raw), connection.player);
            // The sender shown is the digit carried in the line, not the connection's player
            // number.
            emit stripLine(message.player, QString::fromStdString(Cp1251ToUtf8(message.text)));
            break;
        case Message::Kind::kGame:
            // Only actions come from clients; dealing, starting and closing rounds are the host's.
            if (connection.player != 0 && message.step == GameStep::kAction)
                QueueClientAction(connection.player, message);
            break;
        case Message::Kind::kSessionEndOffer:
            // A connection not yet admitted never takes the session end.
            connection.takesSessionEnd = connection.player != 0;
            break;
        default:
            break;  // abort, foreign joins and anything else a client has no business sending
    }
}

void LanHost::Admit(Connection& connection, const Message& join) {
    int player = 0;
    // Takes the lowest free number from 2, so a place freed while admitting is filled again first.
    for (int candidate = 2; candidate <= kSeats && player == 0; ++candidate) {
        if (!seated_[candidate]) player = candidate;
    }
    if (player == 0) return;  // three clients already: no answer
    connection.player = player;
    seated_[player] = &connection;
    // The join carries the client's name in slot 1 of its table; it is moved to the granted
    // player's slot.
    names_[player] = WireName(join.names[1]);
    SeatPlayers();

    // The new client learns its number and every name in one message.
    SendTo(player, SeatGrant(player, names_));
    int highest = 2;
    for (int p = 2; p <= kSeats; ++p) {
        if (seated_[p]) highest = p;
    }
    // Those seated before learn the new names: player 3 on the fourth, player 2 on the third or fourth.
    for (int other = kSeats - 1; other >= 2; --other) {
        if (other == player || !seated_[other]) continue;
        // Example: with players 2 and 3 seated and 4 just admitted, highest is 4, so 3 and then 2
        // receive PlayersJoined(4). When 3 was just admitted, highest is 3 and only 2 receives
        // PlayersJoined(3).
        if (highest == kSeats || (highest == 3 && other == 2)) SendTo(other, PlayersJoined(highest, names_));
    }
    emit clientAdmitted(player);
}

void LanHost::QueueClientAction(int player, const Message& message) {
    // The check runs in the game's runner after earlier received steps. The QPointer turns the
    // queued call into a no-op if the host is destroyed first.
    game_.RunReceived([self = QPointer<LanHost>(this), player, message] {
        if (!self) return;
        Game& game = self->game_;
        const TableState& t = game.table;
        // Only the player whose turn it is may act, and only for itself; anything else is dropped
        // and not relayed, so no client can act for another.
        if (!t.TableActive || t.Phase != HandPhase::kBetting || t.Turn < 1 || t.Turn > kSeats) return;
        if (PlayerAtLocalSeat(kHostPlayer, t.Turn) != player || message.player != player ||
            !IsSharedActionCode(message.code)) {
            // A well-framed action from the wrong player, or with a code not shared on the wire,
            // counts as damage, so the watch knows the awaited step may not come.
            self->NoteDamageFrom(player);
            return;
        }
        // Relayed unchanged to the other clients, never back to the sender, before the host
        // applies it.
        self->SendToClients(message.raw, player);
        int seat = 0;
        if (ApplyReceivedStep(game, TableStep::kAction, message.code, &seat)) {
            // Only an applied action resets the stall watch.
            self->watch_.Note();
            emit self->actionApplied(seat, game.lastAppliedAction);
        }
    });
}

void LanHost::OnDisconnected(Connection* connection) {
    const auto found =
        std::find_if(connections_.begin(), connections_.end(), [&](const auto& c) { return c.get() == connection; });
    // A connection already removed by Close or an earlier drop ends here.
    if (found == connections_.end()) return;
    const int player = connection->player;
    DropConnection(connection);
    // A connection that was never admitted frees no seat.
    if (player == 0) return;
    if (phase_ == Phase::kAdmitting) {
        // While admitting, the player's slot returns to the free name and a computer chair, and
        // the next join can take that number.
        names_[player] = std::string(kFreeSeatName);
        SeatPlayers();
        emit clientLeftWhileAdmitting(player);
        return;
    }
    if (phase_ != Phase::kPlaying) return;
    // Judged where the table stands once the steps received before the drop have run.
    game_.RunReceived([self = QPointer<LanHost>(this), player] {
        if (!self) return;
        const TableState& t = self->game_.table;
        // Only a hand still in play, with the game not yet allowed to end, is interrupted. Abort
        // goes out only if two or more clients were seated at the first deal; with one, the one
        // that left was the only client.
        if (t.TableActive && !t.MayEndGame) self->Interrupt(Interruption::kClientLeft, self->clientsAtFirstDeal_ >= 2);
        // self is checked again because Interrupt emits a signal whose handler may destroy the
        // host.
        if (self) emit self->clientLeft(player);
    });
}

void LanHost::Interrupt(Interruption why, bool abortClients) {
    TableState& t = game_.table;
    // A table already stopped is not stopped again, so a second cause neither resends abort nor
    // signals twice.
    if (!t.TableActive) return;
    t.TableActive = false;
    watch_.Stop();
    if (abortClients) SendAbort();
    hostCloseServer_ = true;
    interruption_ = why;
    emit clientInterrupted();
}

bool LanHost::WaitingForClient() const {
    const TableState& t = game_.table;
    if (phase_ != Phase::kPlaying || !t.TableActive || t.Phase != HandPhase::kBetting) return false;
    // Turn must be a valid seat number before seat() is asked whether that chair is played on
    // another copy.
    return t.Turn >= 1 && t.Turn <= kSeats && game_.seat(t.Turn).PlayedElsewhere();
}

void LanHost::DropConnection(Connection* connection) {
    // seated_ is cleared only while it still points at this connection.
    if (connection->player != 0 && seated_[connection->player] == connection) seated_[connection->player] = nullptr;
    // Disconnecting first keeps readyRead and disconnected from reaching this host with a pointer
    // about to be freed. The socket is deleted later, since this can run inside its own signal.
    connection->socket->disconnect(this);
    connection->socket->deleteLater();
    connections_.erase(
        std::remove_if(connections_.begin(), connections_.end(), [&](const auto& c) { return c.get() == connection; }),
        connections_.end());
}

void LanHost::SendTo(int player, const std::string& bytes) {
    // Unseated or out-of-range numbers are skipped silently, so callers may loop over every seat.
    if (player < 1 || player > kSeats || !seated_[player]) return;
    seated_[player]->socket->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void LanHost::SendToClients(const std::string& bytes, int exceptPlayer) {
    // Player 1 is the host, so only 2 to kSeats are written; exceptPlayer 0 excludes nobody.
    for (int player = 2; player <= kSeats; ++player) {
        if (player != exceptPlayer) SendTo(player, bytes);
    }
}

void LanHost::SendAbort() { SendToClients(std::string(kAbortText)); }

void LanHost::EndSession() {
    for (int player = 2; player <= kSeats; ++player) {
        // Only clients that sent a session-end offer are told; the rest just see their connection
        // close.
        if (seated_[player] && seated_[player]->takesSessionEnd) SendTo(player, std::string(kSessionEndText));
    }
    Close();
}

void LanHost::SendChat(const std::string& utf8Text) {
    if (utf8Text.empty()) return;
    // The line is built once, relayed, then parsed back, so the own strip shows the same cut and
    // trimmed text the clients receive.
    const std::string line = ChatLine(kHostPlayer, Utf8To1251(utf8Text));
    SendToClients(line);
    const Message own = ParseMessage(line);
    emit stripLine(kHostPlayer, QString::fromStdString(Cp1251ToUtf8(own.text)));
}

TableDeal LanHost::deal() const {
    if (phase_ != Phase::kAdmitting) return deal_;
    // While admitting, the deal is fair only if every seated client offered it; with none seated,
    // nothing refuses and kFair results.
    for (int player = 2; player <= kSeats; ++player)
        if (seated_[player] && !seated_[player]->offersFair) return TableDeal::kClassic;
    return TableDeal::kFair;
}

void LanHost::SendDeal() {
    // The first call ends admissions, fixes the deal kind, records how many clients began, and
    // starts the stall watch.
    if (phase_ == Phase::kAdmitting) {
        deal_ = deal();
        phase_ = Phase::kPlaying;
        clientsAtFirstDeal_ = clientsSeated();
        watch_.Start();
    }
    // Classic sends the whole deck and the open-cards flag to every client.
    if (deal_ == TableDeal::kClassic) return SendStep(DealMessage(game_.deck, game_.settings.openCardsAtEnd));
    // Fair instead gives each client only its own hole cards, numbered from the host's view;
    // SendTo skips players with no client.
    watch_.Note();
    for (int player = 2; player <= kSeats; ++player)
        SendTo(player, FairHoleText(HoleCardsOfPlayer(game_, kHostPlayer, player)));
}

void LanHost::SendStep(const std::string& bytes) {
    watch_.Note();
    SendToClients(bytes);
}

void LanHost::SendHandStart() { SendStep(GameMessage(GameStep::kHandStart, 0, kHostPlayer)); }

void LanHost::SendAction(int code) { SendStep(GameMessage(GameStep::kAction, code, kHostPlayer)); }

void LanHost::SendRoundComplete() {
    if (deal_ == TableDeal::kClassic) return SendStep(GameMessage(GameStep::kRoundComplete, 0, kHostPlayer));
    // The round closes on the board the host deals now; after the river on the hands in play.
    const TableState& t = game_.table;
    // Street equal to kBoardCards means the river is out, so the hands in play are shown; earlier
    // streets send the board that follows the close.
    SendStep(t.Street == kBoardCards ? ShownHandsText(HandsInPlay(game_, kHostPlayer))
                                     : FairBoardText(BoardAfterClose(game_)));
}

void LanHost::SendLastSeat() { SendStep(GameMessage(GameStep::kLastSeat, 0, kHostPlayer)); }

void LanHost::SendHandOver() {
    // Classic deals send nothing here; only a fair deal tells the clients the hand's result.
    if (deal_ == TableDeal::kFair) SendStep(HandResultText(ResultOfHand(game_, kHostPlayer)));
}

}  // namespace kavra::lan
