#pragma once
// A client of a LAN table: connects to the host by numeric address and port, asks for a seat,
// learns its player number and the names, and from then on takes the deck and every other player's
// step from the host. Before its join it offers the fair protocol: a host that deals fair because
// every client offered it sends only this copy's own cards, the board as each round closes, the
// hands in play at the showdown and each hand's result (engine/fair_deal.h). Once seated it configures its game as that
// player's client: every other chair is a remote seat, played at the host's word. Event driven on the thread that owns
// it; nothing here blocks or waits.
//
// How a window drives it:
//   name window OK  -> CheckAddressAndPort(...) (its text to the status line), then Join(...);
//                      the wait window opens
//   wait window     <- waitLine() / waitLineChanged(): "Expectation of game..." or, once the
//                      one-second timer finds no game yet, "There are no accessible games";
//                      Cancel -> Cancel()
//   seated(player)  -> the windows close and the table opens (Driver::StartSession, i.e.
//                      NewHand(false), which counts the first hand); this runs inside the game
//                      runner's step, so the first deal, queued behind it, finds the table open
//   chat field      -> SendChat(text); stripLine(sender, text) for own and received lines, into a
//                      MessageStrip (the chat sound is for lines of other senders)
//   aborted() / hostGone() -> message box, main menu; closed() shows nothing. aborted() also
//                      comes when no step came from the host for a long time (progress_watch.h)
//   exit to menu / end -> Leave()
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>

#include "engine/fair_deal.h"
#include "engine/game.h"
#include "engine/seat.h"
#include "progress_watch.h"
#include "protocol/lan_messages.h"

class QTcpSocket;

namespace kavra::lan {

enum class JoinCheck : std::uint8_t { kOk, kBadAddress, kBadPort };

// Four parts of one to three characters, digits only, separated by exactly three dots; a port of
// digits only, 1 to 65535.
JoinCheck CheckAddressAndPort(std::string_view address, std::string_view port);
// "Incorrect IP-address!", "Incorrect Port!" or empty: the name window's status line (English key).
const char* JoinCheckMessage(JoinCheck check);

enum class WaitLine : std::uint8_t { kExpectingGame, kNoAccessibleGames };

class LanClient : public QObject, public NetworkPeer {
    Q_OBJECT
public:
    // Its own chair, once seated, is played by `own`.
    explicit LanClient(Game& game, OwnChair own = OwnChair::kPerson, QObject* parent = nullptr);
    ~LanClient() override;

    static constexpr int kWaitTimerMs = 1000;

    // Checks the texts, then starts connecting; nothing starts when the check fails.
    JoinCheck Join(const QString& address, const QString& port, const std::string& ownUtf8Name);
    // Cancel in the wait window.
    void Cancel();
    // Leaving the table quietly (exit to menu, end of the session).
    void Leave();
    // The game is no longer this client's: a client deleted once the signal it left in has
    // returned may outlive the table it played at, and must not touch its game then.
    void LetGoOfGame();

    void SendChat(const std::string& utf8Text);

    // Own player number (NetSeat): 2 while waiting, then 2..4.
    int ownPlayer() const { return ownPlayer_; }
    // Other clients this one knows of (NetClientMax).
    int netClientMax() const { return netClientMax_; }
    bool isSeated() const { return handshake_ == Handshake::kSeated; }
    bool noGame() const { return noGame_; }
    WaitLine waitLine() const { return waitLine_; }
    const protocol::lan::NameTable& names() const { return names_; }
    // The last aborted() came from this copy's own watch: no step from the host for too long.
    bool stalled() const { return stalled_; }
    // The host said that it ends the session as planned (it closes next).
    bool hostEndedSession() const { return hostEndedSession_; }
    // Bytes of the host's stream that started no message (damage on the way).
    std::size_t bytesSkipped() const { return reader_.skipped(); }
    // How long the host's next step may take before the game is taken as stalled.
    void SetStallTimeout(int ms) { watch_.SetLimit(ms); }
    // Whether the join offers the fair protocol (by default; tests play an older copy without it).
    void SetPlays(TableDeal plays) { plays_ = plays; }
    // How the host deals, known from its first deal.
    TableDeal deal() const { return deal_; }
    // How long the host's step was waited for when the table was taken as stalled.
    int stallWait() const { return watch_.Current(); }

    // NetworkPeer: the own player's actions go to the host; everything else is the host's.
    void SendAction(int code) override;

signals:
    void waitLineChanged();
    // Nobody answered at the address, or the connection closed before a seat was granted.
    void connectionFailed();
    void seated(int player);
    void namesChanged();
    void dealApplied();
    // A step from the host was applied; for an action, the local seat and the code.
    void actionApplied(int seat, int code);
    // The host's result of the hand that just ended differs from this copy's, which now holds the
    // host's chips; the chips of players 1..4 of both.
    void resultDiffers(const QString& ownChips, const QString& hostChips);
    void stripLine(int sender, const QString& text);
    void aborted();
    void hostGone();
    void closed();

private:
    enum class Handshake : std::uint8_t { kNone, kWaitingForSeat, kSeated };

    void OnConnected();
    void OnReadyRead();
    void HandleAll(const std::vector<protocol::lan::Message>& messages);
    // A short chat line waited long enough: it was the whole line.
    void TakeShortChatLine();
    void OnDisconnected();
    void OnError();
    void OnWaitTick();
    void Handle(const protocol::lan::Message& message);
    // A deal, classic or fair: the first one opens the table without counting the hand again.
    void TakeDeal(std::function<void(Game& game, bool first)> deal);
    // A fair host's board, shown hands or result.
    void TakeDealerMessage(const protocol::lan::Message& message);
    void StopTable();
    void CloseSocket();
    // The table waits for the host's next step (not for this copy's person).
    bool WaitingForHost() const;
    void Stalled();
    void SendJoinRequest();

    Game& game_;
    bool holdsGame_ = true;  // until LetGoOfGame()
    OwnChair own_;
    QTcpSocket* socket_ = nullptr;
    QTimer waitTimer_;
    QTimer shortLineWait_;  // a short chat line at the end of the bytes waits this long for more
    QTimer joinAfterOffer_;  // the join request's pause after the fair offer
    protocol::lan::Reader reader_;
    Handshake handshake_ = Handshake::kNone;
    int ownPlayer_ = 2;
    int netClientMax_ = 0;
    bool noGame_ = false;
    bool firstDeal_ = false;
    WaitLine waitLine_ = WaitLine::kExpectingGame;
    std::string ownName1251_;
    protocol::lan::NameTable names_;
    bool stalled_ = false;
    TableDeal plays_ = TableDeal::kFair;
    TableDeal deal_ = TableDeal::kClassic;
    bool hostEndedSession_ = false;
    ProgressWatch watch_;
};

}  // namespace kavra::lan
