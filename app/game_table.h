// The parts every session shares, attached to the main window for as long as they live: the card
// table with its sounds and the menu song, the end of a session's records, and the starter that
// makes the sessions of every kind on them. The window borrows the sounds and the song on the menu.
#pragma once

#include <memory>

#include "app/session_records.h"
#include "app/session_services.h"
#include "app/session_starter.h"
#include "app/shared_table.h"
#include "ui/table/card_table.h"

namespace kavra {

class MainWindow;
class SoundEffects;
class TableSession;

class GameTable : public SharedTable {
public:
    explicit GameTable(MainWindow& window);
    ~GameTable() override;
    GameTable(const GameTable&) = delete;
    GameTable& operator=(const GameTable&) = delete;

    CardTable& Table() { return table_; }
    TableSession& Session() { return table_.Session(); }
    SoundEffects& Effects() { return table_.Effects(); }
    SessionRecords& Ending() { return ending_; }
    SessionStarter& Starter() { return starter_; }

    // SharedTable.
    void PlayEffect(const QString& name) override;
    void SetMusicPlaying(bool on) override;
    void HoldMusic(bool held) override;
    void DeleteMusicFile() override;
    bool OpenWindow(const QString& which) override;
    TablePictures* Pictures() override;
    void ApplyWindowSize(const LayoutValues& layout) override;

private:
    MainWindow& window_;
    SessionServices services_;
    CardTable table_;
    SessionRecords ending_;
    SessionStarter starter_;
};

// The game's table, attached to the window.
std::unique_ptr<GameTable> AttachCardTable(MainWindow& window);

}  // namespace kavra
