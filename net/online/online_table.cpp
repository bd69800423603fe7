/*
 * Connects one copy of the game to a table server over TCP, turns the server's frames into engine
 * work and sends this copy's own steps back. Bytes arrive in OnReadyRead, the FrameReader splits
 * them into frames, and Handle queues each frame's work through game_.RunReceived so it runs in
 * arrival order with the engine's other steps; every queued lambda holds a QPointer and does
 * nothing once this object is gone. state_ moves from kNoTable through kConnecting and kAnnounced
 * to kOver, and the handlers check it again when their work runs. A move clock ticks once a
 * second: the own seat running out sends a time-out, and silence from the server while another
 * seat moves counts as a lost connection. Leaving, a lost connection, another player leaving and
 * the own time-out all end in LeaveAfterResult.
 */
#include "online_table.h"

#include <QTcpSocket>
#include <algorithm>

#include "engine/received_steps.h"
#include "engine/seat_numbering.h"
#include "engine/table_configuration.h"
#include "net/lan/lan_seating.h"
#include "net/lan/socket_close.h"
#include "records/codec1251.h"

namespace kavra::online {

// The frames are the protocol's; this file only moves them over the socket.
using namespace protocol::table;

// Registering as game_.network makes this object the engine's NetworkPeer, so the engine's own
// steps reach the Send methods below. The timer is only set up here; StartClockFor starts it.
OnlineTable::OnlineTable(Game& game, OwnChair own, QObject* parent) : QObject(parent), game_(game), own_(own) {
    game_.network = this;
    clockTimer_.setInterval(kClockIntervalMs);
    connect(&clockTimer_, &QTimer::timeout, this, &OnlineTable::TickClock);
}

OnlineTable::~OnlineTable() {
    // The pointer is cleared only if it still points here, so a newer peer that has taken
    // game_.network stays attached.
    if (game_.network == this) game_.network = nullptr;
    CloseSocket();
}

int OnlineTable::LocalSeat(int onlineSeat) const { return LocalSeatOfPlayer(seat_, onlineSeat); }

// Index s-1 holds online seat s, read from the local chair that seat maps to; for example online
// seat 3 lands in chips[2]. A seat that maps to local 0 has no chair on this copy and reports 0.
Chips4 OnlineTable::ChipsBySeat() const {
    Chips4 chips{};
    for (int s = 1; s <= kSeats; ++s) {
        const int local = LocalSeat(s);
        chips[static_cast<std::size_t>(s - 1)] = local ? game_.table.Chips[local] : 0;
    }
    return chips;
}

// Every per-game flag is reset before the new socket opens, so a reconnect starts as a fresh copy.
// The seat is clamped to 1..kSeats, so 0 becomes 1. Disconnect and error signals are queued and
// run from the event loop, not inside the socket call that raised them.
void OnlineTable::Connect(const QHostAddress& address, quint16 basePort, int table, int seat, std::string secret) {
    CloseSocket();
    secret_ = std::move(secret);
    reader_.Clear();
    StopClock();
    seat_ = std::clamp(seat, 1, kSeats);
    table_ = table;
    gameOn_ = false;
    firstDeal_ = true;
    resultSent_ = false;
    refusedAsClassic_ = false;
    deal_ = TableDeal::kClassic;
    // The copy is set up as a classic seat before any frame can arrive; the first fair hole
    // reconfigures it as fair in ApplyFairDeal.
    ConfigureOnlineSeat(game_, seat_, own_);
    SetState(ConnectionState::kConnecting);
    socket_ = new QTcpSocket(this);
    connect(socket_, &QTcpSocket::connected, this, &OnlineTable::OnConnected);
    connect(socket_, &QTcpSocket::readyRead, this, &OnlineTable::OnReadyRead);
    connect(socket_, &QTcpSocket::disconnected, this, &OnlineTable::OnDisconnected, Qt::QueuedConnection);
    connect(socket_, &QTcpSocket::errorOccurred, this, &OnlineTable::OnError, Qt::QueuedConnection);
    // Each table has its own port: base 5000 and table 3 connect to 5003.
    socket_->connectToHost(address, static_cast<quint16>(basePort + table));
}

void OnlineTable::LeaveSeat() {
    // Write only sends on a connected socket, so a leave notice made while still connecting is
    // dropped while the local leave still happens.
    Write(LeaveSeatFrame(seat_));
    Leave();
}

void OnlineTable::Leave() {
    StopClock();
    CloseSocket();
    gameOn_ = false;
    SetState(ConnectionState::kNoTable);
}

void OnlineTable::SetState(ConnectionState state) {
    // Only a real change is emitted, so the several paths that each set kOver produce a single
    // stateChanged.
    if (state_ == state) return;
    state_ = state;
    emit stateChanged(state);
}

void OnlineTable::Write(const std::string& frame) {
    // A frame written while not connected is dropped silently; callers get no error.
    if (socket_ && socket_->state() == QAbstractSocket::ConnectedState) {
        socket_->write(frame.data(), static_cast<qint64>(frame.size()));
    }
}

void OnlineTable::CloseSocket() {
    if (!socket_) return;
    lan::CloseGently(socket_, this);
    // socket_ is cleared at once, so every `!socket_` check treats the connection as gone and
    // OnReadyRead can tell that a handler closed it part-way through a batch.
    socket_ = nullptr;
}

void OnlineTable::OnConnected() {
    // A late connected signal after a Leave or a new Connect is ignored. The announce carries
    // seat, secret and which deal this copy plays; the hand counters restart for the new session.
    if (state_ != ConnectionState::kConnecting || !socket_) return;
    socket_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    Write(AnnounceFrame(seat_, secret_, plays_));
    SetState(ConnectionState::kAnnounced);
    game_.table.HandNo = 0;
    game_.table.HandsInSession = 0;
}

void OnlineTable::OnError() {
    // An error on a live connection is left to OnDisconnected; only a failure while connecting is
    // reported here.
    if (!socket_ || socket_->state() == QAbstractSocket::ConnectedState) return;
    // Before the connection is made: nobody answers at the table. Afterwards the close decides.
    if (state_ != ConnectionState::kConnecting) return;
    CloseSocket();
    SetState(ConnectionState::kNoTable);
    emit connectionFailed();
}

void OnlineTable::OnReadyRead() {
    if (!socket_) return;
    const QByteArray bytes = socket_->readAll();
    // Any incoming byte resets the silence count that TickClock compares with kSilentTicksLimit.
    if (!bytes.isEmpty()) silentTicks_ = 0;
    // A handler may close the socket or Connect may replace it; the rest of the batch belongs to
    // the old connection and is dropped.
    QPointer<QTcpSocket> reading = socket_;
    for (const Frame& frame :
         reader_.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        if (!reading || reading != socket_) return;  // a handler closed the connection
        Handle(frame);
    }
}

void OnlineTable::OnDisconnected() {
    if (!socket_) return;
    // Unread bytes are handled first, so an end or leave notice sent just before the close counts
    // before the close itself is judged; the second check catches a handler that closed the socket
    // during that read.
    if (socket_->bytesAvailable() > 0) OnReadyRead();
    if (!socket_) return;
    CloseSocket();
    if (state_ == ConnectionState::kConnecting) {
        SetState(ConnectionState::kNoTable);
        emit connectionFailed();
        return;
    }
    // Judged after the steps received before the close have run.
    game_.RunReceived([self = QPointer<OnlineTable>(this)] {
        // kNoTable means the table was already left, kOver that the game ended and the server
        // simply closed.
        if (!self || self->state_ == ConnectionState::kNoTable) return;
        if (self->state_ == ConnectionState::kOver) {
            emit self->closed();
            return;
        }
        if (!self->gameOn_) {
            // Still in the lobby: no notice at the table, the lobby's watch unseats the player.
            self->SetState(ConnectionState::kNoTable);
            emit self->connectionFailed();
            return;
        }
        self->LoseConnection();
    });
}

void OnlineTable::LoseConnection() {
    StopClock();
    // Sets kOver before closing, so later ticks and queued frames see the game as over; the
    // connectionLost notice comes after tableLeft.
    game_.table.MayEndGame = true;
    SetState(ConnectionState::kOver);
    LeaveAfterResult();
    emit connectionLost();
}

void OnlineTable::Handle(const Frame& frame) {
    // Chat is shown at once. Frames that change the game go through the game's runner, and their
    // work checks the state again when it runs, since the state may change while it waits.
    switch (frame.kind) {
        case Frame::Kind::kChat:
            emit sound(QStringLiteral("WToMenK"));
            emit stripLine(frame.seat, QString::fromStdString(Cp1251ToUtf8(frame.text)));
            return;
        case Frame::Kind::kDeal:
            if (!frame.deck || state_ != ConnectionState::kAnnounced) return;
            // The deck is captured by value, so it outlives the frame list that Feed returned.
            game_.RunReceived([self = QPointer<OnlineTable>(this), deck = *frame.deck] {
                if (self) self->ApplyDeal(deck);
            });
            return;
        case Frame::Kind::kGame: {
            // Steps are accepted once the game is on, or while announced before the first deal;
            // ApplyStep repeats the full check.
            if (!gameOn_ && state_ != ConnectionState::kAnnounced) return;
            const GameStep step = frame.step;
            const int code = frame.code;
            game_.RunReceived([self = QPointer<OnlineTable>(this), step, code] {
                if (self) self->ApplyStep(step, code);
            });
            return;
        }
        case Frame::Kind::kEnd:
            game_.RunReceived([self = QPointer<OnlineTable>(this)] {
                if (!self || self->state_ == ConnectionState::kNoTable) return;
                self->game_.table.MayEndGame = true;
                self->SetState(ConnectionState::kOver);
                self->StopClock();
                emit self->gameEnded();
            });
            return;
        case Frame::Kind::kFairHole:
            if (!frame.hole || state_ != ConnectionState::kAnnounced) return;
            Receive([hole = *frame.hole](OnlineTable& self) { self.ApplyFairDeal(hole); });
            return;
        case Frame::Kind::kFairBoard:
        case Frame::Kind::kShownHands:
            if (!frame.wellFormed) return;
            Receive([frame](OnlineTable& self) { self.ApplyDealerStep(frame); });
            return;
        case Frame::Kind::kHandResult:
            if (!frame.result) return;
            Receive([result = *frame.result](OnlineTable& self) { self.CheckResult(result); });
            return;
        case Frame::Kind::kFairOnly:
            // The close follows: the lobby unseats the player as for any table that let him go.
            refusedAsClassic_ = true;
            return;
        case Frame::Kind::kLeft:
        case Frame::Kind::kTimeOut: {
            // A leave notice names the seat in its text; a time-out comes from the seat itself.
            const int seat = frame.kind == Frame::Kind::kLeft ? frame.namedSeat : frame.seat;
            const bool timedOut = frame.kind == Frame::Kind::kTimeOut;
            game_.RunReceived([self = QPointer<OnlineTable>(this), seat, timedOut] {
                if (self) self->OtherLeft(seat, timedOut);
            });
            return;
        }
        default:
            return;  // anything else is not for a copy
    }
}

void OnlineTable::ApplyDeal(const Deck& deck) {
    // A fair table never sends the whole deck; a deal there is not the table's.
    if (state_ != ConnectionState::kAnnounced || deal_ == TableDeal::kFair) return;
    const bool first = firstDeal_;
    firstDeal_ = false;
    gameOn_ = true;
    game_.deck = deck;
    // Every seat's hole text and rank are cleared so no card of the last hand stays shown.
    for (int seat = 1; seat <= kSeats; ++seat) {
        game_.table.HoleText[seat].fill(kNoCard);
        game_.table.HoleRank[seat].fill(kNoCardRank);
    }
    // firstDeal is emitted before NewHand, which gets false only on the first deal.
    if (first) emit firstDeal();
    game_.NewHand(!first);
    // The clock starts on online seat 1's chair, which starts each hand.
    StartClockFor(LocalSeat(1));
    emit dealApplied();
}

void OnlineTable::Receive(std::function<void(OnlineTable&)> work) {
    game_.RunReceived([self = QPointer<OnlineTable>(this), work = std::move(work)] {
        if (self) work(*self);
    });
}

void OnlineTable::ApplyFairDeal(const HoleCards& own) {
    if (state_ != ConnectionState::kAnnounced) return;
    const bool first = firstDeal_;
    // Only the first hole decides the kind of table; a fair hole at a table whose first deal was
    // classic stops at the next check.
    if (first) {
        // The server closes the rounds at a fair table: seat 1's copy only starts the hands.
        deal_ = TableDeal::kFair;
        ConfigureOnlineSeat(game_, seat_, own_, deal_);
    }
    if (deal_ != TableDeal::kFair) return;
    firstDeal_ = false;
    gameOn_ = true;
    if (first) emit firstDeal();
    kavra::ApplyFairDeal(game_, own, !first);
    StartClockFor(LocalSeat(1));
    emit dealApplied();
}

void OnlineTable::ApplyDealerStep(const Frame& frame) {
    if (!gameOn_ || state_ != ConnectionState::kAnnounced || deal_ != TableDeal::kFair) return;
    // The board frame and the shown-hands frame each go to their own engine call; the clock
    // restarts only if the engine took the step.
    const bool applied = frame.kind == Frame::Kind::kFairBoard ? ApplyFairBoard(game_, *frame.board)
                                                               : ApplyShownHands(game_, seat_, *frame.shown);
    if (applied) RestartClock();
}

void OnlineTable::CheckResult(const HandResult& server) {
    if (!gameOn_ || deal_ != TableDeal::kFair) return;
    // A value comes back only when this copy's result differs from the server's; the copy then
    // holds the server's chips, and the chips it had before come back for the notice.
    const auto own = TakeDealerResult(game_, seat_, server);
    if (!own) return;
    emit resultDiffers(QString::fromStdString(ChipsText(*own)), QString::fromStdString(ChipsText(server)));
}

void OnlineTable::ApplyStep(GameStep step, int code) {
    const std::optional<TableStep> tableStep = protocol::lan::TableStepOf(step);
    // A step with no table-step counterpart is dropped.
    if (!gameOn_ || state_ != ConnectionState::kAnnounced || !tableStep) return;
    // The other chairs are remote seats; the own seat's actions are made here, never taken from
    // the wire.
    int seat = 0;
    // ApplyReceivedStep reports the seat it acted for, which actionApplied carries with the code
    // the engine recorded.
    if (!ApplyReceivedStep(game_, *tableStep, code, &seat)) return;
    if (*tableStep == TableStep::kAction) emit actionApplied(seat, game_.lastAppliedAction);
    RestartClock();
}

void OnlineTable::OtherLeft(int onlineSeat, bool timedOut) {
    // Once over, a leave or time-out notice is ignored, so the own time-out or a finished game is
    // not followed by a second notice.
    if (state_ == ConnectionState::kOver || state_ == ConnectionState::kNoTable) return;
    emit sound(timedOut ? QStringLiteral("WKoGutX") : QStringLiteral("WWrongs"));
    SetState(ConnectionState::kOver);
    game_.table.MayEndGame = true;
    StopClock();
    const int local = LocalSeat(onlineSeat);
    // The name is read before LeaveAfterResult runs; a seat with no local chair gives an empty
    // name.
    const QString name = local ? QString::fromStdString(game_.table.SeatName[local]) : QString();
    LeaveAfterResult();
    if (timedOut) {
        emit playerTimedOut(local, name);
    } else {
        emit playerLeft(local, name);
    }
}

void OnlineTable::LeaveAfterResult() {
    CloseSocket();
    // kTurnHandOver leaves no chair to move, so the engine's turn ends with the closed socket.
    game_.table.Turn = kTurnHandOver;
    emit tableLeft();
}

void OnlineTable::StopClock() {
    clockTimer_.stop();
    clockSeat_ = 0;
    clockValue_ = 0;
    emit clockCleared();
}

void OnlineTable::StartClockFor(int localSeat) {
    clockSeat_ = localSeat;
    clockValue_ = kClockStart;
    silentTicks_ = 0;
    emit clockCleared();
    // A running timer is not restarted, so the first tick of the new count may come before a full
    // interval.
    if (!clockTimer_.isActive()) clockTimer_.start();
}

void OnlineTable::RestartClock() {
    if (!gameOn_ || state_ != ConnectionState::kAnnounced) return;
    // Seat 1 may end the game after the last hand: no step is due, and its own clock running out
    // would throw the finished game away.
    if (game_.table.MayEndGame) return StopClock();
    const int turn = game_.table.Turn;
    // A turn outside 1..kSeats, such as kTurnHandOver, puts the clock on online seat 1's chair,
    // which has to start the next hand.
    StartClockFor(turn >= 1 && turn <= kSeats ? turn : LocalSeat(1));
}

void OnlineTable::RestartClockAfterStep() {
    // The engine announces a step before it has run; the clock follows where the step leaves the turn.
    if (restartQueued_) return;
    // Several Send calls inside one engine step queue a single restart, which runs once the
    // current event-loop work, including the step, has finished.
    restartQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        restartQueued_ = false;
        RestartClock();
    });
}

