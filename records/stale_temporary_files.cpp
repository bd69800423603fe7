/*
 * Finds and deletes leftover temporary files named "FINAL" + suffix + a random alphanumeric tail,
 * where FINAL is a file the records or the layers above them own. Each folder is scanned on its
 * own; a match must be a regular file, not a link, last written at least kStaleTemporaryAge before
 * the given time. The context overload sweeps the application folder, the history folder, the
 * recordings folder and the application's parent folder, and returns the removed paths sorted.
 */
#include "stale_temporary_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "club.h"
#include "history.h"
#include "records_context.h"
#include "settings.h"

namespace kavra {

namespace fs = std::filesystem;

// Splits the name from its end into stem, suffix and random tail, then asks `owned` about the
// stem. With suffix "." and a six-character tail, "game.gif.Ab12Cd" yields stem "game.gif". A name
// no longer than suffix plus tail has no stem and is refused.
bool IsTemporaryName(std::string_view fileName, std::string_view suffix,
                     const std::function<bool(std::string_view finalName)>& owned) {
    const std::size_t tail = suffix.size() + kTemporaryRandomLength;
    if (fileName.size() <= tail) return false;
    const std::string_view stem = fileName.substr(0, fileName.size() - tail);
    const std::string_view between = fileName.substr(stem.size(), suffix.size());
    const std::string_view random = fileName.substr(fileName.size() - kTemporaryRandomLength);
    // mkstemp fills its six places with letters and digits only.
    const bool randomShape = std::all_of(random.begin(), random.end(),
                                         [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
    return between == suffix && randomShape && owned(stem);
}

bool IsTemporaryFileOf(std::string_view fileName, const std::set<std::string, std::less<>>& ownedNames) {
    return IsTemporaryName(fileName, kTemporarySuffix,
                           [&](std::string_view finalName) { return ownedNames.count(finalName) > 0; });
}

std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   const std::set<std::string, std::less<>>& ownedNames,
                                                   std::int64_t nowSeconds) {
    return RemoveStaleTemporaryFiles(
        folder, [&](std::string_view fileName) { return IsTemporaryFileOf(fileName, ownedNames); }, nowSeconds);
}

// A folder that cannot be opened gives an empty list. An entry that fails the name test, is not a
// regular file (checked on the link itself, so links are never followed), or whose status or time
// cannot be read is skipped.
std::vector<std::string> RemoveStaleTemporaryFiles(const std::string& folder,
                                                   const std::function<bool(std::string_view fileName)>& isTemporary,
                                                   std::int64_t nowSeconds) {
    std::vector<std::string> removed;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) return removed;
    for (const fs::directory_entry& entry : entries) {
        const fs::path& path = entry.path();
        if (!isTemporary(path.filename().string())) continue;
        if (!fs::is_regular_file(fs::symlink_status(path, error)) || error) continue;
        const auto written = fs::last_write_time(path, error);
        if (error) continue;
        // Converts the file clock to system time in seconds so it can be compared with
        // `nowSeconds`.
        const auto writtenSeconds = std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::file_clock::to_sys(written).time_since_epoch())
                                        .count();
        // A file younger than the stale age may still be in use by a writer and is kept.
        if (nowSeconds - writtenSeconds < kStaleTemporaryAge.count()) continue;
        if (fs::remove(path, error) && !error) removed.push_back(path.string());
    }
    std::sort(removed.begin(), removed.end());
    return removed;
}

std::set<std::string, std::less<>> OwnedApplicationFileNames() {
    return {kSettingsFileName, kClubFileName, kNetClubFileName};
}

std::set<std::string, std::less<>> OwnedHistoryFileNames() {
    std::set<std::string, std::less<>> names;
    // History files are numbered from 1 to kHistoryFileCount.
    for (int number = 1; number <= kHistoryFileCount; ++number) names.insert(HistoryFileName(number));
    return names;
}

std::set<std::string, std::less<>> OwnedParentFileNames() {
    // The names of the layers above the records, which write these files; a test holds the two
    // lists together.
    return {"ZuZUser.zuz",     "ZuZRadio.ini",    "ZuZNewsZuZ.ini",  "ZuZChatZuZ.ini",    "ZuZRadio.ser",
            "ZuZCards06A.dll", "ZuZCards06B.dll", "ZuZBackG03.dll",  "ZuZCalendar01.dll", "ZuZRadio.rad",
            "ZuZRadio02.dll",  "ZuZCVoice3.dll",  "ZuZCards06C.dll", "ZuZCGraph1.dll"};
}

std::vector<std::string> RemoveStaleTemporaryFiles(const RecordsContext& context, std::int64_t nowSeconds) {
    std::vector<std::string> removed;
    const auto add = [&](const std::vector<std::string>& more) {
        removed.insert(removed.end(), more.begin(), more.end());
    };
    add(RemoveStaleTemporaryFiles(context.AppFolder(), OwnedApplicationFileNames(), nowSeconds));
    add(RemoveStaleTemporaryFiles(context.HistoryFolder(), OwnedHistoryFileNames(), nowSeconds));
    // A recording is written beside its final name as "NAME.gif.XXXXXX".
    const std::string recordings = context.AppFolder() + std::string(kRecordingFolderName);
    add(RemoveStaleTemporaryFiles(
        recordings,
        [](std::string_view fileName) {
            // The final name of a recording must end in ".gif"; the suffix is only the dot.
            return IsTemporaryName(fileName, ".",
                                   [](std::string_view finalName) { return finalName.ends_with(".gif"); });
        },
        nowSeconds));
    // The parent of the application folder ("/games/Kavra/" -> "/games/").
    const fs::path app = fs::path(context.AppFolder()).lexically_normal();
    // A trailing slash leaves an empty file name, so it is stripped first. Both "/games/Kavra/"
    // and "/games/Kavra" then give "/games".
    const fs::path parent = (app.has_filename() ? app : app.parent_path()).parent_path();
    // Skips the sweep when there is no parent, as for a bare relative name, or when the folder is
    // the root, whose parent is itself.
    if (!parent.empty() && parent != app)
        add(RemoveStaleTemporaryFiles(parent.string(), OwnedParentFileNames(), nowSeconds));
    // Sorted again because each folder's list is sorted only within itself.
    std::sort(removed.begin(), removed.end());
    return removed;
}

}  // namespace kavra
