// The card table as the main window sees it: one object that owns the session, its sounds and the
// menu song, behind a header that pulls in no engine types (the window has names of its own).
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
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

    // Sets up the first hand for the player the club windows identified.
    // A LAN or online table has been configured by its connection already (see TableStart).
    void StartSession(const LayoutValues& layout, TableStart start = TableStart::kLocal);
    void PlayEffect(const QString& name);
    // Starting the music prepares the song file first when it has not been written yet.
    void SetMusicPlaying(bool on);
    // Another player holds the song off while it plays (see BackgroundSong::Hold).
    void HoldMusic(bool held);
    // Reports that the song file cannot be written ("Can`t create music file!").
    std::function<void()> songFileError;
    void OpenSpeedWindow();
    // The running session's career deal count and the own seat's chips so far.
    std::pair<long long, long long> SessionProgress() const;
    void DeleteMusicFile();
    void AbandonSession();
    void PlayerRenamed();

    // Called when the session has ended and its records are written.
    std::function<void()> backToMenu;

    TableSession& Session();
    SoundEffects& Effects();
    BackgroundSong& Song();

private:
    std::unique_ptr<SoundEffects> effects_;
    std::unique_ptr<BackgroundSong> song_;
    std::unique_ptr<TableSession> session_;
    bool songPrepareTried_ = false;
};

}  // namespace kavra