void OnlineTable::TickClock() {
    if (!gameOn_ || state_ != ConnectionState::kAnnounced) return;
    // The clock stops once the game may end, as in RestartClock.
    if (game_.table.MayEndGame) return StopClock();
    // The value stops at 0. From kClockStart 26, the 19th tick reaches 7 and the sound changes to
    // the second one; the 26th reaches 0.
    if (clockValue_ > 0) {
        --clockValue_;
        emit clockChanged(clockSeat_, clockValue_);
    }
    // While another seat moves the count is only watched: with kSilentTicksLimit 46, 46 ticks
    // without a byte or a restart count as a lost connection.
    if (clockSeat_ != kOwnSeat) {
        if (++silentTicks_ >= kSilentTicksLimit) LoseConnection();
        return;
    }
    if (clockValue_ > kClockWarningFrom) {
        emit sound(QStringLiteral("STimerA"));
    } else if (clockValue_ >= 1) {
        emit sound(QStringLiteral("STimerB"));
    } else {
        SetState(ConnectionState::kOver);
        // The time-out frame is written before LeaveAfterResult closes the socket, since Write
        // needs a connected socket.
        Write(TimeOutFrame(seat_));
        clockTimer_.stop();
        emit sound(QStringLiteral("WWrongs"));
        game_.table.MayEndGame = true;
        LeaveAfterResult();
        emit ownTimeOut();
    }
}

