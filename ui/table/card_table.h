// The card table as the application sees it: one object that owns the table session, its sounds and
// the menu song, behind a header that pulls in no engine types (the window has names of its own).
#pragma once

#include <QString>
#include <QWidget>
#include <memory>
#include <utility>

#include "ui/layout/window_layout.h"
#include "ui/table/table_start.h"

namespace kavra {

class RecordsContext;
class TableSession;
class SoundEffects;
class BackgroundSong;

class CardTable {
public:
    // `tableArea` is the main window's table element; the view covers it and hides with it.
    CardTable(RecordsContext& records, QWidget* tableArea);
    ~CardTable();
    CardTable(const CardTable&) = delete;
    CardTable& operator=(const CardTable&) = delete;

    // Opens the table, which its session has configured, for the player the club windows
    // identified (see TableStart).
    void StartSession(const LayoutValues& layout, TableStart start = TableStart::kSetUpFirstHand);
    void PlayEffect(const QString& name);
    // Starting the music prepares the song file first when it has not been written yet; a file
    // that cannot be written is reported once ("Can`t create music file!").
    void SetMusicPlaying(bool on);
    // Another player holds the song off while it plays (see BackgroundSong::Hold).
    void HoldMusic(bool held);
    void OpenSpeedWindow();
    // The running session's career deal count and the own seat's chips so far.
    std::pair<long long, long long> SessionProgress() const;
    void DeleteMusicFile();
    void AbandonSession();
    void PlayerRenamed();

    TableSession& Session();
    SoundEffects& Effects();
    BackgroundSong& Song();

private:
    RecordsContext& records_;
    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<BackgroundSong> song_;
    std::unique_ptr<TableSession> session_;
    bool songPrepareTried_ = false;
};

}  // namespace kavra
