// The session against the computer as the main window sees it: the card table with its sounds and
// song, and what the end of a session does with the records (the game's records sink).
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "app/lan_play.h"
#include "app/online_session.h"
#include "app/session.h"
#include "engine/game.h"
#include "records/session_end.h"
#include "ui/table/card_table.h"

namespace kavra {

class MainWindow;

class TableGameSession : public GameSession, public RecordsSink {
public:
    // Attaches itself to the window for as long as it lives.
    explicit TableGameSession(MainWindow& window);
    ~TableGameSession() override;
    TableGameSession(const TableGameSession&) = delete;
    TableGameSession& operator=(const TableGameSession&) = delete;

    CardTable& Table() { return table_; }
    SoundEffects& Effects() { return table_.Effects(); }

    // GameSession.
    void Start(const LayoutValues& layout) override;
    void Abandon() override;
    void PlayerRenamed() override;
    std::pair<long long, long long> Progress() const override;
    void PlayEffect(const QString& name) override;
    void SetMusicPlaying(bool on) override;
    void HoldMusic(bool held) override;
    void DeleteMusicFile() override;
    bool OpenWindow(const QString& which) override;
    LanPlay* Lan() override { return lan_.get(); }
    TablePictures* Pictures() override;
    void ApplyWindowSize(const LayoutValues& layout) override;
    bool OpenLobby() override;
    OnlineSession& Online() { return *online_; }

    // RecordsSink: the end of the session, in its order of work.
    void RecordSessionEnd(const SessionResult& result) override;

    // Replaces the end-of-game window for a completed game of 50 hands (tests); by default the club's
    // window opens, and the menu returns when it closes.
    std::function<void(const SessionEndOutcome& outcome)> showEndOfGame;
    const SessionEndOutcome& LastOutcome() const { return lastOutcome_; }

private:
    // The records' part of the end, once an account game has its rating.
    void FinishSessionEnd(const SessionEndInput& input);

    MainWindow& window_;
    CardTable table_;
    std::unique_ptr<LanPlay> lan_;
    std::unique_ptr<OnlineSession> online_;
    bool networkHost_ = false;
    SessionEndOutcome lastOutcome_;
};

// The table session of the game, attached to the window.
std::unique_ptr<TableGameSession> AttachCardTable(MainWindow& window);

}  // namespace kavra