void OnlineTable::SendChat(const std::string& utf8Text) {
    if (utf8Text.empty()) return;
    const std::string frame = ChatFrame(seat_, Utf8To1251(utf8Text));
    Write(frame);
    // The shown line is parsed back from the frame just built, so the sender sees exactly the text
    // that went out after the conversion to 1251.
    emit stripLine(seat_, QString::fromStdString(Cp1251ToUtf8(ParseFrame(frame).text)));
}

void OnlineTable::RequestNextHand() {
    // Only online seat 1 asks for the next hand, and only while announced.
    if (seat_ == 1 && state_ == ConnectionState::kAnnounced) Write(NextHandFrame(seat_));
}

void OnlineTable::SendResult() {
    if (seat_ != 1 || state_ == ConnectionState::kNoTable || resultSent_) return;
    // The flag is set before the write, so a second call sends nothing even if this write was
    // dropped.
    resultSent_ = true;
    Write(ResultFrame(seat_, ChipsBySeat()));
    SetState(ConnectionState::kOver);
    StopClock();
}

void OnlineTable::SendHandStart() {
    // Each step frame names the own seat; the clock restart waits until the engine has run the
    // step.
    Write(GameFrame(seat_, GameStep::kHandStart, 0, seat_));
    RestartClockAfterStep();
}

void OnlineTable::SendAction(int code) {
    Write(GameFrame(seat_, GameStep::kAction, code, seat_));
    RestartClockAfterStep();
}

void OnlineTable::SendRoundComplete() {
    Write(GameFrame(seat_, GameStep::kRoundComplete, 0, seat_));
    RestartClockAfterStep();
}

void OnlineTable::SendLastSeat() {
    Write(GameFrame(seat_, GameStep::kLastSeat, 0, seat_));
    RestartClockAfterStep();
}

}  // namespace kavra::online
