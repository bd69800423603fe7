#include "lan_client.h"

#include <QHostAddress>
#include <QTcpSocket>

#include "engine/table_configuration.h"
#include "lan_seating.h"
#include "records/codec1251.h"
#include "socket_close.h"

namespace kavra::lan {

// The messages are the protocol's; this file only moves them over sockets.
using namespace protocol::lan;
namespace {

constexpr int kAddressParts = 4;
constexpr std::size_t kAddressPartMax = 3;
constexpr long kPortMax = 65535;

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

JoinCheck CheckAddressAndPort(std::string_view address, std::string_view port) {
    int parts = 0;
    std::size_t start = 0;
    bool addressOk = !address.empty() && address.find_first_not_of("0123456789.") == std::string_view::npos;
    while (addressOk && start <= address.size()) {
        const std::size_t dot = address.find('.', start);
        const std::size_t end = dot == std::string_view::npos ? address.size() : dot;
        const std::size_t length = end - start;
        ++parts;
        if (length < 1 || length > kAddressPartMax) addressOk = false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (!addressOk || parts != kAddressParts) return JoinCheck::kBadAddress;
    // Leading zeros are fine; more than five digits never make a port.
    if (!AllDigits(port) || port.size() > 5) return JoinCheck::kBadPort;
    const long value = std::stol(std::string(port));
    if (value < 1 || value > kPortMax) return JoinCheck::kBadPort;
    return JoinCheck::kOk;
}

const char* JoinCheckMessage(JoinCheck check) {
    switch (check) {
        case JoinCheck::kBadAddress:
            return "Incorrect IP-address!";
        case JoinCheck::kBadPort:
            return "Incorrect Port!";
        case JoinCheck::kOk:
            break;
    }
    return "";
}

LanClient::LanClient(Game& game, OwnChair own, QObject* parent)
    : QObject(parent),
      game_(game),
      own_(own),
      names_(FreeNameTable()),
      watch_(
          this, [this] { return WaitingForHost(); }, [this] { Stalled(); }) {
    game_.network = this;
    waitTimer_.setInterval(kWaitTimerMs);
    connect(&waitTimer_, &QTimer::timeout, this, &LanClient::OnWaitTick);
    shortLineWait_.setSingleShot(true);
    shortLineWait_.setInterval(kShortChatLineWaitMs);
    connect(&shortLineWait_, &QTimer::timeout, this, &LanClient::TakeShortChatLine);
    joinAfterOffer_.setSingleShot(true);
    joinAfterOffer_.setInterval(kJoinAfterOfferMs);
    connect(&joinAfterOffer_, &QTimer::timeout, this, &LanClient::SendJoinRequest);
}

LanClient::~LanClient() {
    LetGoOfGame();
    CloseSocket();
}

JoinCheck LanClient::Join(const QString& address, const QString& port, const std::string& ownUtf8Name) {
    const std::string addressText = address.toStdString();
    const std::string portText = port.toStdString();
    const JoinCheck check = CheckAddressAndPort(addressText, portText);
    if (check != JoinCheck::kOk) return check;

    CloseSocket();
    reader_.Clear();
    ownName1251_ = WireName(Utf8To1251(ownUtf8Name));
    ownPlayer_ = 2;
    netClientMax_ = 0;
    names_ = FreeNameTable();
    handshake_ = Handshake::kWaitingForSeat;
    firstDeal_ = true;
    deal_ = TableDeal::kClassic;
    stalled_ = false;
    hostEndedSession_ = false;
    // A computer's copy has no person to press Cancel: it waits for the seat and the first deal as
    // long as for any other step of the host.
    if (own_ == OwnChair::kComputer) {
        watch_.Start();
    } else {
        watch_.Stop();
    }
    noGame_ = true;
    waitLine_ = WaitLine::kExpectingGame;
    emit waitLineChanged();
    waitTimer_.start();

    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &LanClient::OnConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &LanClient::OnReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &LanClient::OnDisconnected, Qt::QueuedConnection);
    connect(socket_, &QTcpSocket::errorOccurred, this, &LanClient::OnError, Qt::QueuedConnection);
    QHostAddress host;
    if (host.setAddress(address)) {
        socket_->connectToHost(host, static_cast<quint16>(port.toUInt()));
    } else {
        // Four parts that make no address (a part above 255): as if nobody answered there.
        QMetaObject::invokeMethod(this, &LanClient::OnError, Qt::QueuedConnection);
    }
    return check;
}

void LanClient::Cancel() {
    waitTimer_.stop();
    handshake_ = Handshake::kNone;
    CloseSocket();
}

void LanClient::Leave() {
    waitTimer_.stop();
    handshake_ = Handshake::kNone;
    CloseSocket();
}

void LanClient::LetGoOfGame() {
    if (holdsGame_ && game_.network == this) game_.network = nullptr;
    holdsGame_ = false;
}

void LanClient::CloseSocket() {
    watch_.Stop();
    shortLineWait_.stop();
    joinAfterOffer_.stop();
    if (!socket_) return;
    CloseGently(socket_, this);
    socket_ = nullptr;
}

void LanClient::OnConnected() {
    if (handshake_ != Handshake::kWaitingForSeat || !socket_) return;
    // Game messages are a few bytes each and every copy waits for them: no Nagle delay.
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    if (plays_ != TableDeal::kFair) return SendJoinRequest();
    // The offer first: a host that knows it has seen it by the time it admits this copy. The join
    // request follows in a write of its own a moment later, so that an older host, which may take
    // what one read brings for one message, never finds it behind the offer it does not know.
    const std::string offer = FairOffer(ownName1251_);
    socket_->write(offer.data(), static_cast<qint64>(offer.size()));
    socket_->flush();
    joinAfterOffer_.start();
}

void LanClient::SendJoinRequest() {
    if (handshake_ != Handshake::kWaitingForSeat || !socket_) return;
    const std::string join = JoinRequest(ownName1251_);
    socket_->write(join.data(), static_cast<qint64>(join.size()));
}

void LanClient::OnWaitTick() {
    if (!noGame_ || waitLine_ == WaitLine::kNoAccessibleGames) return;
    waitLine_ = WaitLine::kNoAccessibleGames;
    emit waitLineChanged();
}

void LanClient::OnError() {
    if (handshake_ != Handshake::kWaitingForSeat) return;  // after the seat, the disconnect decides
    noGame_ = true;
    CloseSocket();
    emit connectionFailed();
}

void LanClient::OnReadyRead() {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    const std::size_t skippedBefore = reader_.skipped();
    const std::vector<Message> messages = reader_.Feed(std::string_view(bytes.constData(), bytes.size()));
    if (reader_.skipped() != skippedBefore) watch_.NoteDamage();
    HandleAll(messages);
}

void LanClient::TakeShortChatLine() {
    // What has arrived meanwhile may still go on with the line.
    if (socket_ && socket_->bytesAvailable() > 0) OnReadyRead();
    if (socket_) HandleAll(reader_.TakeHeldChatLine());
}

void LanClient::HandleAll(const std::vector<Message>& messages) {
    QPointer<QTcpSocket> reading = socket_;
    for (const Message& message : messages) {
        if (!reading || reading != socket_) return;  // a handler closed the connection
        Handle(message);
    }
    if (!reading || reading != socket_) return;
    if (reader_.holdsChatLine()) {
        if (!shortLineWait_.isActive()) shortLineWait_.start();
    } else {
        shortLineWait_.stop();
    }
}

void LanClient::OnDisconnected() {
    if (!socket_) return;
    // What arrived just before the close is still read first.
    if (socket_->bytesAvailable() > 0) OnReadyRead();
    if (!socket_) return;
    CloseSocket();
    waitTimer_.stop();
    if (handshake_ == Handshake::kWaitingForSeat) {
        noGame_ = true;
        emit connectionFailed();
        return;
    }
    const bool wasSeated = handshake_ == Handshake::kSeated;
    handshake_ = Handshake::kNone;
    // Judged where the table stands once the steps received before the close have run: a host that
    // ended the session after the last hand is not gone in the middle of it.
    game_.RunReceived([self = QPointer<LanClient>(this), wasSeated] {
        if (!self) return;
        const TableState& t = self->game_.table;
        if (wasSeated && t.TableActive && !t.MayEndGame) {
            self->StopTable();
            emit self->hostGone();
        } else {
            emit self->closed();
        }
    });
}

void LanClient::StopTable() { game_.table.TableActive = false; }

bool LanClient::WaitingForHost() const {
    const TableState& t = game_.table;
    // A window's person decides how long to wait for the seat and the first deal.
    if (handshake_ == Handshake::kWaitingForSeat || (handshake_ == Handshake::kSeated && firstDeal_))
        return own_ == OwnChair::kComputer;
    if (handshake_ != Handshake::kSeated || !t.TableActive) return false;
    // After a whole game only the players' own "Exit to menu" is left; a window's person reads the
    // results as long as he likes, a computer's copy waits for the host to end the session.
    if (t.MayEndGame) return own_ == OwnChair::kComputer;
    const bool ownTurn = t.Phase == HandPhase::kBetting && t.Turn == kOwnSeat;
    return !(ownTurn && own_ == OwnChair::kPerson);
}

void LanClient::Stalled() {
    waitTimer_.stop();
    handshake_ = Handshake::kNone;
    CloseSocket();
    // After a whole game the host only had the end of the session left to tell.
    if (game_.table.MayEndGame) {
        emit closed();
        return;
    }
    stalled_ = true;
    StopTable();
    emit aborted();
}

void LanClient::Handle(const Message& message) {
    switch (message.kind) {
        case Message::Kind::kChat:
            emit stripLine(message.player, QString::fromStdString(Cp1251ToUtf8(message.text)));
            return;
        case Message::Kind::kAbort:
            waitTimer_.stop();
            handshake_ = Handshake::kNone;
            CloseSocket();
            // In its turn: a deal received before the abort must not open the table again after it.
            game_.RunReceived([self = QPointer<LanClient>(this)] {
                if (!self) return;
                self->StopTable();
                emit self->aborted();
            });
            return;
        case Message::Kind::kSeatGrant: {
            if (handshake_ != Handshake::kWaitingForSeat) return;
            handshake_ = Handshake::kSeated;
            waitTimer_.stop();
            watch_.Note();
            if (socket_) socket_->write(kSessionEndOfferText.data(), static_cast<qint64>(kSessionEndOfferText.size()));
            ownPlayer_ = message.player;
            netClientMax_ = ownPlayer_ - 2;
            names_ = message.names;
            const int player = ownPlayer_;
            const NameTable names = names_;
            game_.RunReceived([self = QPointer<LanClient>(this), player, names] {
                if (!self) return;
                ConfigureLanClient(self->game_, player, self->own_);
                PlaceNames(self->game_, player, names);
                emit self->seated(player);
            });
            return;
        }
        case Message::Kind::kPlayersJoined: {
            if (handshake_ != Handshake::kSeated) return;
            if (message.player == 3 && ownPlayer_ != 2) return;
            if (message.player == 4 && ownPlayer_ != 2 && ownPlayer_ != 3) return;
            netClientMax_ = message.player - 2;
            names_ = message.names;
            watch_.Note();
            const int player = ownPlayer_;
            const NameTable names = names_;
            game_.RunReceived([self = QPointer<LanClient>(this), player, names] {
                if (!self) return;
                PlaceNames(self->game_, player, names);
                emit self->namesChanged();
            });
            return;
        }
        case Message::Kind::kDeal:
            if (handshake_ != Handshake::kSeated || !message.deck || (!firstDeal_ && deal_ != TableDeal::kClassic))
                return;
            deal_ = TableDeal::kClassic;
            TakeDeal([deck = *message.deck](Game& game, bool first) {
                game.deck = deck;
                for (int seat = 1; seat <= kSeats; ++seat) {
                    game.table.HoleText[seat].fill(kNoCard);
                    game.table.HoleRank[seat].fill(kNoCardRank);
                }
                game.NewHand(true, !first);
            });
            return;
        case Message::Kind::kFairHole:
            if (handshake_ != Handshake::kSeated || !message.hole || (!firstDeal_ && deal_ != TableDeal::kFair)) return;
            deal_ = TableDeal::kFair;
            TakeDeal([hole = *message.hole](Game& game, bool first) { ApplyFairDeal(game, hole, true, !first); });
            return;
        case Message::Kind::kFairBoard:
        case Message::Kind::kShownHands:
        case Message::Kind::kHandResult:
            if (handshake_ != Handshake::kSeated || deal_ != TableDeal::kFair) return;
            watch_.Note();
            TakeDealerMessage(message);
            return;
        case Message::Kind::kGame: {
            const std::optional<TableStep> step = protocol::lan::TableStepOf(message.step);
            if (handshake_ != Handshake::kSeated || !step) return;
            watch_.Note(false);
            const int code = message.code;
            // Every chair but the own one is played at the host's word; the own player's actions
            // are made here, never taken from the wire.
            game_.RunReceived([self = QPointer<LanClient>(this), step = *step, code] {
                if (!self) return;
                Game& game = self->game_;
                int seat = 0;
                if (!ApplyReceivedStep(game, step, code, &seat)) {
                    // A step this table cannot make: damaged on the way, and what the host meant is lost.
                    self->watch_.NoteDamage();
                } else if (step == TableStep::kAction) {
                    emit self->actionApplied(seat, game.lastAppliedAction);
                }
            });
            return;
        }
        case Message::Kind::kSessionEnd:
            if (handshake_ == Handshake::kSeated) hostEndedSession_ = true;
            return;
        default:
            return;
    }
}

void LanClient::TakeDeal(std::function<void(Game& game, bool first)> deal) {
    // The first deal does not count the hand again: opening the table already did.
    const bool first = firstDeal_;
    firstDeal_ = false;
    // From the first deal the game is watched: before it, the host's player gathers players.
    if (first) watch_.Start();
    watch_.Note();
    game_.RunReceived([self = QPointer<LanClient>(this), deal = std::move(deal), first] {
        if (!self) return;
        deal(self->game_, first);
        emit self->dealApplied();
    });
}

void LanClient::TakeDealerMessage(const Message& message) {
    game_.RunReceived([self = QPointer<LanClient>(this), message] {
        if (!self) return;
        Game& game = self->game_;
        const int player = self->ownPlayer_;
        if (message.board) ApplyFairBoard(game, *message.board);
        if (message.shown) ApplyShownHands(game, player, *message.shown);
        if (!message.result) return;
        const auto own = TakeDealerResult(game, player, *message.result);
        if (!own) return;
        emit self->resultDiffers(QString::fromStdString(ChipsText(*own)),
                                 QString::fromStdString(ChipsText(*message.result)));
    });
}

void LanClient::SendChat(const std::string& utf8Text) {
    if (utf8Text.empty()) return;
    const std::string line = ChatLine(ownPlayer_, Utf8To1251(utf8Text));
    if (socket_ && handshake_ == Handshake::kSeated) socket_->write(line.data(), static_cast<qint64>(line.size()));
    emit stripLine(ownPlayer_, QString::fromStdString(Cp1251ToUtf8(ParseMessage(line).text)));
}

void LanClient::SendAction(int code) {
    if (!socket_ || handshake_ != Handshake::kSeated) return;
    const std::string message = GameMessage(GameStep::kAction, code, ownPlayer_);
    watch_.Note(false);
    socket_->write(message.data(), static_cast<qint64>(message.size()));
}

}  // namespace kavra::lan
