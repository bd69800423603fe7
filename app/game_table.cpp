/*
 * Builds the table every session shares and lends it to the main window. The constructor registers
 * it with Attach, and the destructor withdraws it with Detach. The session's finish signal is
 * routed to the window. The SharedTable calls pass straight through to the card table or its
 * session.
 */
#include "app/game_table.h"

#include "app/main_window.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"

namespace kavra {

// Members are built in declaration order. services_ comes before table_, and both come before
// ending_, which takes table_.Session(). Reordering the fields in the header would hand it unbuilt
// objects.
GameTable::GameTable(MainWindow& window)
    : window_(window),
      services_(window.Services()),
      table_(window.Records(), window.TableArea()),
      ending_(services_, table_.Session()),
      starter_(services_, *this) {
    QObject::connect(&table_.Session(), &TableSession::SessionFinished, &window, &MainWindow::SessionFinished);
    window.Attach(this, &starter_);
}

GameTable::~GameTable() { window_.Detach(this); }

void GameTable::PlayEffect(const QString& name) { table_.PlayEffect(name); }
void GameTable::SetMusicPlaying(bool on) { table_.SetMusicPlaying(on); }
void GameTable::HoldMusic(bool held) { table_.HoldMusic(held); }
void GameTable::DeleteMusicFile() { table_.DeleteMusicFile(); }

bool GameTable::OpenWindow(const QString& which) {
    if (which != QLatin1String("Speed")) return false;
    table_.OpenSpeedWindow();
    return true;
}

TablePictures* GameTable::Pictures() { return &table_.Session().pictures(); }
void GameTable::ApplyWindowSize(const LayoutValues& layout) { table_.Session().ApplyWindowSize(layout); }

std::unique_ptr<GameTable> AttachCardTable(MainWindow& window) { return std::make_unique<GameTable>(window); }

}  // namespace kavra
