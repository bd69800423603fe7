// One session at the table from the player's choice on the main menu to the return to the menu: the
// game, its driver and the loop that runs it (also the game's runner of received steps), the table
// view and the sounds. What the end of the session does with the records is the application's (it is
// the game's records sink).
#pragma once

#include <QObject>
#include <memory>

#include "engine/driver.h"
#include "engine/game.h"
#include "ui/recording/gif_recorder.h"
#include "ui/table/driver_loop.h"
#include "ui/table/table_pictures.h"
#include "ui/table/table_start.h"
#include "ui/table/table_view.h"

namespace kavra {

class RecordsContext;
class SoundEffects;
class BackgroundSong;

class TableSession : public QObject {
    Q_OBJECT

public:
    // `parent` is the main window: the table view covers its client area.
    TableSession(RecordsContext& records, SoundEffects& effects, BackgroundSong* song, QWidget* parent);
    ~TableSession() override;

    Game& game() { return game_; }
    Driver& driver() { return driver_; }
    TableView& view() { return *view_; }
    TablePictures& pictures() { return pictures_; }
    bool Running() const { return running_; }

    // Applies the window size of the settings (call after the main window has its size).
    void ApplyWindowSize(const LayoutValues& layout);

    // Starts a session for the player the club windows identified (records.club.player) on the
    // table its session configured: the menu is left and the first hand is set up; "To Begin"
    // starts it. At an online table the first deal sets up the first hand itself, right after the
    // table has opened.
    void StartSession(TableStart start = TableStart::kSetUpFirstHand);

    // The player left the running session through the pop-up menu or by closing the window: the
    // table stops where it stands and nothing reaches the records.
    void AbandonSession();
    // "To change a name": the own seat shows the new name.
    void PlayerRenamed();

    DriverLoop& loop() { return *loop_; }
    RecordsContext& records() { return records_; }
    SoundEffects& effects() { return effects_; }
    // Records each hand as an animated GIF while SaveGamesAsGif is on.
    GifRecorder& recorder() { return *recorder_; }

    // The session has ended in the engine: the table controls go, the timer returns to the menu pace
    // and "Please, wait..." shows while the records are written.
    void ShowSessionEnding();
    // The records are written and the end shown: the table hides, the menu song returns and the
    // menu comes back (SessionFinished).
    void CloseSession();

signals:
    // Back on the main menu: the main window draws the menu and sets its timer to 20 ms.
    void SessionFinished();

private:
    std::string WordOf(std::string_view english) const;
    QImage CaptureForGif() const;

    RecordsContext& records_;
    SoundEffects& effects_;
    BackgroundSong* song_;
    // Seeds the generator at every shuffle and computer decision.
    SystemSeedClock clock_;
    Game game_{clock_};
    Driver driver_{game_};
    TablePictures pictures_;
    TableView* view_ = nullptr;
    std::unique_ptr<DriverLoop> loop_;
    std::unique_ptr<GifRecorder> recorder_;
    QWidget* window_ = nullptr;
    bool running_ = false;
};

}  // namespace kavra
