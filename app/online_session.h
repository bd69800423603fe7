// The online tournament at the game window's table: the lobby from the menu, the table that opens
// with the first deal, the move clocks, chat, the end buttons and the notices when a player leaves
// or the time runs out, and the lobby again once the game's records are written.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/online_play.h"
#include "engine/step_runner.h"
#include "net/lan/message_strip.h"

namespace kavra {

class RecordsContext;
class TableSession;
struct SessionEndInput;

class OnlineSession : public QObject, public StepRunner {
    Q_OBJECT

public:
    struct Hooks {
        // The logged-in account and the services, read when the lobby opens; the own address as
        // the address-echo page sees it is read by the job of `publicAddress` before.
        std::function<OnlinePlay::Setup()> setup;
        std::function<Job<std::string>()> publicAddress;
        std::function<QWidget*()> lobbyParent;
        std::function<void(const QString& name)> playEffect;
        // An information box of the main window.
        std::function<void(const QString& text)> showNotice;
        // The first deal has come: the menu goes and the table opens (the deal follows at once).
        std::function<void()> openTable;
    };

    OnlineSession(RecordsContext& records, TableSession& table, Hooks hooks, QObject* parent = nullptr);
    ~OnlineSession() override;

    // The tournament picture of the menu, and the return after an online game. The player is logged
    // in. The lobby opens at once, or once the own address has been read; false when no lobby opens
    // (a game is on).
    bool OpenLobby();
    TFTour4* Lobby() const { return lobby_; }
    // The game at the table has started (from the first deal until the player leaves the table).
    bool Playing() const;
    OnlinePlay* Play() const { return play_.get(); }

    // "Exit to menu" at the end: online seat 1 sends the result first; the history names the online
    // seats and takes the online figures from the service, read off the UI thread; `filled` gets
    // the input then. The table is left at once.
    void FillSessionEnd(SessionEndInput input, std::function<void(const SessionEndInput&)> filled);
    // Leaving the table (the end of the session, "Exit to menu" from the pop-up menu, closing).
    void Leave();

    // StepRunner: a received step waits its turn in the driver loop. Until the first deal, steps
    // also wait for the own figures and the names at the table, which the first deal shows.
    void Run(std::function<void()> step) override;

private:
    struct GameStart {
        std::optional<web::OnlineRating> rating;
        std::array<std::string, 4> nicks;
    };
    void ShowLobby();
    void CreatePlay(const std::string& ip);
    void DropPlay();
    void FirstDeal();
    void ShowStripLine(int sender, const QString& text);
    void ShowEndButton();
    void Notice(const QString& first, const QString& second);
    QString Word(const char* english) const;

    RecordsContext& records_;
    TableSession& table_;
    Hooks hooks_;
    std::unique_ptr<OnlinePlay> play_;
    QPointer<TFTour4> lobby_;
    lan::MessageStrip strip_;
    int topCriterion_ = 0;
    // The seat records of the table as the game started: nicks by online seat.
    std::array<std::string, 4> nicks_;
    JobSlot address_;
    // What the first deal shows, read as it arrived; the steps that came meanwhile, in order.
    GameStart start_;
    bool startReading_ = false;
    bool dealt_ = false;  // the first deal of the table has come
    std::vector<std::function<void()>> held_;
};

}  // namespace kavra
