/*
 * Holds the settings and club state together with references to the services, so the file system,
 * interface, words and clock passed in must outlive the context. Load and Save pass its paths and
 * services to the free settings functions.
 */
#include "records_context.h"

#include "services_address.h"

namespace kavra {

RecordsContext::RecordsContext(std::string appFolder, FileSystem& files_, RecordsUi& ui_, const Words& words_,
                               const Clock& clock_)
    : settings(DefaultSettings(words_)),
      files(files_),
      ui(ui_),
      words(words_),
      clock(clock_),
      appFolder_(std::move(appFolder)) {
    // An empty folder becomes "/".
    if (appFolder_.empty() || appFolder_.back() != '/') appFolder_ += '/';
}

std::optional<std::string> RecordsContext::Load() {
    SettingsReadResult read;
    settings = LoadSettings(files, SettingsPath(), words, &read);
    // The address is returned only when the settings read says the directory is wanted.
    if (!read.directoryWanted) return std::nullopt;
    return ServiceDirectoryUrl(settings);
}

bool RecordsContext::Save() {
    return SaveSettings(settings, files, SettingsPath(), words, ui, club.clubFileMissingOrDamaged);
}

}  // namespace kavra
