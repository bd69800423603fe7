// What a LAN host and a LAN client share: from the name window's OK through the wait window to the
// table, the message board and its chat, the way back to the menu when a copy drops out, and the
// end of a network game. The host or the client sits on the one game of the table and configures
// it as its kind of table; every step it receives waits behind the table's frames in the driver
// loop (the game's runner), as clicks and ticks do.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <string>

#include "app/session.h"
#include "engine/game.h"
#include "net/lan/message_strip.h"
#include "ui/windows/connection_wait_window.h"

class QDialog;

namespace kavra {

class GameTable;
class TableView;
struct SessionServices;

// The message board of a networked table: the strip measures its lines in the board's font, and
// its four lines are drawn in their senders' colours.
void MeasureStripOn(lan::MessageStrip& strip, TableView& view);
void ShowMessageStrip(TableView& view, const lan::MessageStrip& strip);

class LanSession : public QObject, public GameSession, private RecordsSink {
    Q_OBJECT

public:
    ~LanSession() override;

    // The host or the client is set up (from the name window until the player leaves the table).
    virtual bool Active() const = 0;
    virtual bool IsHost() const = 0;
    // Own player number: 1 on the host, 2..4 on a client.
    virtual int OwnPlayer() const = 0;
    ConnectionWaitWindow* WaitWindow() const { return wait_; }
    const lan::MessageStrip& Strip() const { return strip_; }

    // GameSession. The table was configured by the connection as it seated the players.
    void Start(const LayoutValues& layout) override;
    void Abandon() override;
    void PlayerRenamed() override;
    // The name on the wire was fixed when the player joined.
    bool NameMayChange() const override { return false; }
    std::pair<long long, long long> Progress() const override;

protected:
    // The session of the name window `nameWindow`; it is accepted once the table may open, and
    // when it closes before that the session goes.
    LanSession(SessionServices& services, GameTable& table, QDialog* nameWindow);

    // The wait window over the name window, with `firstLine` at its top.
    void OpenWaitWindow(const QString& firstLine);
    void CloseWaitWindow();
    // The table may open: the wait window goes and the name window is accepted.
    void Seated();
    // The player cancelled the wait: the connection goes and the name window stays for another try.
    void CancelWaiting();
    void ShowStripLine(int sender, const QString& text);
    // A copy dropped out: the player is told and the menu returns.
    void Interrupted();
    // Leaving the table: the end of the session, "Exit to menu", an interruption. The sockets close.
    void Leave();
    void SetChatEnabled(bool on);
    QString Word(const char* english) const;
    TableView& View();
    Game& TableGame();

    SessionServices& services_;
    GameTable& table_;

private:
    // The connection's part: its chat line, the wait window's OK, the table opening for the
    // player, and the sockets closing (the connection goes once its signal has returned).
    virtual void SendChat(const std::string& text) = 0;
    virtual void WaitWindowOk() {}
    virtual void TableOpenedForPlayer() {}
    virtual void CloseConnection() = 0;

    // RecordsSink: the history names everyone at the table; the others learn of the end when the
    // sockets close.
    void RecordSessionEnd(const SessionResult& result) override;
    void NameWindowRejected();

    QPointer<QDialog> nameWindow_;
    QPointer<ConnectionWaitWindow> wait_;
    lan::MessageStrip strip_;
    bool interrupted_ = false;
    bool tableOpen_ = false;
};

}  // namespace kavra
