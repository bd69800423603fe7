#pragma once
// This copy's seat at an online table: the connection to the table server, which deals, passes each
// player's steps on and reports the end of the game, time-outs and players who leave. Connecting
// configures the game as that online seat's copy: the other chairs are remote seats, and the holder
// of online seat 1 starts hands and closes betting rounds, as the host does on a LAN table; every
// copy runs the same engine on the same cards. The announce says that this copy can play a fair
// table: there the server deals only the own cards, closes the rounds with the board it deals and
// shows the hands in play at the showdown, and the copy holds every other card hidden
// (engine/fair_deal.h); each hand's result comes from the server, and a copy whose own result
// differs takes the server's and says so (resultDiffers). Event driven on the thread that owns it;
// nothing blocks.
//
// How a window drives it:
//   seat taken in the lobby -> Connect(address, basePort, table, seat, secret); state 1, then 2 once
//                              announced with the seat's secret from the take-seat reply
//   firstDeal()             -> the lobby closes and the table opens (the deal has run NewHand)
//   own action, seat 1's driver steps -> through the engine's announce path (NetworkPeer); the
//                              move clock restarts once the step has run
//   received frames          -> through the game's runner, in the order they arrived
//   clockChanged(seat, value) -> the clock picture of that local seat; clockCleared() -> all off
//   sound(name)             -> played when sound is on
//   "Next game" on seat 1   -> RequestNextHand(); "Exit to menu" on seat 1 at the end -> SendResult()
//   gameEnded()             -> the end button is enabled
//   playerLeft / playerTimedOut / ownTimeOut / connectionLost -> a notice; the table has been left
//                              (Turn 90, socket closed) before the signal. connectionLost also
//                              comes when the server has been silent too long (kSilentTicksLimit)
//   leaving the seat in the lobby before the game -> LeaveSeat(); exit to menu -> Leave()
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

#include "engine/fair_deal.h"
#include "engine/game.h"
#include "engine/seat.h"
#include "protocol/table_frames.h"

class QTcpSocket;

namespace kavra::online {

enum class ConnectionState : std::uint8_t { kNoTable = 0, kConnecting = 1, kAnnounced = 2, kOver = 10 };

inline constexpr int kClockStart = 26;
inline constexpr int kClockIntervalMs = 1000;
inline constexpr int kClockWarningFrom = 7;  // the own clock's sound changes at this value and below
// When another seat's clock has run out, the server's notice of its time-out follows within a few
// seconds. A connection that stalls without closing brings neither that notice nor anything else:
// once this many ticks have passed without a frame or a step, the connection counts as lost.
inline constexpr int kSilentTicksLimit = kClockStart + 20;

using protocol::lan::GameStep;
using Chips4 = protocol::table::Chips;  // chips of online seats 1..4

class OnlineTable : public QObject, public NetworkPeer {
    Q_OBJECT
public:
    // The own chair, once connected, is played by `own`.
    explicit OnlineTable(Game& game, OwnChair own = OwnChair::kPerson, QObject* parent = nullptr);
    ~OnlineTable() override;

    // `secret` is the seat's secret from the take-seat reply, presented in the announce frame.
    void Connect(const QHostAddress& address, quint16 basePort, int table, int seat, std::string secret = {});
    // Gives the seat up before the game starts, then closes.
    void LeaveSeat();
    // Closes the connection and stops the clock (exit to menu, end of the session).
    void Leave();

    void SendChat(const std::string& utf8Text);
    // Online seat 1 at the end of a hand.
    void RequestNextHand();
    // Online seat 1 when the game may end: the chips of online seats 1..4, sent once.
    void SendResult();
    bool resultSent() const { return resultSent_; }

