#pragma once
// The host of a LAN table: listens for up to three clients, admits them as players 2, 3 and 4,
// deals every hand, plays the free seats and closes the betting rounds, and relays what one client
// sends to the others. It configures its game as the table's host: the admitted clients' chairs are
// remote seats and the free chairs the computer player's, until the first deal ends admissions.
// Event driven on the thread that owns it; nothing here blocks or waits.
//
// How a window drives it:
//   "To receive the IP-addresses" -> AddressesToShow(InterfaceIPv4Addresses(), public address)
//   name window OK      -> Start(port) (an error text goes to the status line), wait window opens
//   wait window         <- clientAdmitted(player) / clientLeftWhileAdmitting(player): show the
//                          player lines; OK only while CanStartGame(), Cancel -> Cancel()
//   wait window OK      -> the session starts (NewHand deals and sends the first deal; no more
//                          admissions from then on)
//   chat field          -> SendChat(text); stripLine(sender, text) for own and received lines, into
//                          a MessageStrip (the chat sound is for lines of other senders)
//   clientInterrupted() -> message box, main menu; on the next menu tick, if hostCloseServer(),
//                          Close(); also when no client step came for a long time (see
//                          progress_watch.h), after "abort" went to every client
//   exit to menu / end  -> Close()
// Received steps reach the game only through the game's runner, in the order they arrived; only the
// names and seats of admitted players are placed at once, while admitting, when no hand is played.
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "engine/game.h"
#include "engine/seat.h"
#include "progress_watch.h"
#include "protocol/lan_messages.h"

class QTcpServer;
class QTcpSocket;

namespace kavra::lan {

class LanHost : public QObject, public NetworkPeer {
    Q_OBJECT
public:
    // Configures `game` as the host's table (player 1), with its own chair played by `own`, and
    // becomes its network peer.
    explicit LanHost(Game& game, OwnChair own = OwnChair::kPerson, QObject* parent = nullptr);
    ~LanHost() override;

    // Opens the listening socket; an empty text on success, otherwise a message for the name window.
    // Port 0 takes any free port (tests).
    QString Start(quint16 port, const QHostAddress& address = QHostAddress::Any);
    quint16 port() const;
    bool listening() const;
    // The last Start failed because another program holds the port (the window words it).
    bool portInUse() const { return portInUse_; }

    // The host player's own name (UTF-8); its first four characters go on the wire.
    void SetOwnName(const std::string& utf8Name);

    // Cancel in the wait window: no game, the listening socket and every connection close.
    void Cancel();
    // Leaving the table (exit to menu, end of the session, after an interruption).
    void Close();

    // Tells every client that the game is over for everyone ("abort").
    void SendAbort();
    // Ends the session as planned: the clients that offered to take it are told, then Close().
    void EndSession();

    // Chat field: sends the line to every client and shows it in the own strip.
    void SendChat(const std::string& utf8Text);

    // Connection index of the last admitted client: -1 before the first, at most 2.
    int netClientMax() const;
    int clientsSeated() const;
    // True while joins are answered (from Start until the first deal).
    bool admitting() const { return phase_ == Phase::kAdmitting; }
    // Clients hold players 2.. without a gap (a client that left while admitting frees its place,
    // which the next one to join takes), so the free seats are the ones the host plays.
    bool CanStartGame() const;
    const protocol::lan::NameTable& names() const { return names_; }
    // A client dropped during a hand: close the listening socket once the table is back at the menu.
    bool hostCloseServer() const { return hostCloseServer_; }

    enum class Interruption : std::uint8_t { kNone, kClientLeft, kNoProgress };
    // Why the table stopped at the last clientInterrupted().
    Interruption interruption() const { return interruption_; }
    // How long a client's step may take before the table is taken as stalled (kLanStallTimeoutMs).
    void SetStallTimeout(int ms) { watch_.SetLimit(ms); }
    int stallTimeout() const { return watch_.limit(); }
    // How long a client's step was waited for when the table was taken as stalled.
    int stallWait() const { return watch_.Current(); }

    // NetworkPeer: the steps this copy makes go to every client.
    void SendDeal() override;
    void SendHandStart() override;
    void SendAction(int code) override;
    void SendRoundComplete() override;
    void SendLastSeat() override;

signals:
    void clientAdmitted(int player);
    void clientLeftWhileAdmitting(int player);
    // A client dropped while a hand was being played; the table has stopped.
    void clientInterrupted();
    // Any seated client that left after the first deal (also between hands, which stops nothing).
    void clientLeft(int player);
    // A line for the message strip: sender player number and text.
    void stripLine(int sender, const QString& text);
    // A client's action was applied at `seat` (a local seat) with the code applied.
    void actionApplied(int seat, int code);

private:
    struct Connection;
    enum class Phase : std::uint8_t { kIdle, kAdmitting, kPlaying };

    void OnNewConnection();
    void OnReadyRead(Connection* connection);
    void HandleAll(Connection* connection, const std::vector<protocol::lan::Message>& messages);
    // A short chat line waited long enough: it was the whole line.
    void TakeShortChatLine(Connection* connection);
    bool IsOpen(const Connection* connection) const;
    // Bytes from `player` were damaged or made no step: a step the table waits for may be lost.
    void NoteDamageFrom(int player);
    void OnDisconnected(Connection* connection);
    void Handle(Connection& connection, const protocol::lan::Message& message);
    void Admit(Connection& connection, const protocol::lan::Message& join);
    void QueueClientAction(int player, const protocol::lan::Message& message);
    void SendTo(int player, const std::string& bytes);
    void SendToClients(const std::string& bytes, int exceptPlayer = 0);
    // A step of the game this copy makes, to every client.
    void SendStep(const std::string& bytes);
    void DropConnection(Connection* connection);
    // The names and seats of the players admitted so far.
    void SeatPlayers();
    // Stops the table for everyone: "abort" to the clients when `abortClients`, then the signal.
    void Interrupt(Interruption why, bool abortClients);
    // A client's chair is to act: the table waits for the network.
    bool WaitingForClient() const;

    Game& game_;
    OwnChair own_;
    QTcpServer* server_ = nullptr;
    bool portInUse_ = false;
    std::vector<std::unique_ptr<Connection>> connections_;
    OneBased<Connection*, kSeats> seated_{};  // by player number; 1 stays empty (the host)
    protocol::lan::NameTable names_;
    std::string ownName1251_;
    Phase phase_ = Phase::kIdle;
    int clientsAtFirstDeal_ = 0;
    bool hostCloseServer_ = false;
    Interruption interruption_ = Interruption::kNone;
    ProgressWatch watch_;
};

}  // namespace kavra::lan
