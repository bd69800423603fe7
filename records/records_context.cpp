#include "records_context.h"

#include "service_directory.h"

namespace kavra {

RecordsContext::RecordsContext(std::string appFolder, FileSystem& files_, RecordsUi& ui_, const Words& words_,
                               const Clock& clock_)
    : settings(DefaultSettings(words_)),
      files(files_),
      ui(ui_),
      words(words_),
      clock(clock_),
      appFolder_(std::move(appFolder)) {
    if (appFolder_.empty() || appFolder_.back() != '/') appFolder_ += '/';
}

void RecordsContext::Load(DirectoryTransport* transport) {
    // Without a transport every directory request fails, and the failure rules set the run-time values.
    UnavailableTransport unavailable;
    settings = LoadSettings(files, SettingsPath(), words, transport ? transport : &unavailable);
}

bool RecordsContext::Save() {
    return SaveSettings(settings, files, SettingsPath(), words, ui, club.clubFileMissingOrDamaged);
}

}  // namespace kavra
