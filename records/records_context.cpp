#include "records_context.h"

namespace kavra {

RecordsContext::RecordsContext(std::string appFolder, FileSystem& files_, RecordsUi& ui_, const Words& words_,
                               const Clock& clock_)
    : settings(DefaultSettings(words_)), files(files_), ui(ui_), words(words_), clock(clock_),
      appFolder_(std::move(appFolder)) {
    if (appFolder_.empty() || appFolder_.back() != '/') appFolder_ += '/';
}

void RecordsContext::Load(DirectoryTransport* transport) {
    settings = LoadSettings(files, SettingsPath(), words, transport);
}

bool RecordsContext::Save() {
    return SaveSettings(settings, files, SettingsPath(), words, ui, club.clubFileMissingOrDamaged);
}

}  // namespace kavra
