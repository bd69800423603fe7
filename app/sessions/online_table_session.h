// The online tournament at the game's table: the lobby from the menu, the table that opens with the
// first deal, the move clocks, chat, the end buttons and the notices when a player leaves or the
// time runs out, and the lobby again once the game's records are written. The session goes when
// its lobby closes without a game.
#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/online_play.h"
#include "app/session.h"
#include "engine/game.h"
#include "engine/step_runner.h"
#include "net/lan/message_strip.h"
#include "ui/jobs/job_slot.h"

namespace kavra {

class GameTable;
struct SessionEndInput;
struct SessionServices;

class OnlineTableSession final : public QObject, public GameSession, public StepRunner, private RecordsSink {
    Q_OBJECT

public:
    // `topCriterion` is the tournament top ten's criterion, kept by the caller for the run.
    OnlineTableSession(SessionServices& services, GameTable& table, int& topCriterion);
    ~OnlineTableSession() override;

    // The tournament picture of the menu, and the return after an online game. The player is logged
    // in. The lobby opens at once, or once the own address has been read; a second call while it
    // is read, or while the lobby is open or a game is on, changes nothing.
    void OpenLobby();
    TourLobbyWindow* Lobby() const { return lobby_; }
    // Its lobby closed without a game and the window let it go: it only waits to be deleted, and
    // the next press of the tournament picture needs a new session.
    bool Dropped() const { return dropped_; }
    // The game at the table has started (from the first deal until the player leaves the table).
    bool Playing() const;
    OnlinePlay* Play() const { return play_.get(); }

    // GameSession. The table was configured by the table connection as the player sat down.
    void Start(const LayoutValues& layout) override;
    void Abandon() override;
    void PlayerRenamed() override;
    bool NameMayChange() const override { return false; }
    std::pair<long long, long long> Progress() const override;

    // StepRunner: a received step waits its turn in the driver loop. Until the first deal, steps
    // also wait for the own figures and the names at the table, which the first deal shows.
    void Run(std::function<void()> step) override;

private:
    struct GameStart {
        std::optional<web::OnlineRating> rating;
        std::array<std::string, 4> nicks;
    };
    // RecordsSink: online seat 1 sends the result first; the history names the online seats and
    // takes the online figures from the service, read off the UI thread; then the lobby returns.
    void RecordSessionEnd(const SessionResult& result) override;
    void FillSessionEnd(SessionEndInput input, std::function<void(const SessionEndInput&)> filled);
    void ReopenLobby();
    // Leaving the table (the end of the session, "Exit to menu" from the pop-up menu, closing).
    void Leave();
    void ShowLobby();
    void CreatePlay(const std::string& ip);
    void DropPlay();
    void FirstDeal();
    // Reads the opponents' account pictures into the history folder, for the seats' balloons.
    void FetchOpponentPictures();
    void ShowStripLine(int sender, const QString& text);
    void ShowEndButton();
    void Notice(const QString& first, const QString& second);
    QString Word(const char* english) const;

    SessionServices& services_;
    GameTable& table_;
    int& topCriterion_;
    std::unique_ptr<OnlinePlay> play_;
    QPointer<TourLobbyWindow> lobby_;
    lan::MessageStrip strip_;
    // The seat records of the table as the game started: nicks by online seat.
    std::array<std::string, 4> nicks_;
    JobSlot address_;
    // What the first deal shows, read as it arrived; the steps that came meanwhile, in order.
    GameStart start_;
    bool startReading_ = false;
    bool dealt_ = false;  // the first deal of the table has come
    bool dropped_ = false;
    std::vector<std::function<void()>> held_;
};

}  // namespace kavra
