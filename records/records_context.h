#pragma once
// The records part of one running copy of the game: the settings record, the club state and the
// services they use. The main window owns one; tests make as many as they like.
#include <optional>
#include <string>

#include "club.h"
#include "settings.h"
#include "words_access.h"

namespace kavra {

class Clock;
class FileSystem;
class RecordsUi;

class RecordsContext {
public:
    // `appFolder` is the folder of the executable; a trailing separator is added when missing.
    RecordsContext(std::string appFolder, FileSystem& files, RecordsUi& ui, const Words& words, const Clock& clock);

    const std::string& AppFolder() const { return appFolder_; }
    std::string SettingsPath() const { return appFolder_ + kSettingsFileName; }
    std::string ClubPath() const { return appFolder_ + kClubFileName; }
    std::string NetClubPath() const { return appFolder_ + kNetClubFileName; }
    // "Kavra.net" in a network game, else "Kavra.clb".
    std::string ClubPathInUse() const { return settings.NetworkGame ? NetClubPath() : ClubPath(); }
    std::string HistoryFolder() const { return appFolder_ + "History/"; }

    // Convenience wrappers over the free functions with this context's paths and services. Load
    // gives the service directory's address when the settings want it asked; until its answer is
    // merged, the settings hold the values of a failed request.
    std::optional<std::string> Load();
    bool Save();

    Settings settings;
    ClubState club;
    FileSystem& files;
    RecordsUi& ui;
    const Words& words;
    const Clock& clock;

private:
    std::string appFolder_;
};

}  // namespace kavra