    ConnectionState state() const { return state_; }
    int onlineSeat() const { return seat_; }
    int table() const { return table_; }
    bool gameOn() const { return gameOn_; }
    int clockSeat() const { return clockSeat_; }
    int clockValue() const { return clockValue_; }
    bool clockRunning() const { return clockTimer_.isActive(); }
    // Local seat of an online seat on this copy.
    int LocalSeat(int onlineSeat) const;
    // How the table deals, known from its first deal (classic until then).
    TableDeal deal() const { return deal_; }
    // What the next announce says this copy can play: fair tables by default; tests play an older
    // copy that takes only the whole deck.
    void SetPlays(TableDeal plays) { plays_ = plays; }
    // The table refused this copy: it deals fair and the announce did not say it can play so.
    bool refusedAsClassic() const { return refusedAsClassic_; }
    Chips4 ChipsBySeat() const;

    // The move clock's step, once a second; tests and tools may run it faster.
    void SetClockInterval(int ms) { clockTimer_.setInterval(ms); }
    // The move clock's step (public so a test can step it).
    void TickClock();
    // After the own action and seat 1's driver steps: the clock starts again for whoever moves next;
    // once the game may end nobody has to move, and it stops.
    void RestartClock();

    // NetworkPeer: every step this copy announces goes to the server for the others.
    void SendHandStart() override;
    void SendAction(int code) override;
    void SendRoundComplete() override;
    void SendLastSeat() override;

signals:
    void stateChanged(ConnectionState state);
    void firstDeal();
    void dealApplied();
    void actionApplied(int seat, int code);
    // The server's result of the hand that just ended differs from this copy's: the copy now holds
    // the server's chips. Its own chips of online seats 1..4 come along.
    void resultDiffers(const QString& ownChips, const QString& serverChips);
    void stripLine(int sender, const QString& text);
    void clockChanged(int seat, int value);
    void clockCleared();
    void sound(const QString& name);
    void gameEnded();
    void playerLeft(int localSeat, const QString& name);
    void playerTimedOut(int localSeat, const QString& name);
    void ownTimeOut();
    void connectionLost();
    // The table was left after a result: action and raise buttons off, "Exit to menu" on.
    void tableLeft();
    // The connection could not be made, or closed before the first deal (the no-game flag).
    void connectionFailed();
    // The server closed the connection after the game was over.
    void closed();

private:
    void OnConnected();
    void OnReadyRead();
    void OnDisconnected();
    void OnError();
    void Handle(const protocol::table::Frame& frame);
    void ApplyDeal(const Deck& deck);
    void ApplyFairDeal(const HoleCards& own);
    // A fair table's board or shown hands: the round closes on them.
    void ApplyDealerStep(const protocol::table::Frame& frame);
    void CheckResult(const HandResult& server);
    // Runs a received frame's work through the game's runner, while this copy still exists.
    void Receive(std::function<void(OnlineTable&)> work);
    void ApplyStep(GameStep step, int code);
    void OtherLeft(int onlineSeat, bool timedOut);
    void StopClock();
    void StartClockFor(int localSeat);
    void RestartClockAfterStep();
    void LeaveAfterResult();
    // The connection is gone, or as good as gone: the notice, and the table is left.
    void LoseConnection();
    void SetState(ConnectionState state);
    void Write(const std::string& frame);
    void CloseSocket();

    Game& game_;
    OwnChair own_;
    QTcpSocket* socket_ = nullptr;
    QTimer clockTimer_;
    protocol::table::FrameReader reader_{protocol::table::FrameSource::kServer};
    ConnectionState state_ = ConnectionState::kNoTable;
    int seat_ = 0;
    int table_ = 0;
    std::string secret_;
    bool gameOn_ = false;
    bool firstDeal_ = true;
    int clockSeat_ = 0;
    int clockValue_ = 0;
    bool restartQueued_ = false;
    bool resultSent_ = false;
    TableDeal plays_ = TableDeal::kFair;
    TableDeal deal_ = TableDeal::kClassic;
    bool refusedAsClassic_ = false;
    // Clock ticks since the last frame arrived or the clock last started.
    int silentTicks_ = 0;
};

}  // namespace kavra::online
