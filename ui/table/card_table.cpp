/*
 * Owns the sound effects, the menu song and the table session, and passes the application's calls
 * on to them. The effects and song are built in the initialiser list before the session, which
 * receives them. session_ is declared last, so it is destroyed first, before the objects it was
 * handed. Song preparation is tried at most once per object.
 */
#include "ui/table/card_table.h"

#include "records/records_context.h"
#include "records/records_ui.h"
#include "ui/media/background_song.h"
#include "ui/media/sound_effects.h"
#include "ui/table/table_session.h"

namespace kavra {

CardTable::CardTable(RecordsContext& records, QWidget* tableArea)
    : records_(records), effects_(std::make_unique<SoundEffects>()), song_(std::make_unique<BackgroundSong>()) {
    session_ = std::make_unique<TableSession>(records, *effects_, song_.get(), tableArea);
}

CardTable::~CardTable() = default;

void CardTable::StartSession(const LayoutValues& layout, TableStart start) {
    // The deck's place depends on the kind of table, which the session has configured.
    session_->ApplyWindowSize(layout);
    session_->StartSession(start);
}

void CardTable::PlayEffect(const QString& name) { effects_->PlayEffect(name); }

void CardTable::SetMusicPlaying(bool on) {
    // One attempt per run: a failure is reported once and the game goes on silently.
    if (on && !songPrepareTried_) {
        songPrepareTried_ = true;
        // The failure callback captures the records object itself through this local reference,
        // not this.
        RecordsContext& records = records_;
        song_->PrepareSong([&records] { records.ui.ShowError(records.words.Word("Can`t create music file!")); });
    }
    // This runs even after a failed preparation, because the flag only prevents a second attempt.
    song_->Song(on);
}

void CardTable::HoldMusic(bool held) { song_->Hold(held); }

void CardTable::OpenSpeedWindow() { session_->view().MSpeedClick(); }

std::pair<long long, long long> CardTable::SessionProgress() const {
    const TableState& table = session_->game().table;
    // HandNo and the chips of kOwnSeat are both read from the session's current table state.
    return {table.HandNo, table.Chips[kOwnSeat]};
}

void CardTable::DeleteMusicFile() { song_->DeleteSongFile(); }

void CardTable::AbandonSession() { session_->AbandonSession(); }

void CardTable::PlayerRenamed() { session_->PlayerRenamed(); }

TableSession& CardTable::Session() { return *session_; }
SoundEffects& CardTable::Effects() { return *effects_; }
BackgroundSong& CardTable::Song() { return *song_; }

}  // namespace kavra
