// The card table that every session plays on, as the main window borrows it: the sound effects and
// the menu song play on the menu as well, and the options dialog changes the table's pictures.
// GameTable (app/game_table.h) is the game's; tests stand in for it.
#pragma once

#include <QString>

#include "ui/layout/window_layout.h"

namespace kavra {

class TablePictures;

class SharedTable {
public:
    virtual ~SharedTable() = default;

    virtual void PlayEffect(const QString& name) = 0;
    virtual void SetMusicPlaying(bool on) = 0;
    // The mp3 player plays (held) or has fallen silent: the menu song makes way meanwhile.
    virtual void HoldMusic(bool) {}
    // Deletes the temporary copy of the menu song (the settings writer asks for it first).
    virtual void DeleteMusicFile() = 0;
    // Opens a window that the table provides ("Speed", ...); false when it has none of that name.
    virtual bool OpenWindow(const QString& which) = 0;
    // The card pictures of the table (the options dialog changes them); null when there are none.
    virtual TablePictures* Pictures() { return nullptr; }
    // Reloads the table's pictures for the settings and `layout` and redraws it.
    virtual void ApplyWindowSize(const LayoutValues& layout) { (void)layout; }
};

}  // namespace kavra
