#include "app/session_table.h"

#include "app/main_window.h"

namespace kavra {

std::unique_ptr<CardTable> AttachCardTable(MainWindow& window) {
  auto table = std::make_unique<CardTable>(window.Records(), window.TableArea());
  CardTable* card = table.get();
  RecordsContext* records = &window.Records();
  card->songFileError = [records] { records->ui.ShowError(records->words.Word("Can`t create music file!")); };
  card->backToMenu = [&window] { window.SessionFinished(); };
  window.OnSessionStart = [card](MainWindow& w) { card->StartSession(w.Layout()); };
  window.PlayEffect = [card](const QString& name) { card->PlayEffect(name); };
  window.SetMusicPlaying = [card](bool on) { card->SetMusicPlaying(on); };
  window.SessionProgress = [card] { return card->SessionProgress(); };
  window.DeleteMusicFile = [card] { card->DeleteMusicFile(); };
  window.OnSessionAbandoned = [card] { card->AbandonSession(); };
  window.OnPlayerRenamed = [card] { card->PlayerRenamed(); };
  auto other = window.OpenOtherWindow;
  window.OpenOtherWindow = [card, other](const QString& which) {
    if (which == QLatin1String("Speed")) {
      card->OpenSpeedWindow();
    } else if (other) {
      other(which);
    }
  };
  return table;
}

}  // namespace kavra
