// What the main window asks of the session that plays on its table: the card table against the
// computer today; the LAN, online and account sessions implement the same interface. The session
// also brings the sound effects and the menu music, which the main window borrows.
#pragma once

#include <QString>
#include <utility>

#include "ui/layout/window_layout.h"

namespace kavra {

class LanPlay;
class TablePictures;

class GameSession {
public:
    virtual ~GameSession() = default;

    // A player is identified: the table takes over the window at this size.
    virtual void Start(const LayoutValues& layout) = 0;
    // The player leaves the running session ("Exit to menu" from the pop-up menu, closing the window):
    // the table stops where it stands and nothing reaches the records.
    virtual void Abandon() = 0;
    // "To change a name": the own seat shows the new name.
    virtual void PlayerRenamed() = 0;
    // The running session's career deal count and the own seat's chips so far.
    virtual std::pair<long long, long long> Progress() const = 0;

    virtual void PlayEffect(const QString& name) = 0;
    virtual void SetMusicPlaying(bool on) = 0;
    // The mp3 player plays (held) or has fallen silent: the menu song makes way meanwhile.
    virtual void HoldMusic(bool) {}
    // Deletes the temporary copy of the menu song (the settings writer asks for it first).
    virtual void DeleteMusicFile() = 0;
    // Opens a window that the session provides ("Speed", ...); false when it has none of that name.
    virtual bool OpenWindow(const QString& which) = 0;
    // The LAN table of this session's game; null when the session cannot play one.
    virtual LanPlay* Lan() { return nullptr; }
    // The card pictures of the table (the options dialog changes them); null when there are none.
    virtual TablePictures* Pictures() { return nullptr; }
    // Reloads the table's pictures for the settings and `layout` and redraws it.
    virtual void ApplyWindowSize(const LayoutValues& layout) { (void)layout; }
    // The online tournament's lobby (the player is logged in); false when the session has none.
    virtual bool OpenLobby() { return false; }
};

}  // namespace kavra
