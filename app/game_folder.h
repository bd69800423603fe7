// Which folder the game keeps its settings, clubs and history in. A folder install (the built
// dist/Kavra/, or any copy the player can write) keeps them beside the executable; a system-wide
// install gives every player a folder of their own under $XDG_DATA_HOME/kavra/, seeded from the
// installed supplied files at the first start.
#pragma once

#include <QString>
#include <QStringList>

namespace kavra {

// The supplied files a per-user folder is seeded with when they are missing.
inline constexpr const char* kSuppliedFiles[] = {"Kavra.clb", "Kavra.net"};

struct GameFolders {
    // The application folder the main window gets; its parent receives downloads and the user file.
    QString appFolder;
    // Where the supplied files are copied from; empty for a folder install, which has them already.
    QString seedFolder;
    // Shared read-only folders searched for the optional libraries after the player's own.
    QStringList installedFolders;
};

struct FolderFacts {
    QString executableFolder;
    // The installed data folder (PREFIX/share/kavra) relative to the executable's folder.
    QString installedDataRelative;
    bool executableFolderWritable = true;
    QString xdgDataHome;
    QString home;
};

// The decision alone, from facts the caller gathers: data installed under PREFIX/share/kavra, or an
// executable folder the player cannot write, means a system-wide install.
GameFolders ChooseGameFolders(const FolderFacts& facts);

// The facts of this process: the executable's folder, its environment and the file system.
FolderFacts CurrentFolderFacts(const QString& executableFolder);

// Creates a per-user folder and copies the supplied files it lacks, never overwriting one the player
// already has. Returns an error text naming the file or folder, or an empty text.
QString PrepareGameFolder(const GameFolders& folders);

}  // namespace kavra
