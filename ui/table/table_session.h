// One session against the computer from the player's choice on the main menu to the return to the
// menu: the game, its driver, the table view, the sounds and the end-of-session work with the
// records. The main window owns one and hands it the identified player.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "engine/driver.h"
#include "engine/game.h"
#include "records/session_end.h"
#include "ui/table/table_pictures.h"
#include "ui/table/table_view.h"

namespace kavra {

class RecordsContext;
class SoundEffects;
class BackgroundSong;

class TableSession : public QObject, public RecordsSink {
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

  // Starts a session for the player the club windows identified (records.club.player): the menu is
  // left and the first hand is set up; "To Begin" starts it.
  void StartSession();

  // The player left the running session through the pop-up menu or by closing the window: the
  // table stops where it stands and nothing reaches the records.
  void AbandonSession();
  // "To change a name": the own seat shows the new name.
  void PlayerRenamed();

  // RecordsSink: the end of the session, in its order of work.
  void RecordSessionEnd(const SessionResult& result) override;

  // The end-of-game window for a completed game of 50 hands; by default the club's window.
  std::function<void(const SessionEndOutcome& outcome)> showEndOfGame;
  // The session statistics post; empty until the statistics service is wired.
  std::function<void()> postSessionStatistics;
  // Back on the main menu: the main window draws the menu and sets its timer to 20 ms.
  std::function<void()> backToMenu;

  const SessionEndOutcome& LastOutcome() const { return lastOutcome_; }

 signals:
  void SessionFinished();

 private:
  std::string WordOf(std::string_view english) const;

  RecordsContext& records_;
  SoundEffects& effects_;
  BackgroundSong* song_;
  // Seeds the generator at every shuffle and computer decision.
  SystemSeedClock clock_;
  Game game_{clock_};
  Driver driver_{game_};
  TablePictures pictures_;
  TableView* view_ = nullptr;
  bool running_ = false;
  SessionEndOutcome lastOutcome_;
};

}  // namespace kavra
