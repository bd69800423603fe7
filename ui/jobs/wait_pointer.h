// The pointer of the whole application while the player waits for the network: the game's own
// animated hourglass when its own pointers are in use, else the system's wait pointer. Waits are
// counted, so overlapping requests show it once and the last one to end takes it away; the window
// goes on painting and answering underneath.
#pragma once

namespace kavra {

class OwnCursors;

class WaitPointer {
public:
    // The own pointers to animate, or null for the system's (the main window follows the option).
    static void UseOwnPointers(OwnCursors* cursors);
    static void Begin();
    static void End();
    // How many waits are under way.
    static int Waits();
};

}  // namespace kavra
