// A LAN table in the game window: from the name window's OK through the wait window to the table,
// the message board and its chat, and back to the menu when the session ends or a copy drops out.
// The host or the client sits on the window's one game and configures it as its table; every step
// it receives waits behind the table's frames in the driver loop (the game's runner), as clicks and
// ticks do.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "net/lan/lan_client.h"
#include "net/lan/lan_host.h"
#include "net/lan/message_strip.h"
#include "ui/windows/form_wait.h"

namespace kavra {

class RecordsContext;
class TableSession;

class TableView;

// The message board of a networked table: the strip measures its lines in the board's font, and
// its four lines are drawn in their senders' colours.
void MeasureStripOn(lan::MessageStrip& strip, TableView& view);
void ShowMessageStrip(TableView& view, const lan::MessageStrip& strip);

class LanPlay : public QObject {
    Q_OBJECT

public:
    struct Hooks {
        std::function<void(const QString& name)> playEffect;
        // An error message box of the main window.
        std::function<void(const QString& text)> showError;
        // The copy was cut off from the others: the table goes and the menu returns.
        std::function<void()> backToMenu;
    };

    LanPlay(RecordsContext& records, TableSession& table, Hooks hooks, QObject* parent = nullptr);
    ~LanPlay() override;

    // OK in the name window with good entries: hosts on `port` or joins the host at `address`, and
    // opens the wait window over `nameWindow`, which is accepted when the table may open. An empty
    // text, or the text for the name window's status line.
    QString Start(QDialog* nameWindow, bool server, const QString& address, const QString& port);

    // A host or a client is set up (from the name window until the player leaves the table).
    bool Active() const { return host_ || client_; }
    bool IsHost() const { return host_ != nullptr; }
    lan::LanHost* Host() const { return host_.get(); }
    lan::LanClient* Client() const { return client_.get(); }
    TFormWait* WaitWindow() const { return wait_; }
    // Own player number: 1 on the host, 2..4 on a client.
    int OwnPlayer() const;
    const lan::MessageStrip& Strip() const { return strip_; }

    // The table has opened for this copy's player (the first hand is set up next).
    void TableOpened();
    // Leaving the table: the end of the session, "Exit to menu", an interruption. The sockets close.
    void Leave();

private:
    void OpenWaitWindow(const QString& firstLine);
    void CloseWaitWindow();
    void HostAdmissionsChanged();
    void StartHostedGame();
    void CancelWaiting();
    void ClientSeated();
    void ShowStripLine(int sender, const QString& text);
    void SendChat(const QString& text);
    void Interrupted();
    QString Word(const char* english) const;
    void DropPeers();
    // The name window closed without opening the table (Escape, its close box).
    void NameWindowRejected();

    RecordsContext& records_;
    TableSession& table_;
    Hooks hooks_;
    std::unique_ptr<lan::LanHost> host_;
    std::unique_ptr<lan::LanClient> client_;
    QPointer<QDialog> nameWindow_;
    QPointer<TFormWait> wait_;
    lan::MessageStrip strip_;
    bool interrupted_ = false;
    bool tableOpen_ = false;
};

}  // namespace kavra
